// The intro's script, step by step, and the way into the main game.
#include "tutorial/IntroVidCtrl.h"

#include "campaign/CampaignLinks.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/tween/Tweener.h"
#include "services/AnalyticsMng.h"
#include "tutorial/CharIntroCtrl.h"

using platform::GameObject;
using platform::SetShown;

// Runs the intro as a small state machine over steps 0 to LAST_STEP: each tap raises mStep, and
// ApplyStep plays that step's line, march or camera move. Marches and camera moves are tweens
// whose completions idle the figures or bring the panel back. Step 8 starts the final charge and
// the timer that brings up the battle button. That button and the skip button both lead to
// OnBattleClick, which sets mLeaving; from then on further taps and presses are ignored while a
// coroutine loads the main game.
void IntroVidCtrl::Describe(platform::FieldSet<IntroVidCtrl>& f) {
    f.Field("mText", &IntroVidCtrl::mText)
        .Field("mImage", &IntroVidCtrl::mImage)
        .Field("mPanel", &IntroVidCtrl::mPanel)
        .Field("TroopSprite", &IntroVidCtrl::TroopSprite)
        .Field("CommanderSprite", &IntroVidCtrl::CommanderSprite)
        .Field("mVideoCam", &IntroVidCtrl::mVideoCam)
        .Field("mHumandArmy", &IntroVidCtrl::mHumandArmy)
        .Field("mOrcArmy", &IntroVidCtrl::mOrcArmy)
        .Field("mDeadArmy", &IntroVidCtrl::mDeadArmy)
        .Field("mJungleForce", &IntroVidCtrl::mJungleForce)
        .Field("mHumanForm", &IntroVidCtrl::mHumanForm)
        .Field("BattleBtn", &IntroVidCtrl::BattleBtn)
        .Field("mLoadingScreen", &IntroVidCtrl::mLoadingScreen)
        .Field("mLoadingSlider", &IntroVidCtrl::mLoadingSlider)
        .Field("mLoadingText", &IntroVidCtrl::mLoadingText)
        .Field("mSkipBtn", &IntroVidCtrl::mSkipBtn)
        .Field("mTapArea", &IntroVidCtrl::mTapArea);
}

const char* IntroVidCtrl::ClosingLine() {
    return "Then we fight them all. \nThis war decides our kingdom!";
}

namespace {

/// Calls `fn` on every figure of an army.
template <class Fn>
void ForEachFigure(GameObject* army, Fn fn) {
    // Accepting null here lets callers pass the result of Ref::Get() straight in. Children without
    // a CharIntroCtrl are passed over.
    if (!army) return;
    for (GameObject* child : army->GetTransform().Children()) {
        if (auto* figure = child->GetComponent<CharIntroCtrl>()) fn(*figure);
    }
}

}  // namespace

// ---- Start and leaving -----------------------------------------------------------------------------

void IntroVidCtrl::Awake() {
    // Wired as soon as the scene exists: a tap in its first frame already counts.
    Wire(mPanel.Get(), &IntroVidCtrl::OnNextStep);
    if (platform::ui::Button* tap = mTapArea.Get()) Wire(&tap->GetGameObject(), &IntroVidCtrl::OnNextStep);
    Wire(mSkipBtn.Get(), &IntroVidCtrl::OnSkipIntro);
    Wire(BattleBtn.Get(), &IntroVidCtrl::OnBattleClick);
}

void IntroVidCtrl::Start() {
    SetShown(BattleBtn, false);
    // A tap or a skip in the very first frame has already moved the intro on.
    if (mLeaving) return;
    // Must stay behind the mLeaving check: after an early skip OnBattleClick has already shown the
    // loading screen, and hiding it here would leave the load without it.
    SetShown(mLoadingScreen, false);
    // Uses mStep and not 0, since an early tap may have moved on already. After one such tap step
    // 1 is applied twice, which only sets the same line and portrait again.
    ApplyStep(mStep);
    PlayMusic(true);
}

// An object that is missing or has no button is skipped, so the scene may leave any of them out.
// The listener captures a bare `this`, which is why its id is kept in mWiring for OnDestroy to
// remove.
void IntroVidCtrl::Wire(GameObject* object, void (IntroVidCtrl::*action)()) {
    auto* button = object ? object->GetComponent<platform::ui::Button>() : nullptr;
    if (!button) return;
    mWiring.push_back({button, button->AddListener([this, action] { (this->*action)(); })});
}

// Removes this component's own listeners by id and leaves those of others in place. A button that
// is already gone comes back null from its Ref and needs no removal.
void IntroVidCtrl::OnDestroy() {
    for (Wiring& wiring : mWiring) {
        if (platform::ui::Button* button = wiring.button.Get()) button->RemoveListener(wiring.id);
    }
    mWiring.clear();
}

void IntroVidCtrl::PlayMusic(bool battle) {
    if (auto* music = platform::FindComponentOn<BattleMusicPlayer>(GetWorld(), "BgMusicPlayer"))
        music->PlayBattleSound(battle);
}

void IntroVidCtrl::OnSkipIntro() {
    // The check stands before the event as well as inside OnBattleClick, so a second press is not
    // logged.
    if (mLeaving) return;
    GameFeatures::AnalyticsMng::Instance().LogEvent("SkipIntro", "SkipIntro", 1);
    OnBattleClick();
}

void IntroVidCtrl::OnBattleClick() {
    // A second press while the main game loads would load it twice.
    if (mLeaving) return;
    mLeaving = true;
    // Written before the load begins, so a skipped intro counts as done too. IntroEnded writes the
    // same key for a player who reaches the ending without pressing the button.
    platform::Preferences::SetInt(DONE_KEY, 1);
    SetShown(mSkipBtn, false);
    SetShown(mLoadingScreen, true);
    PlayMusic(false);
    StartCoroutine(LoadMainGame());
}

// Loads in the background and holds back activation until MIN_LOADING_SECONDS have been counted
// from frame times. With frames of 0.5 seconds, elapsed reaches 0.5, 1.0 and 1.5, so the third
// pass allows the scene to open; a load that takes longer opens when it is ready.
platform::Routine IntroVidCtrl::LoadMainGame() {
    // Waiting one frame lets the loading screen, shown just before by OnBattleClick, be drawn
    // before the load starts.
    co_await platform::NextFrame{};
    mLoad = GetWorld().Scenes().LoadSceneAsync(NEXT_SCENE);
    mLoad->allowSceneActivation = false;
    platform::log::Info("Pro :" + std::to_string(mLoad->progress));
    float elapsed = 0.0f;
    while (!mLoad->isDone) {
        if (platform::ui::Text* text = mLoadingText.Get()) text->mText = LOADING_TEXT;
        if (platform::ui::Slider* bar = mLoadingSlider.Get()) bar->SetValue(mLoad->progress);
        elapsed += GetWorld().GetTime().DeltaTime();
        if (elapsed >= MIN_LOADING_SECONDS) mLoad->allowSceneActivation = true;
        co_await platform::NextFrame{};
    }
    // Activation replaces this scene, so only a failed load gets here.
    if (!mLoad->error.empty())
        platform::log::Error("intro: cannot open " + std::string(NEXT_SCENE) + ": " + mLoad->error);
}

// ---- The script ------------------------------------------------------------------------------------

void IntroVidCtrl::OnNextStep() {
    // A tap during step 8 still leads to step 9, which only hides the panel; the timer started in
    // step 8 runs on. After that, taps change nothing.
    if (mLeaving || mStep >= LAST_STEP) return;
    mStep += 1;
    ApplyStep(mStep);
}

void IntroVidCtrl::Say(const std::string& text, bool commander) {
    if (platform::ui::Text* label = mText.Get()) label->mText = text;
    if (platform::ui::Image* portrait = mImage.Get())
        portrait->mSprite = commander ? CommanderSprite : TroopSprite;
}

void IntroVidCtrl::ShowPanel() {
    SetShown(mPanel, true);
}

void IntroVidCtrl::HidePanel() {
    SetShown(mPanel, false);
}

// Each case sets only what differs from the step before it, so the steps have to be applied in
// order.
void IntroVidCtrl::ApplyStep(int step) {
    switch (step) {
        case 0:
            Say("My Lord, \nOrc army is comming, they want destroy our kingdom", false);
            break;
        case 1:
            Say("Don't worry, \nWe prepared for that", true);
            break;
        case 2:
            Say("My Lord, \nThere are something comes behind Orcs", false);
            break;
        case 3: {
            Say("That is the Dead Army! \nThey come too", false);
            HidePanel();
            GameObject* dead = mDeadArmy.Get();
            // The script fixes only x and z; the army keeps the height it has in the scene.
            const float height = dead ? dead->GetTransform().LocalPosition().y : 0.0f;
            MarchIn(dead, {-5.13f, height, 14.2f}, 1.5f);
            MoveCamera(-3.0f, 1.5f, true);
            break;
        }
        case 4:
            // The panel is not shown here. If the player taps during step 3's march, this line
            // waits unseen until the camera move ends and brings the panel back.
            Say("Convene all commanders!!!", true);
            break;
        case 5: {
            Say("My Lord, \nThe Jugle-Force betrays us, they joined with Orc and Dead army", false);
            HidePanel();
            GameObject* jungle = mJungleForce.Get();
            const float height = jungle ? jungle->GetTransform().LocalPosition().y : 0.0f;
            MarchIn(jungle, {2.6f, height, 14.2f}, 2.5f);
            // The camera takes 3.0 seconds against the march's 2.5, so the panel returns half a
            // second after the army halts. In step 3 both take 1.5 seconds.
            MoveCamera(3.0f, 3.0f, true);
            break;
        }
        case 6:
            MoveCamera(0.0f, 1.0f, false);
            Say(ClosingLine(), true);
            break;
        case 7:
            Say("Soldies, \n \n    ASSEMBLE!", true);
            break;
        case 8:
            ChargeAll();
            if (auto* sounds = platform::FindComponentOn<BattleSoundPlayer>(GetWorld(), "SoundPlayer"))
                sounds->PlaySound(BattleSoundPlayer::SOUND_ATK_HORN);
            HidePanel();
            // By then both sides have settled: the attackers reach their targets after 2.5
            // seconds, and the human figures guard after 2.0 + 1.5 = 3.5 seconds.
            Invoke(&IntroVidCtrl::IntroEnded, ENDING_SECONDS);
            break;
        case 9:
            HidePanel();
            break;
        default:
            break;
    }
}

// Moves the army object as a whole while its figures only play their run, so they keep their
// places relative to each other. `to` is a local position of the army object, and the figures turn
// idle when the tween completes.
void IntroVidCtrl::MarchIn(GameObject* army, platform::Vector3 to, float seconds) {
    if (!army) return;
    ForEachFigure(army, [](CharIntroCtrl& figure) { figure.SetAnimState(CharIntroCtrl::STATE_RUN); });
    platform::Tweener& tweens = GetWorld().System<platform::Tweener>();
    // A move of the same army that is still running would compete with the new one for its
    // position.
    tweens.KillTweensOf(*army);
    const platform::TweenId id = tweens.AddTransform(*army, platform::TweenChannel::LocalPosition, to,
                                                     seconds, platform::Ease::Linear);
    // The callback keeps a Ref because the army may be gone when the tween ends; ForEachFigure
    // then receives null and does nothing.
    platform::Ref<GameObject> marching(army);
    tweens.SetOnComplete(id, [marching] {
        ForEachFigure(marching.Get(),
                      [](CharIntroCtrl& figure) { figure.SetAnimState(CharIntroCtrl::STATE_IDLE); });
    });
}

void IntroVidCtrl::MoveCamera(float x, float seconds, bool showPanelAfter) {
    GameObject* camera = mVideoCam.Get();
    if (!camera) {
        // With no camera there is no tween to wait for, so the panel returns at once; otherwise
        // the dialogue would stay hidden.
        if (showPanelAfter) ShowPanel();
        return;
    }
    platform::Tweener& tweens = GetWorld().System<platform::Tweener>();
    // A newer move replaces one still running, with its end: the panel comes back when the last move ends.
    tweens.KillTweensOf(*camera);
    // Starts from the camera's present position, so y and z stay as they are and only x is moved.
    platform::Vector3 to = camera->GetTransform().LocalPosition();
    to.x = x;
    const platform::TweenId id = tweens.AddTransform(*camera, platform::TweenChannel::LocalPosition, to,
                                                     seconds, platform::Ease::InOutQuad);
    if (!showPanelAfter) return;
    platform::Ref<IntroVidCtrl> self(this);
    tweens.SetOnComplete(id, [self] {
        IntroVidCtrl* intro = self.Get();
        // From step 8 on the panel stays away for the ending, and once the player is leaving it
        // must not come up over the loading screen.
        if (intro && !intro->mLeaving && intro->mStep < 8) intro->ShowPanel();
    });
}

void IntroVidCtrl::ChargeAll() {
    for (GameObject* army : {mOrcArmy.Get(), mDeadArmy.Get(), mJungleForce.Get()}) {
        ForEachFigure(army, [](CharIntroCtrl& figure) { figure.Attack(); });
    }
    GameObject* humans = mHumandArmy.Get();
    GameObject* places = mHumanForm.Get();
    if (!humans) return;
    int i = 0;
    for (GameObject* child : humans->GetTransform().Children()) {
        auto* figure = child->GetComponent<CharIntroCtrl>();
        // The index rises for every child, also for one without a CharIntroCtrl, so child i keeps
        // place i and a child that is no figure uses up its place. A figure for which no place is
        // found stays where it is.
        GameObject* place = platform::ChildAt(places, i++);
        if (figure && place) figure->HumandArmyAssemble(place->GetTransform().Position(), ASSEMBLE_SECONDS);
    }
}

void IntroVidCtrl::IntroEnded() {
    SetShown(BattleBtn, true);
    // Empties the bar ahead of the loading screen, which the battle button opens next.
    if (platform::ui::Slider* bar = mLoadingSlider.Get()) bar->SetValue(0.0f);
    platform::Preferences::SetInt(DONE_KEY, 1);
}
