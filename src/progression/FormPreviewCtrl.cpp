// The live formation preview and its marching soldiers.
#include "progression/FormPreviewCtrl.h"

#include <algorithm>
#include <string>

#include "catalogue/ArmyConfig.h"
#include "catalogue/TroopRange.h"
#include "platform/anim/Animator.h"
#include "platform/core/Document.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "progression/ScreenSupport.h"

namespace {

// Clones a group of soldiers from a model object and marches them into the slots of a chosen
// layout. The controller claims a shared reference in Awake; Initial then builds the soldiers,
// collects soldiers and layouts from child objects and shows layout 0. ActiveFrom puts melee
// before ranged, works out a point per soldier and hands it over through CommandDefend, after
// which the soldier walks there in its own Update. Initial has to run before ActiveFrom, which
// finds no layouts otherwise.
platform::Ref<FormPreviewCtrl>& CurrentFormPreview() {
    static platform::Ref<FormPreviewCtrl> current;
    return current;
}

}  // namespace

// ---- One soldier -----------------------------------------------------------------------------------

void PreviewSoldier::Describe(platform::FieldSet<PreviewSoldier>& f) {
    f.Field("mMoveSpd", &PreviewSoldier::mMoveSpd);
}

void PreviewSoldier::CommandDefend(float x, float y, float z, int index, int formId) {
    (void)formId;
    mIndexInForm = index;
    mTarget = {x, y, z};
    const platform::Vector3 here = GetTransform().Position();
    // A soldier already within 0.1 units gets no run animation. The target is stored before this
    // check, so one still marching to an earlier slot settles on the new one in its next Update.
    if ((mTarget - here).Magnitude() <= ARRIVE_DISTANCE) return;
    mMarching = true;
    if (auto* animator = GetGameObject().GetComponent<platform::Animator>()) {
        animator->SetFloat("MoveSpd", MARCH_FACTOR);
        animator->SetTrigger("Run");
    }
}

void PreviewSoldier::Update() {
    if (!mMarching) return;
    platform::Transform& t = GetTransform();
    const platform::Vector3 here = t.Position();
    const platform::Vector3 gap = mTarget - here;
    const float distance = gap.Magnitude();
    // The step scales with frame time: 3.5 units per second, doubled, covers 0.14 units in a frame
    // of 0.02 seconds.
    const float step = mMoveSpd * MARCH_FACTOR * GetWorld().GetTime().DeltaTime();
    // Taking the larger value stops a long step from overshooting: with a step of 0.14, a soldier
    // 0.12 away snaps onto its slot. It also keeps the distance above zero for the division below.
    if (distance <= std::max(step, ARRIVE_DISTANCE)) {
        t.SetPosition(mTarget);
        // Arrived soldiers face up the field, as a formation does.
        t.SetRotation(platform::Quaternion::Euler({0.0f, 0.0f, 0.0f}));
        mMarching = false;
        if (auto* animator = GetGameObject().GetComponent<platform::Animator>()) {
            animator->SetFloat("MoveSpd", 1.0f);
            animator->SetTrigger("Idle");
        }
        return;
    }
    t.SetPosition(here + gap * (step / distance));
    t.SetRotation(platform::Quaternion::LookRotation(gap));
}

// ---- The preview -----------------------------------------------------------------------------------

void FormPreviewCtrl::Describe(platform::FieldSet<FormPreviewCtrl>& f) {
    (void)f;
}

FormPreviewCtrl* FormPreviewCtrl::Instance() {
    return CurrentFormPreview().Get();
}

void FormPreviewCtrl::Awake() {
    // A copy that fails to claim the shared reference is marked here, and Initial then does
    // nothing for it.
    mIsDuplicate = !ClaimSceneInstance(CurrentFormPreview(), *this);
}

void FormPreviewCtrl::Initial() {
    if (mIsDuplicate) return;
    // Soldiers are cloned before the list is read, so the clones under "Troop" are found below. A
    // later call reads the lists afresh but adds no soldiers.
    if (!mBuilt) SetupTroop(0);
    mListTroop.clear();
    if (platform::GameObject* troops = platform::FindChild(&GetGameObject(), "Troop")) {
        for (platform::GameObject* soldier : troops->GetTransform().Children())
            mListTroop.emplace_back(soldier);
    }
    mListForm.clear();
    if (platform::GameObject* forms = platform::FindChild(&GetGameObject(), "ListForm")) {
        for (platform::GameObject* layout : forms->GetTransform().Children()) mListForm.emplace_back(layout);
    }
    ActiveFrom(0);
}

void FormPreviewCtrl::SetupTroop(int troopId) {
    // Set before the lookups, so Initial doesn't try again after a missing model or parent.
    mBuilt = true;
    platform::GameObject* model = platform::FindChild(&GetGameObject(), "SoldierModel");
    platform::GameObject* troops = platform::FindChild(&GetGameObject(), "Troop");
    if (!model || !troops) return;
    const armyConfig::TroopConfig* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(troopId);
    // Speed and attack type come from the troop's level 1 entry; without one the soldiers keep
    // their defaults, 3.5 units per second and melee.
    const armyConfig::TroopAttribute* stats = troop ? troop->GetConfigBylevel(1) : nullptr;
    const platform::Vector3 start = GetTransform().Position();
    for (int i = 0; i < TROOP_COUNT; ++i) {
        platform::GameObject* soldier = platform::document::Clone(*model, troops);
        if (!soldier) continue;
        soldier->SetName("Soldier" + std::to_string(i));
        soldier->SetActive(true);
        soldier->GetTransform().SetPosition(start);
        soldier->GetTransform().SetLocalScale({SOLDIER_SCALE, SOLDIER_SCALE, SOLDIER_SCALE});
        auto& march = soldier->AddComponent<PreviewSoldier>();
        if (stats) {
            march.mMoveSpd = stats->mMoveSpd;
            march.mAtkType = armyConfig::IsRangedAttacker(stats->mAtkRange)
                                 ? ePreviewAtkType::TROOP_ATK_RANGE
                                 : ePreviewAtkType::TROOP_ATK_SHORT;
        }
    }
}

// Needs at least one slot, since it divides by their number. Soldiers beyond the last slot go
// round again, one row further along z: with 10 slots, index 23 takes slot 3 and is moved by 2 x
// 2.5 = 5 units.
platform::Vector3 FormPreviewCtrl::SlotTarget(const std::vector<platform::Vector3>& slots, int index) {
    const int n = static_cast<int>(slots.size());
    platform::Vector3 target = slots[static_cast<std::size_t>(index % n)];
    target.z += ROW_STEP * static_cast<float>(index / n);
    return target;
}

void FormPreviewCtrl::ActiveFrom(int formId) {
    // Destroyed soldiers must go first, because the ordering loop below uses each reference
    // without a check.
    std::erase_if(mListTroop, [](const platform::Ref<platform::GameObject>& soldier) { return !soldier; });
    platform::log::Debug("ActiveFrom------");
    if (formId < 0 || formId >= static_cast<int>(mListForm.size()) || !mListForm[formId]) return;
    std::vector<platform::Vector3> slots;
    for (platform::GameObject* slot :
         mListForm[static_cast<std::size_t>(formId)]->GetTransform().Children()) {
        slots.push_back(slot->GetTransform().Position());
    }
    // SlotTarget can't place anyone in an empty layout, so the soldiers keep their present
    // targets.
    if (slots.empty()) return;
    mShownForm = formId;
    // Melee soldiers first, then ranged ones, each in list order.
    std::vector<PreviewSoldier*> order;
    for (const auto want : {ePreviewAtkType::TROOP_ATK_SHORT, ePreviewAtkType::TROOP_ATK_RANGE}) {
        for (const auto& soldier : mListTroop) {
            auto* march = soldier->GetComponent<PreviewSoldier>();
            if (march && march->mAtkType == want) order.push_back(march);
        }
    }
    for (int k = 0; k < static_cast<int>(order.size()); ++k) {
        const platform::Vector3 target = SlotTarget(slots, k);
        order[static_cast<std::size_t>(k)]->CommandDefend(target.x, target.y, target.z, k, formId);
    }
}
