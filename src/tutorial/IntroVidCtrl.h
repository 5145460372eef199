// The intro a new player sees before the main game: a soldier and the commander talk, tap by tap, while
// the orcs, the dead army and the jungle force march in and the human army assembles; it ends with a
// button that loads the main game, and a skip button leads there at once.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

class IntroVidCtrl : public platform::Component {
  public:
    static constexpr const char* DONE_KEY = "IsDoneIntro";
    static constexpr const char* SCENE = "IntroScene";  ///< the intro's own scene
    static constexpr const char* NEXT_SCENE = "MainGame";
    static constexpr int LAST_STEP = 9;
    static constexpr float ENDING_SECONDS = 5.0f;       ///< from the assembly to the battle button
    static constexpr float ASSEMBLE_SECONDS = 2.0f;     ///< the human figures' run to their places
    static constexpr float MIN_LOADING_SECONDS = 1.5f;  ///< the main game never shows sooner
    static constexpr const char* LOADING_TEXT = "Loading... ";

    platform::Ref<platform::ui::Text> mText;        ///< the line spoken
    platform::Ref<platform::ui::Image> mImage;      ///< the speaker's portrait
    platform::Ref<platform::GameObject> mPanel;     ///< the dialogue panel
    std::string TroopSprite;                        ///< the soldier's portrait
    std::string CommanderSprite;                    ///< the commander's portrait
    platform::Ref<platform::GameObject> mVideoCam;  ///< the camera, moved along x
    platform::Ref<platform::GameObject> mHumandArmy;
    platform::Ref<platform::GameObject> mOrcArmy;
    platform::Ref<platform::GameObject> mDeadArmy;
    platform::Ref<platform::GameObject> mJungleForce;
    platform::Ref<platform::GameObject> mHumanForm;  ///< child i is where human figure i assembles
    platform::Ref<platform::GameObject> BattleBtn;   ///< leads to the main game
    platform::Ref<platform::GameObject> mLoadingScreen;
    platform::Ref<platform::ui::Slider> mLoadingSlider;
    platform::Ref<platform::ui::Text> mLoadingText;
    platform::Ref<platform::GameObject> mSkipBtn;
    int mStep = 0;
    /// The whole screen under the panel: a tap anywhere goes on with the dialogue, also while the
    /// panel is away during a march.
    platform::Ref<platform::ui::Button> mTapArea;

    static void Describe(platform::FieldSet<IntroVidCtrl>& f);

    /// The commander's closing line of the dialogue.
    static const char* ClosingLine();

    void OnNextStep();
    void OnSkipIntro();
    void OnBattleClick();
    /// The background load of the main game, once begun.
    const platform::AsyncOperation* Loading() const { return mLoad.get(); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ApplyStep(int step);
    void Say(const std::string& text, bool commander);
    void ShowPanel();
    void HidePanel();
    void MarchIn(platform::GameObject* army, platform::Vector3 to, float seconds);
    void MoveCamera(float x, float seconds, bool showPanelAfter);
    void ChargeAll();
    void IntroEnded();
    void PlayMusic(bool battle);
    platform::Routine LoadMainGame();
    void Wire(platform::GameObject* object, void (IntroVidCtrl::*action)());

    struct Wiring {
        platform::Ref<platform::ui::Button> button;
        platform::Event<>::Id id = 0;
    };
    std::vector<Wiring> mWiring;
    std::shared_ptr<platform::AsyncOperation> mLoad;
    bool mLeaving = false;  ///< the main game is on its way; a second press does nothing
};
