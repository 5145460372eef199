// The keyboard in a campaign battle: number keys for the formations, A for the attack, S or Space for the
// speed, Escape for pause.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Registry.h"

class GamePlay;

/// Presses the battle HUD's own buttons for the keys, so a key does exactly what the button would and
/// nothing while the button is hidden or not usable (a locked formation, the bar before the battle).
class BattleKeys : public platform::Component {
  public:
    static constexpr int FORMATION_KEYS = 4;  ///< keys "1" to "4" order formations 0 to 3

    platform::Ref<GamePlay> mGamePlay;  ///< the battle scene's controller, whose buttons the keys press

    /// Out of line: its reference field needs GamePlay whole.
    static void Describe(platform::FieldSet<BattleKeys>& f);

    void OnEnable() override;
    void OnDisable() override;

    /// What a key does; unknown keys do nothing.
    void OnKey(const std::string& key);

  private:
    /// Escape: the pause button while the battle runs, the resume button while the pause popup is up.
    void TogglePause(GamePlay& gamePlay);
    void PressBarButton(GamePlay& gamePlay, int child);
    /// S or Space: the speed button, ×1 ↔ ×2.
    void PressSpeedButton(GamePlay& gamePlay);

    platform::Event<const std::string&>::Id mSubscription = 0;
};
