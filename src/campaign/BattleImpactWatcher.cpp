// The battle's impacts, read off hit points, deaths and effects, and handed to the renderer.
#include "campaign/BattleImpactWatcher.h"

#include <algorithm>
#include <string>

#include "battle/BossBehavior.h"
#include "battle/CharactorBehavior.h"
#include "battle/TowerCtrl.h"
#include "campaign/BattlefieldMng.h"
#include "campaign/FrontLineCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fx/Figure.h"
#include "platform/fx/ImpactFeed.h"
#include "platform/fx/ParticleEffect.h"
#include "widgets/WidgetLinks.h"

namespace {

using platform::GameObject;
using platform::Impact;
using platform::Vector3;

// Turns changes from one frame to the next into entries for the ImpactFeed and shakes of the
// FrontLineCamera. LateUpdate reads both sides' hit points first, then the effects, then the
// battle's step. Each pass compares what it reads with what it stored the last time and then
// stores the new value, so hit points or strikes met for the first time only set a starting point.
// The cheers alone run on a timer, started when the battle stops running with the player as
// winner.
constexpr float DEFAULT_HEIGHT = 1.7f;  ///< world units, for what is drawn without a figure
constexpr float NUMBER_LIFT = 0.8f;     ///< share of the height where a blow's number starts
constexpr float TOWER_HEIGHT = 3.0f;    ///< world units up a portal where its blows show

// The object's own figure wins over one on a child; null when there is neither, so callers fall
// back on DEFAULT_HEIGHT or the striker's palette.
const platform::Figure* FigureOf(const GameObject& object) {
    if (const auto* figure = object.GetComponent<platform::Figure>()) return figure;
    return object.GetComponentInChildren<platform::Figure>();
}

/// Hit points and height of what can be hit; false for anything else.
bool Health(const GameObject& object, int& hp, float& height) {
    const platform::Figure* figure = FigureOf(object);
    height = figure ? figure->mHeight + figure->mHover : DEFAULT_HEIGHT;
    if (const auto* unit = object.GetComponent<CharactorBehavior>()) {
        hp = unit->mHP;
        return true;
    }
    if (const auto* boss = object.GetComponent<BossBehavior>()) {
        hp = boss->mHP;
        return true;
    }
    if (const auto* tower = object.GetComponent<TowerCtrl>()) {
        hp = tower->mHp;
        // Replaces the height taken from a figure: with NUMBER_LIFT a portal's number starts 3.0 ×
        // 0.8 = 2.4 units up.
        height = TOWER_HEIGHT;
        return true;
    }
    return false;
}

}  // namespace

// Looked up at each call and null when the object has no such camera, so callers check it before
// they shake.
FrontLineCamera* BattleImpactWatcher::Camera() const {
    return GetGameObject().GetComponent<FrontLineCamera>();
}

void BattleImpactWatcher::LateUpdate() {
    // The flags are cleared before both sides are walked, and Forget runs after both; run between
    // them, it would drop every entry of the side not yet walked.
    for (auto& [id, tracked] : mHealth) tracked.seen = false;
    WatchSide(CELL_TAG, false);
    WatchSide(VIRUS_TAG, true);
    Forget();
    WatchEffects();
    WatchVictory();
}

void BattleImpactWatcher::WatchSide(const char* tag, bool enemy) {
    platform::ImpactFeed& feed = GetWorld().System<platform::ImpactFeed>();
    GetWorld().ForEachWithTag(tag, [&](GameObject& object) {
        int hp = 0;
        float height = DEFAULT_HEIGHT;
        if (!Health(object, hp, height)) return;
        const platform::Figure* figure = FigureOf(object);
        // The last enemy unit with a figure sets the palette; bosses and portals leave it alone.
        // Cells are walked before viruses, so a blow on a cell takes the colours stored in an
        // earlier frame.
        if (enemy && figure && object.GetComponent<CharactorBehavior>()) mEnemyPalette = figure->mPalette;
        // Inserts only when the id is new. An object first met at zero hit points is stored as
        // dead, so it gives no Death later.
        auto [it, fresh] = mHealth.try_emplace(object.Id(), Tracked{hp, hp <= 0, true});
        Tracked& tracked = it->second;
        tracked.seen = true;
        if (fresh) return;
        const Vector3 at = object.GetTransform().Position();
        // The number is in the colours of the side that struck.
        const std::string striker = enemy ? "player" : mEnemyPalette;
        // A fall from 50 to 35 pushes one Hit of 15, however many blows made it up. A rise pushes
        // nothing but is stored below, so the next fall is measured from the higher value.
        if (hp < tracked.hp) {
            feed.Push({.kind = Impact::Kind::Hit,
                       .position = at + Vector3{0.0f, height * NUMBER_LIFT, 0.0f},
                       .amount = tracked.hp - hp,
                       .palette = striker,
                       .target = object.Id(),
                       .size = height});
        }
        // The stored flag gives one Death for each fall to zero; hit points back above zero clear
        // it. The killing blow pushes its Hit as well. Portals give hits but no Death.
        if (hp <= 0 && !tracked.dead && !object.GetComponent<TowerCtrl>()) {
            feed.Push({.kind = Impact::Kind::Death,
                       .position = at,
                       .amount = 0,
                       .palette = figure ? figure->mPalette : striker,
                       .target = object.Id(),
                       .size = height});
        }
        tracked.hp = hp;
        tracked.dead = hp <= 0;
    });
}

void BattleImpactWatcher::Forget() {
    // An object met in neither walk loses its entry. If it turns up again it starts afresh, with
    // no number for what changed in between.
    std::erase_if(mHealth, [](const auto& entry) { return !entry.second.seen; });
}

void BattleImpactWatcher::WatchEffects() {
    platform::ImpactFeed& feed = GetWorld().System<platform::ImpactFeed>();
    for (const platform::ParticleEffect* effect : GetWorld().FindObjectsOfType<platform::ParticleEffect>()) {
        if (!effect->Enabled()) continue;
        if (effect->Kind() == "lightning") {
            WatchStrikes(*effect);
            continue;
        }
        if (effect->Kind() != "explosion") continue;
        const unsigned long long id = effect->GetGameObject().Id();
        // An effect that is not alive counts as played very long ago, so whatever time it shows
        // once alive again is smaller and reads as a new play.
        const float since = effect->IsAlive() ? effect->SecondsSincePlay() : 1.0e9f;
        // For a new id the stored time equals `since`, so comparing them could not show a start; a
        // fresh effect is judged by its age instead. For a known one, 0.40 then 0.02 is a new
        // play, 0.40 then 0.42 is not.
        auto [it, fresh] = mEffectPlays.try_emplace(id, since);
        // A new play: the time since its play went back (or it has just come alive).
        const bool started = effect->IsAlive() && (fresh ? since < 0.1f : since < it->second);
        // Stored after the comparison that needs the old time, and before the early exit, so that
        // it also advances in frames without a start.
        it->second = since;
        if (!started) continue;
        feed.Push({.kind = Impact::Kind::Blast,
                   .position = effect->GetGameObject().GetTransform().Position(),
                   .amount = 0,
                   .palette = "neutral",
                   .target = id,
                   .size = effect->Size()});
        // Strength grows with size up to 1: size 1 gives 0.6, size 2 would give 1.2 and is cut to
        // 1.
        if (FrontLineCamera* camera = Camera()) camera->Shake(std::min(1.0f, BLAST_SHAKE * effect->Size()));
    }
}

void BattleImpactWatcher::WatchStrikes(const platform::ParticleEffect& effect) {
    const int landed = effect.PulsesLanded();
    auto [it, fresh] = mStrikesLanded.try_emplace(effect.GetGameObject().Id(), landed);
    // A new play starts the count again; each strike that lands shakes the view once.
    const bool struck = !fresh && landed > it->second;
    // Stored even when the count has dropped. After 5 strikes and a restart at 0, the next one is
    // 1 > 0 and shakes; with 5 kept, the view would stay still until the sixth.
    it->second = landed;
    if (!struck) return;
    if (FrontLineCamera* camera = Camera()) camera->Shake(BOLT_SHAKE);
}

void BattleImpactWatcher::PlayCheer() {
    // The search takes in inactive objects; without the player or its component the cheer is
    // silent.
    GameObject* player = GetWorld().FindIncludingInactive("SoundPlayer");
    if (auto* sounds = player ? player->GetComponent<BattleSoundPlayer>() : nullptr)
        sounds->PlaySound(BattleSoundPlayer::SOUND_VICTORY_CHEER);
}

void BattleImpactWatcher::WatchVictory() {
    const auto* battle = BattlefieldComponent::BattlefieldMng::Instance();
    if (!battle) return;
    using Step = BattlefieldComponent::BattlefieldMng::eBattleStep;
    const bool running = battle->GetBattleStep() == Step::RUNNING;
    const double now = GetWorld().GetTime().Now();
    // True only in the frame where the step leaves RUNNING, so a win starts one series of cheers
    // and plays the sound once.
    if (mWasRunning && !running && battle->mIsPlayerWin) {
        mCheersLeft = CHEERS;
        // Due at once, so the first cheer goes out in this same call.
        mNextCheerAt = now;
        PlayCheer();
    }
    mWasRunning = running;
    if (mCheersLeft <= 0 || now < mNextCheerAt) return;
    --mCheersLeft;
    // Counted from this frame and not from the time it was due, so a long frame delays the later
    // cheers instead of bunching them. With CHEERS at 4 they come about 0, 0.8, 1.6 and 2.4
    // seconds after the win.
    mNextCheerAt = now + CHEER_SECONDS;
    platform::ImpactFeed& feed = GetWorld().System<platform::ImpactFeed>();
    GetWorld().ForEachWithTag(CELL_TAG, [&feed](GameObject& object) {
        const auto* unit = object.GetComponent<CharactorBehavior>();
        if (!unit || !unit->IsAlive()) return;
        const platform::Figure* figure = FigureOf(object);
        const float height = figure ? figure->mHeight + figure->mHover : DEFAULT_HEIGHT;
        feed.Push({.kind = Impact::Kind::Cheer,
                   .position = object.GetTransform().Position() + Vector3{0.0f, height, 0.0f},
                   .amount = 0,
                   .palette = "player",
                   .target = object.Id(),
                   .size = height});
    });
}
