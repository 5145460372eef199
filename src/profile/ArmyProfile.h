// The player's army as progress: troop types with levels and cards, formations, and the player's portals.
#pragma once

#include <string_view>
#include <vector>

namespace playerProfile {

/// One troop type the player has seen.
struct ArmyDefine {
    int ArmyId = -1;    ///< troop id
    int ArmyLevel = 1;  ///< 0 = cards collected but locked; 1 and up = unlocked at that level
    int _card = 0;      ///< troop cards held for this troop

    ArmyDefine() = default;
    ArmyDefine(int troopId, int level, int card) : ArmyId(troopId), ArmyLevel(level), _card(card) {}
    bool operator==(const ArmyDefine&) const = default;
};

/// One unlocked formation.
struct FormDefine {
    int FormId = -1;    ///< formation id, 0 to 3
    int FormLevel = 1;  ///< 1 and up

    FormDefine() = default;
    FormDefine(int id, int level) : FormId(id), FormLevel(level) {}
    bool operator==(const FormDefine&) const = default;
};

/// One portal of the player; the i-th entry is the i-th portal of the player's side.
struct PortalDef {
    int mID = -1;           ///< portal id
    int mLevel = -1;        ///< 0 = locked, 1 and up = unlocked at that level
    int mUnlockLevel = -1;  ///< campaign battles that must be passed before the portal fights
    float mSpeed = -1.0f;   ///< seconds between two spawns
    int unlockCost = 1;     ///< cash price of the next step (unlock or upgrade)

    PortalDef() = default;
    PortalDef(int id, int level, int unlockLvl, float speed, int cost)
        : mID(id), mLevel(level), mUnlockLevel(unlockLvl), mSpeed(speed), unlockCost(cost) {}
    bool operator==(const PortalDef&) const = default;
};

/// None of the operations saves or spends currency: the screens that call them do both.
class ArmyProfile {
  public:
    std::vector<ArmyDefine> mListArmies;  ///< troop types in order of first appearance
    std::vector<FormDefine> mListForm;    ///< unlocked formations in order of unlocking
    std::vector<PortalDef> mListPortal;   ///< rebuilt from the default profile at every start
    int mSelectedFormId = 0;              ///< formation chosen for battle

    std::vector<ArmyDefine>& GetListArmies() { return mListArmies; }
    const std::vector<ArmyDefine>& GetListArmies() const { return mListArmies; }
    ArmyDefine* GetArmyDefineById(int id);
    const ArmyDefine* GetArmyDefineById(int id) const;
    /// Grants (or, negative, takes) cards; a troop never seen gets a locked entry holding them.
    void AddCard(int troopId, int card);
    /// Raises the troop one level and takes one card; a troop never seen starts at level 1.
    void UnlockTroop(int id);
    /// Raises an unlocked troop from L to L + 1 and takes 5 × L cards, when the catalogue has L + 1.
    void LevelUpTroop(int troopId);

    FormDefine* GetFormDefineById(int id);
    const FormDefine* GetFormDefineById(int id) const;
    void UnlockForm(int id);
    /// Raises the formation one level when the catalogue has the next one.
    void LevelUpForm(int id);
    void SetSelectedForm(int formId) { mSelectedFormId = formId; }
    int GetSelectedFormId() const { return mSelectedFormId; }

    std::vector<PortalDef>& GetListPortal() { return mListPortal; }
    const std::vector<PortalDef>& GetListPortal() const { return mListPortal; }
    void UpGradePortal(int id, int level, float speed, int cost);

    /// Fills from the default profile's "ArmyProfile" text (portals, selected formation, troops).
    void InitArmyData(std::string_view jData);
    /// Appends the formations of {"Forms": [{"formId", "formLevel"}]}.
    void InitFormData(std::string_view data);
    /// Rebuilds the portal list from the default profile; the argument is not used. A loaded save then
    /// puts back what the player paid for (KeepPortalProgress).
    void InitPortalData(std::string_view dataOld);
    /// Over the default portals, the progress a save holds: each default portal found in `saved` by id
    /// takes its level, spawn interval and next price, where those are sound; the unlock battle stays the
    /// default's, and a saved portal the defaults lack is dropped.
    void KeepPortalProgress(const std::vector<PortalDef>& saved);

    bool operator==(const ArmyProfile&) const = default;
};

}  // namespace playerProfile
