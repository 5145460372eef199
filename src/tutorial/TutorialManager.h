// The one tutorial keeper of the run: the step reached, kept in the preferences, and the dialogue
// chains of the main menu and the battle.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "tutorial/TutorialDialogs.h"
#include "widgets/Singleton.h"

class TutorialManager : public Singleton<TutorialManager> {
  public:
    static constexpr const char* STEP_KEY = "TutStep";

    int HeroRevealStage = 0;
    platform::Ref<TutorialDialogs> _MainMenuTuto;
    platform::Ref<TutorialDialogs> _battleTuto;

    static void Describe(platform::FieldSet<TutorialManager>& f) {
        f.Field("HeroRevealStage", &TutorialManager::HeroRevealStage)
            .Field("_MainMenuTuto", &TutorialManager::_MainMenuTuto)
            .Field("_battleTuto", &TutorialManager::_battleTuto);
    }

    int GetTutorialStep() const { return _step; }
    /// Stores the step; a negative step is no step and is kept as 0.
    void SetTutorialStep(int step);

    void Start() override;

  private:
    int _step = 0;  ///< kept as "TutStep"
};
