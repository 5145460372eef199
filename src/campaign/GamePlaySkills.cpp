// The player's speed boosts and the commander's skills: the knight's extra troops and shield, the mage's
// aimed lightning and frost.
#include <unordered_set>
#include <vector>

#include "battle/CharactorBehavior.h"
#include "campaign/BattlefieldMng.h"
#include "campaign/CampaignLinks.h"
#include "campaign/CountDownBtnCtrl.h"
#include "campaign/GamePlay.h"
#include "campaign/VFXRangeTest.h"
#include "features/DailyMission.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Camera.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "profile/GlobalDefine.h"

namespace {

using platform::GameObject;

// Every entry point first looks up its countdown button and gives up unless that button is ready.
// The boosts and knight skills then take effect at once, through the battlefield manager or on the
// units tagged CELL_TAG. A mage skill spans several calls: OnChooseMageSkill stores the id in
// mMageSkillChoosen and shows the marker, AimMageSkill moves it, and ReleaseMageSkill either drops
// the choice or casts through OnUseMageSkill. The cast places the effect object and starts a
// coroutine, which later reads position and range from that object to deal the damage.
void CountSkillUse() {
    GameFeatures::DailyMissionSystem::Instance().UpdateMissionProcess(GameFeatures::MISSION_USE_SKILL, 1);
}

/// The living units among the colliders, each once, in the order the query found them.
std::vector<CharactorBehavior*> LivingUnitsIn(const std::vector<platform::Collider*>& hits) {
    std::vector<CharactorBehavior*> units;
    std::unordered_set<const CharactorBehavior*> seen;
    for (platform::Collider* hit : hits) {
        auto* unit = hit->GetGameObject().GetComponentInParent<CharactorBehavior>();
        // Colliders under the same unit lead to the same pointer, and insert reports false for a
        // repeat. Without this a unit with two colliders would be hit twice by one strike.
        if (unit && unit->IsAlive() && seen.insert(unit).second) units.push_back(unit);
    }
    return units;
}

// An effect without a VFXRangeTest counts as range 0, which the frost coroutine checks before it
// divides by the range.
float RangeOf(const GameObject& effect) {
    const auto* range = effect.GetComponent<VFXRangeTest>();
    return range ? range->range : 0.0f;
}

/// Canvas units from the bottom-left corner of a 1080-wide layout to a window point.
platform::Vector2 CanvasPoint(platform::Vector2 screenPoint, float scaleWidth) {
    const float height = static_cast<float>(platform::Screen::Height());
    // Window y grows downwards and canvas y upwards, hence the flip. With scaleWidth 0.5 and a
    // window 3840 high, the point (1000, 2840) becomes (500, 500).
    return {screenPoint.x * scaleWidth, (height - screenPoint.y) * scaleWidth};
}

}  // namespace

// The button sits on the group's first child. A missing group, a group without children and a
// child without the component all give null, which callers treat as not ready.
CountDownBtnCtrl* GamePlay::SkillButton(const platform::Ref<GameObject>& group) const {
    GameObject* g = group.Get();
    if (!g || g->GetTransform().ChildCount() == 0) return nullptr;
    return g->GetTransform().GetChild(0)->GetGameObject().GetComponent<CountDownBtnCtrl>();
}

// ---- Speed boosts ----------------------------------------------------------------------------------

void GamePlay::ActiveSpawnSpd() {
    CountDownBtnCtrl* button = mRightPanelBtn_01.Get();
    if (!button || !button->IsReady()) return;
    PlaySound(BattleSoundPlayer::SOUND_SPAWN_SPD_BOOST);
    CountSkillUse();
    ShowCommandText(mCmdAtk, "SPAWN SPD +100%");
    // The countdown starts whether or not a battle manager is found below.
    button->StartCounter();
    if (BattlefieldComponent::BattlefieldMng* battle = mBattleMng.Get()) {
        battle->PlayerActiveSpawnSpd(globalDefine::GlobalDefine::SKILL_SPAWN_SPD_DURATION);
    }
}

void GamePlay::ActiveATKSPDBoot() {
    CountDownBtnCtrl* button = mRightPanelBtn_02.Get();
    // The flag keeps a second boost from starting while one runs; otherwise the first one's
    // pending DeactiveAtkSpd would cut the second short.
    if (mIsActiveAtkSpd || !button || !button->IsReady()) return;
    PlaySound(BattleSoundPlayer::SOUND_ATK_SPD_BOOST);
    CountSkillUse();
    button->StartCounter();
    ShowCommandText(mCmdAtk, "SPD +50%");
    mIsActiveAtkSpd = true;
    // This pass reaches only the tagged units that exist at this moment.
    GetWorld().ForEachWithTag(CELL_TAG, [](GameObject& o) {
        if (auto* unit = o.GetComponent<CharactorBehavior>()) unit->ActiveAtkSpdBoot(true);
    });
    // The boost ends through this delayed call, which also clears mIsActiveAtkSpd and so allows
    // the next one.
    Invoke(&GamePlay::DeactiveAtkSpd, globalDefine::GlobalDefine::SKILL_SPD_DURATION);
}

void GamePlay::DeactiveAtkSpd() {
    mIsActiveAtkSpd = false;
    GetWorld().ForEachWithTag(CELL_TAG, [](GameObject& o) {
        if (auto* unit = o.GetComponent<CharactorBehavior>()) unit->ActiveAtkSpdBoot(false);
    });
}

void GamePlay::UnlockTroopSpdSkill() {
    GameObject* group = mTroopSpdSkill.Get();
    platform::Transform* lock = group ? group->GetTransform().Find("LockPanel") : nullptr;
    if (lock) lock->GetGameObject().SetActive(false);
}

// ---- Knight ----------------------------------------------------------------------------------------

void GamePlay::OnUseKnightSkill(int id) {
    // Any id other than 1 selects the second button and, further down, the shield.
    CountDownBtnCtrl* button = SkillButton(id == 1 ? mKnightSkill_01 : mKnightSkill_02);
    if (!button || !button->IsReady()) return;
    PlaySound(BattleSoundPlayer::SOUND_ATK_SPD_BOOST);
    CountSkillUse();
    button->StartCounter();
    if (id == 1) {
        if (BattlefieldComponent::BattlefieldMng* battle = mBattleMng.Get()) {
            battle->PlayerActiceKnightSkill_1(KNIGHT_EXTRA_TROOPS);
        }
        // Leaving here keeps the extra-troops skill from also giving the shield to the units.
        return;
    }
    GetWorld().ForEachWithTag(CELL_TAG, [](GameObject& o) {
        if (auto* unit = o.GetComponent<CharactorBehavior>()) unit->ActiveIgnoreDame();
    });
}

// ---- Mage ------------------------------------------------------------------------------------------

void GamePlay::OnChooseMageSkill(int id) {
    CountDownBtnCtrl* button = SkillButton(id == 1 ? mMageSkillLighning : mMageSkillFrozen);
    if (!button || !button->IsReady()) return;
    auto* input = GetWorld().FindSystem<platform::ui::InputRouter>();
    const platform::Vector2 touch = input ? input->PointerPosition() : platform::Vector2{};
    if (GameObject* marker = mSkillTargetObj.Get()) {
        if (auto* rect = marker->GetComponent<platform::ui::RectTransform>()) {
            // The marker is moved before it is shown, so it does not appear at the place of the
            // previous aim.
            rect->mAnchoredPosition = CanvasPoint(touch, mScaleWidth);
        }
        marker->SetActive(true);
    }
    mMageSkillChoosen = id;
    onMageSkillAimed.Invoke(id);
}

void GamePlay::AimMageSkill() {
    auto* input = GetWorld().FindSystem<platform::ui::InputRouter>();
    if (!input) return;
    const platform::Vector2 touch = input->PointerPosition();
    if (GameObject* marker = mSkillTargetObj.Get()) {
        if (auto* rect = marker->GetComponent<platform::ui::RectTransform>()) {
            rect->mAnchoredPosition = CanvasPoint(touch, mScaleWidth);
        }
    }
}

void GamePlay::ReleaseMageSkill(platform::Vector2 screenPoint) {
    if (GameObject* marker = mSkillTargetObj.Get()) marker->SetActive(false);
    const int chosen = mMageSkillChoosen;
    // With no skill pending there is nothing to cancel, so the id is reset without telling the
    // listeners.
    if (chosen != 1 && chosen != 2) {
        mMageSkillChoosen = 0;
        return;
    }
    // The id is cleared before the event, so listeners already see that no skill is chosen; 0
    // tells them aiming has ended.
    const auto takeBack = [this] {
        mMageSkillChoosen = 0;
        onMageSkillAimed.Invoke(0);
    };
    // Letting go over the skill's own button takes the choice back.
    const platform::Ref<GameObject>& group = chosen == 1 ? mMageSkillLighning : mMageSkillFrozen;
    CountDownBtnCtrl* button = SkillButton(group);
    auto* rect = button ? button->GetGameObject().GetComponent<platform::ui::RectTransform>() : nullptr;
    if (rect && rect->ScreenRect(platform::Screen::Size()).Contains(screenPoint)) {
        takeBack();
        return;
    }
    platform::World& world = GetWorld();
    platform::Camera* camera = platform::Camera::Main(world);
    if (camera) {
        const platform::Ray ray = camera->ScreenPointToRay(screenPoint, platform::Screen::Size());
        auto& physics = world.System<platform::PhysicsSystem>();
        // The mask limits the ray to mGroundLayer, so the skill lands on a ground point within
        // MAGE_RAY_LENGTH.
        const auto hit = physics.Raycast(ray, MAGE_RAY_LENGTH, mGroundLayer);
        if (hit) {
            OnUseMageSkill(hit->point.x, hit->point.y + MAGE_TARGET_LIFT, hit->point.z);
            return;
        }
    }
    // Reached without a camera or when the ray meets no ground; the skill stays ready because
    // nothing was cast.
    takeBack();
}

// Depends on mMageSkillChoosen, so it has to be called before OnUseMageSkill resets the id.
GameObject* GamePlay::MageEffect() const {
    return mMageSkillChoosen == 1 ? mMageLightningVFX.Get() : mMageFrozenVFX.Get();
}

void GamePlay::PlayEffects(GameObject& effect) {
    for (platform::ParticleEffect* particles :
         effect.GetComponentsInChildren<platform::ParticleEffect>(true)) {
        particles->Play();
    }
}

void GamePlay::OnUseMageSkill(float x, float y, float z) {
    onMageSkillUsed.Invoke({x, y, z});
    // Remembered here because the coroutine and the button are picked from it as well as the id.
    const bool lightning = mMageSkillChoosen == 1;
    if (GameObject* effect = MageEffect()) {
        effect->SetActive(true);
        // The position must be final before the damage coroutine reads it, as that is the centre
        // of its sphere.
        effect->GetTransform().SetPosition({x, y, z});
        PlayEffects(*effect);
    }
    StartCoroutine(lightning ? OnMageLighningDealDame() : OnMageFrozenDealDame());
    PlaySound(BattleSoundPlayer::SOUND_ATK_SPD_BOOST);
    CountSkillUse();
    if (CountDownBtnCtrl* button = SkillButton(lightning ? mMageSkillLighning : mMageSkillFrozen)) {
        button->StartCounter();
    }
    // Cleared last, since MageEffect and the listeners of onMageSkillUsed may still need the id
    // during the cast.
    mMageSkillChoosen = 0;
    if (GameObject* marker = mSkillTargetObj.Get()) marker->SetActive(false);
}

// Waits LIGHTNING_STEP before each strike, the first included. The sphere is queried anew every
// time, so a unit that walks in is hit by the remaining strikes and one that leaves is spared
// them.
platform::Routine GamePlay::OnMageLighningDealDame() {
    // The object can be destroyed during a wait, so a Ref is held and resolved again after each
    // one.
    platform::Ref<GameObject> effect = mMageLightningVFX;
    for (int strike = 0; strike < LIGHTNING_STRIKES; ++strike) {
        co_await platform::WaitForSeconds{LIGHTNING_STEP};
        GameObject* e = effect.Get();
        if (!e) co_return;
        auto& physics = GetWorld().System<platform::PhysicsSystem>();
        // Brings the colliders up to the units' current positions before the query.
        physics.SyncTransforms();
        const auto hits = physics.OverlapSphere(e->GetTransform().Position(), RangeOf(*e), mEnemyLayer);
        for (CharactorBehavior* unit : LivingUnitsIn(hits)) unit->OnTakeDame(LIGHTNING_DAME, {}, false);
    }
}

// Deals a single hit after FROST_DELAY, unlike the repeated strikes of the lightning.
platform::Routine GamePlay::OnMageFrozenDealDame() {
    platform::Ref<GameObject> effect = mMageFrozenVFX;
    co_await platform::WaitForSeconds{FROST_DELAY};
    GameObject* e = effect.Get();
    if (!e) co_return;
    const float range = RangeOf(*e);
    // Guards the division by range in the damage formula.
    if (range <= 0.0f) co_return;
    const platform::Vector3 centre = e->GetTransform().Position();
    auto& physics = GetWorld().System<platform::PhysicsSystem>();
    physics.SyncTransforms();
    for (CharactorBehavior* unit : LivingUnitsIn(physics.OverlapSphere(centre, range, mEnemyLayer))) {
        const platform::Vector3 at = unit->GetTransform().Position();
        const float distance = platform::Vector3::Distance(centre, at);
        // At distance 2.5 with range 5 this is 0.5 * 1000 + 1000 = 1500. The centre itself gives
        // 1000. The query tests colliders while the distance uses the unit's position, so a large
        // unit may lie beyond the range and exceed 2000.
        const int dame = static_cast<int>(distance / range * 1000.0f) + 1000;
        unit->ActiveFrozenEffect();
        unit->OnTakeDame(dame, centre - at, true);
    }
}
