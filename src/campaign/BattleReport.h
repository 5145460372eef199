// The battle's report on the result popups: time, troops lost and enemies killed on defeat and victory,
// and on defeat one hint chosen from what went wrong, with a way to the troops screen when it helps.
#pragma once

#include <string>

#include "platform/core/Registry.h"

/// What the defeat popup's hint is chosen from.
struct DefeatFacts {
    std::string weakestTroop;  ///< name of the player's lowest-level troop on the field ("Spearman")
    int weakestLevel = 0;      ///< its level; 0 when the player had no portal
    int enemyLevel = 0;        ///< the highest level of the enemy's portals
    bool ownsFormation = false;
    bool usedFormation = false;  ///< the player's side stood in formation at some point
    int hero = -1;               ///< the commander: −1 none, 0 the knight, 1 the mage
};

struct DefeatHint {
    std::string text;
    bool toTroops = false;  ///< the popup offers its button to the troops screen
};

/// The first that applies: troops weaker than the enemy's, no formation tried, the commander's skills,
/// else the attack order.
DefeatHint ChooseDefeatHint(const DefeatFacts& facts);
/// "Spearman" → "spearmen", "Archer" → "archers".
std::string TroopPlural(const std::string& name);
/// "0:45", "2:05": whole game seconds as minutes and seconds.
std::string BattleClock(double seconds);

/// On "MainUI" of the battle scene. It follows the battle (start time, formations) without changing it,
/// and fills "BattleDefeatPopup/Panel/StatsTxt", ".../HintTxt" and ".../TroopsBtn" when the defeat popup
/// shows, and "New_BattleResultPopup/.../TimeTxt" when the victory popup does.
class BattleReport : public platform::Component {
  public:
    void Start() override;
    void Update() override;

    /// The facts of the battle that has just been lost.
    DefeatFacts Facts() const;
    double BattleSeconds() const;

  private:
    void FillDefeat();
    void FillVictory();
    void OpenTroops();

    double mStartedAt = -1.0;  ///< game seconds the battle started; −1 before
    bool mUsedFormation = false;
    bool mDefeatShown = false;
    bool mVictoryShown = false;
};
