// One side's commander: its troop list and counters, formation slots and gap closing, the order to attack,
// and the death callbacks.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace platform::ui {
class Text;
}

class CharactorBehavior;
class CommanderStrategy;

class TheCommanderCtrl : public platform::Component {
  public:
    static constexpr int COUNTER_LIMIT = 100;  ///< written after every counter ("n/100")

    int mType = 0;  ///< the side (CharactorType)
    platform::Ref<platform::GameObject>
        mFormSetup;  ///< formation whose slot count refills slots after deaths
    std::vector<platform::Ref<platform::GameObject>> mListTroop;  ///< unit objects; empty entries allowed
    bool mIsActiveForm = false;                                   ///< the side stands in formation
    int mFormActiveId = 0;                                        ///< formation in use
    int mTotalTroop = 0;                                          ///< units registered since the battle began
    int mTotalTroopDead = 0;                                      ///< units of this side that died
    int LIMITTROOPS = 100;  ///< most units the player's portals keep alive at once
    platform::Ref<platform::ui::Text> mPlayerTroopTxt;   ///< battle-screen counter of side 0
    platform::Ref<platform::ui::Text> mEnemyTroopTxt;    ///< battle-screen counter of side 1
    int mTotalPlayerTroop = 0;                           ///< units alive on side 0, as counted here
    int mTotalEnemyTroop = 0;                            ///< units alive on side 1, as counted here
    std::vector<std::function<void()>> mListTroopDieCB;  ///< called on every death of this side

    static void Describe(platform::FieldSet<TheCommanderCtrl>& f);

    void AddTroop(platform::GameObject* troop);
    void ActiveFrom(int formId);
    void CommandAtk();
    void InsertTroopToForm(platform::GameObject* troop, int index, platform::GameObject* formation,
                           int formId);
    void TroopDie(platform::GameObject* troop, int indexInForm);
    void OnTroopDieWhenInForm();
    void OnSpawnerDie();
    void UpdateAtkSpdForAllTroop(float rate);
    int GetTotalAliveTroop() const;
    void UpdateCurrentNumOfTroop();
    void ResetTotalTroopUI();
    void RestartBattle();
    void RegisterTroopDieCallback(std::function<void()> callback);
    int GetTotalTroop() const { return mTotalTroop; }
    int GetTotalEnemy() const { return mTotalEnemyTroop; }
    int GetDeadTroop() const { return mTotalTroopDead; }

    /// The side's formations ("PlayerForms" or "EnemyForms"), or null.
    platform::GameObject* FormsRoot() const;
    /// Formation child `formId` of the side's formations, or null.
    platform::GameObject* FormationObject(int formId) const;

    void Start() override;

  private:
    void ChooseFormSetup();
    void WriteCounter(int count);
    int& AliveCounter() { return mType == 0 ? mTotalPlayerTroop : mTotalEnemyTroop; }
    CommanderStrategy* Strategy() const;
    bool CloseGap(int indexInForm);
    std::vector<platform::GameObject*> TaggedUnits() const;
};
