// One side's commander: troop list, counters, formations and gap closing, the attack order, deaths.
#include "battle/TheCommanderCtrl.h"

#include <string>

#include "battle/BattleLinks.h"
#include "battle/CharactorBehavior.h"
#include "features/DailyMission.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/ui/Text.h"
#include "profile/PlayerProfile.h"

using platform::GameObject;
using platform::Ref;
using platform::Vector3;

namespace {

// Runs one side of a battle from a list of unit references. Units join through AddTroop, get their
// places when ActiveFrom lines them up, and are taken out or replaced by CloseGap when TroopDie
// reports a loss. While mIsActiveForm is set, a unit's position in mListTroop is also its slot
// number, so the code empties entries instead of erasing them. Places come from the children of a
// formation object in the scene, and whole-side orders go to the units found by tag, not to the
// list.
CharactorBehavior* UnitOf(const Ref<GameObject>& entry) {
    GameObject* object = entry.Get();
    return object ? object->GetComponent<CharactorBehavior>() : nullptr;
}

}  // namespace

void TheCommanderCtrl::Describe(platform::FieldSet<TheCommanderCtrl>& f) {
    f.Field("mType", &TheCommanderCtrl::mType)
        .Field("LIMITTROOPS", &TheCommanderCtrl::LIMITTROOPS)
        .Field("mPlayerTroopTxt", &TheCommanderCtrl::mPlayerTroopTxt)
        .Field("mEnemyTroopTxt", &TheCommanderCtrl::mEnemyTroopTxt);
}

void TheCommanderCtrl::Start() {
    // Units may have been registered before the first frame: the list is kept as it is.
    ChooseFormSetup();
}

// The player's side takes the formation selected in the profile, the other side takes child 0.
// With no forms object or an id out of range, mFormSetup keeps its old value, and CloseGap tries
// again while it is empty.
void TheCommanderCtrl::ChooseFormSetup() {
    GameObject* forms = FormsRoot();
    if (!forms) return;
    const int formId =
        mType == CELL ? playerProfile::PlayerProfile::Instance().GetArmyProfile().GetSelectedFormId() : 0;
    if (formId < 0 || formId >= forms->GetTransform().ChildCount()) return;
    mFormSetup = &forms->GetTransform().GetChild(formId)->GetGameObject();
}

GameObject* TheCommanderCtrl::FormsRoot() const {
    return GetWorld().Find(mType == CELL ? "PlayerForms" : "EnemyForms");
}

// Unlike ChooseFormSetup this stores nothing. Callers may pass the null result on, because
// InsertTroopToForm then gives no order.
GameObject* TheCommanderCtrl::FormationObject(int formId) const {
    GameObject* forms = FormsRoot();
    if (!forms || formId < 0 || formId >= forms->GetTransform().ChildCount()) return nullptr;
    return &forms->GetTransform().GetChild(formId)->GetGameObject();
}

// Looked up on each call and null when the object carries no strategy, so callers test it first.
CommanderStrategy* TheCommanderCtrl::Strategy() const {
    return GetGameObject().GetComponent<CommanderStrategy>();
}

// Asks the world by tag, so units that never entered mListTroop are found too. ActiveFrom and
// CommandAtk use the component of each result without a null test, which holds only because of the
// filter here.
std::vector<GameObject*> TheCommanderCtrl::TaggedUnits() const {
    std::vector<GameObject*> units;
    GetWorld().ForEachWithTag(TagOfSide(mType), [&units](GameObject& object) {
        if (object.GetComponent<CharactorBehavior>()) units.push_back(&object);
    });
    return units;
}

// ---- counters -------------------------------------------------------------------------------------

void TheCommanderCtrl::WriteCounter(int count) {
    // Each side writes to its own label. With 37 units alive the text reads "37/100"; the second
    // number is COUNTER_LIMIT, not the adjustable LIMITTROOPS.
    platform::ui::Text* text = mType == CELL ? mPlayerTroopTxt.Get() : mEnemyTroopTxt.Get();
    if (text) text->mText = std::to_string(count) + "/" + std::to_string(COUNTER_LIMIT);
}

void TheCommanderCtrl::UpdateCurrentNumOfTroop() {
    // Replaces the running count with a fresh one from the scene. It counts each object with the
    // side's tag, whether or not it has a CharactorBehavior.
    AliveCounter() = static_cast<int>(GetWorld().FindGameObjectsWithTag(TagOfSide(mType)).size());
    WriteCounter(AliveCounter());
}

void TheCommanderCtrl::ResetTotalTroopUI() {
    // Only the label goes to zero. The alive counter keeps its value, so the next AddTroop shows
    // that value plus one.
    WriteCounter(0);
}

// Clears the numbers of both sides and the label of this one. The troop list, the formation state
// and the death callbacks stay as they are.
void TheCommanderCtrl::RestartBattle() {
    mTotalPlayerTroop = 0;
    mTotalEnemyTroop = 0;
    mTotalTroop = 0;
    mTotalTroopDead = 0;
    WriteCounter(0);
}

int TheCommanderCtrl::GetTotalAliveTroop() const {
    int alive = 0;
    for (const Ref<GameObject>& entry : mListTroop) {
        const CharactorBehavior* unit = UnitOf(entry);
        // Goes by hit points instead of the alive counter, so empty entries and dead units still
        // listed are left out.
        if (unit && unit->mHP > 0) ++alive;
    }
    return alive;
}

void TheCommanderCtrl::RegisterTroopDieCallback(std::function<void()> callback) {
    // RestartBattle does not clear this list, so whatever a callback captures must stay valid
    // across battles.
    mListTroopDieCB.push_back(std::move(callback));
}

void TheCommanderCtrl::UpdateAtkSpdForAllTroop(float rate) {
    for (const Ref<GameObject>& entry : mListTroop) {
        if (CharactorBehavior* unit = UnitOf(entry)) unit->UpdateAtkSpd(rate);
    }
}

// ---- registering and formations -------------------------------------------------------------------

void TheCommanderCtrl::AddTroop(GameObject* troop) {
    ++AliveCounter();
    WriteCounter(AliveCounter());
    ++mTotalTroop;
    if (!troop) return;
    // Without a formation the order of the list has no meaning and the unit is simply appended.
    // ActiveFrom rebuilds the list before positions start to count.
    if (!mIsActiveForm) {
        mListTroop.emplace_back(troop);
        return;
    }
    // A newcomer fills the first free slot of the formation, or stands at the end of it.
    int index = -1;
    for (std::size_t i = 0; i < mListTroop.size(); ++i) {
        // A slot is free when its reference is empty, as after a reset in TroopDie or CloseGap.
        // With A, empty, C in the list, the newcomer gets index 1.
        if (!mListTroop[i]) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0) {
        mListTroop.emplace_back(troop);
        index = static_cast<int>(mListTroop.size()) - 1;
    } else {
        mListTroop[static_cast<std::size_t>(index)] = troop;
    }
    InsertTroopToForm(troop, index, FormationObject(mFormActiveId), mFormActiveId);
}

// Only gives the order to take a place; entering the unit in mListTroop at the same index is up to
// the caller.
void TheCommanderCtrl::InsertTroopToForm(GameObject* troop, int index, GameObject* formation, int formId) {
    if (!troop || !formation) return;
    auto* unit = troop->GetComponent<CharactorBehavior>();
    const int slots = formation->GetTransform().ChildCount();
    // The slot test also protects the division and the remainder below from a formation without
    // children.
    if (!unit || slots <= 0 || index < 0) return;
    // With 10 slots, index 23 means row 2 and child 3: the unit stands at that child's position,
    // moved by 2 along z, negative for CELL and positive for the other side.
    const int row = index / slots;
    Vector3 target = formation->GetTransform().GetChild(index % slots)->Position();
    // Further rows stand one unit behind the first, away from the enemy.
    target.z += mType == CELL ? -static_cast<float>(row) : static_cast<float>(row);
    unit->CommandDefend(target.x, target.y, target.z, index, formId);
}

void TheCommanderCtrl::ActiveFrom(int formId) {
    const std::vector<GameObject*> units = TaggedUnits();
    mIsActiveForm = true;
    mFormActiveId = formId;
    platform::log::Debug("ActiveFrom------");
    // Melee units fill the front rows, ranged units stand behind them. The list is kept in slot order,
    // so that a list position is always the slot its unit stands in: newcomers and gap closing rely on it.
    std::vector<GameObject*> ordered;
    ordered.reserve(units.size());
    for (GameObject* object : units) {
        // Two passes over the same units split them by attack type and keep their relative order
        // within each group.
        if (object->GetComponent<CharactorBehavior>()->mAtkType == TROOP_ATK_SHORT) ordered.push_back(object);
    }
    for (GameObject* object : units) {
        if (object->GetComponent<CharactorBehavior>()->mAtkType != TROOP_ATK_SHORT) ordered.push_back(object);
    }
    // Replacing the whole list drops empty entries and units that no longer carry the tag, so
    // slots are numbered from 0 without holes.
    mListTroop.assign(ordered.begin(), ordered.end());
    GameObject* formation = FormationObject(formId);
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        InsertTroopToForm(ordered[i], static_cast<int>(i), formation, formId);
    }
}

void TheCommanderCtrl::CommandAtk() {
    // From here on newcomers are appended and a death no longer moves anybody forward.
    mIsActiveForm = false;
    for (GameObject* object : TaggedUnits()) object->GetComponent<CharactorBehavior>()->CommandAtk();
    if (mType != CELL) return;
    if (GameObject* gamePlay = GetWorld().Find("GamePlay")) {
        if (auto* listener = gamePlay->GetComponent<PlayerFormListener>()) listener->PlayerDeactiveForm();
    }
}

// ---- deaths ---------------------------------------------------------------------------------------

void TheCommanderCtrl::TroopDie(GameObject* troop, int indexInForm) {
    // A callback may register another: walk the list as it stood.
    const std::vector<std::function<void()>> callbacks = mListTroopDieCB;
    // Callbacks run before the counters change, so one that reads GetDeadTroop does not yet see
    // this death.
    for (const auto& callback : callbacks) {
        if (callback) callback();
    }
    ++mTotalTroopDead;
    --AliveCounter();
    WriteCounter(AliveCounter());
    if (mType == VIRUS) {
        GameFeatures::DailyMissionSystem::Instance().UpdateMissionProcess(GameFeatures::MISSION_KILL_ENEMY,
                                                                          1);
        if (CommanderStrategy* strategy = Strategy()) strategy->OnTroopDie();
    }
    // A negative index becomes a huge unsigned value, so the size test rejects it before the list
    // is read. The entry must also still hold this very unit, since the slot may have been given
    // to another.
    const auto index = static_cast<std::size_t>(indexInForm);
    if (indexInForm != -1 && mIsActiveForm && index < mListTroop.size() && mListTroop[index].Get() == troop) {
        // The entry is left filled for this call, because CloseGap reads the dead unit's place
        // from it.
        CloseGap(indexInForm);
        return;
    }
    // Outside a formation the unit is searched by identity. Its entry is emptied, not erased, so
    // the other positions do not shift.
    for (Ref<GameObject>& entry : mListTroop) {
        if (entry.Get() == troop) {
            entry.Reset();
            break;
        }
    }
}

// Stepping by the slot count stays in the same column. With 5 slots and a death at index 2 it
// tries 7, then 12; if 7 is empty, the unit from 12 moves to 2 and entry 12 becomes free. It
// returns false when nobody can step forward.
bool TheCommanderCtrl::CloseGap(int indexInForm) {
    if (!mFormSetup) ChooseFormSetup();
    const GameObject* setup = mFormSetup.Get();
    const int slots = setup ? setup->GetTransform().ChildCount() : 0;
    const auto index = static_cast<std::size_t>(indexInForm);
    if (slots <= 0) return false;
    const CharactorBehavior* dead = UnitOf(mListTroop[index]);
    if (!dead) return false;
    // The nearest living unit straight behind the dead one steps forward into its slot.
    for (std::size_t behind = index + static_cast<std::size_t>(slots); behind < mListTroop.size();
         behind += static_cast<std::size_t>(slots)) {
        CharactorBehavior* mover = UnitOf(mListTroop[behind]);
        if (!mover || mover->mHP <= 0) continue;
        const Vector3 slot = dead->mPosInForm;
        mover->CommandDefend(slot.x, slot.y, slot.z, indexInForm, mover->mCurrentFormID);
        // The reference must be copied before the rear entry is reset, or the mover would drop out
        // of the list. The emptied rear slot is then open to the next AddTroop.
        mListTroop[index] = mListTroop[behind];
        mListTroop[behind].Reset();
        return true;
    }
    return false;
}

void TheCommanderCtrl::OnTroopDieWhenInForm() {
    // Only the VIRUS side passes this event to a strategy.
    if (mType != VIRUS) return;
    if (CommanderStrategy* strategy = Strategy()) strategy->OnTroopInformDie();
}

void TheCommanderCtrl::OnSpawnerDie() {
    if (mType != VIRUS) return;
    if (CommanderStrategy* strategy = Strategy()) strategy->OnSpawnerDie();
}
