// The live troop of the troop detail screen.
#include "progression/TroopDetail3DCtrl.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "progression/ProgressionRules.h"
#include "progression/ScreenSupport.h"

namespace {

// Keeps a single troop figure on view behind the troop detail screen. Awake claims the shared
// reference held here and Instance hands it out. ShowChar picks the visible model by id, Update
// turns that model and makes it strike, and both find it through ModelOf. The link between them is
// mCurentId: HideChar sets it to -1, for which ModelOf gives null, so Update then has nothing to
// animate.
platform::Ref<TroopDetail3DCtrl>& CurrentTroopDetail3D() {
    static platform::Ref<TroopDetail3DCtrl> current;
    return current;
}

}  // namespace

void TroopDetail3DCtrl::Describe(platform::FieldSet<TroopDetail3DCtrl>& f) {
    f.Field("mSpearMan", &TroopDetail3DCtrl::mSpearMan)
        .Field("mArcher", &TroopDetail3DCtrl::mArcher)
        .Field("mSwordMan", &TroopDetail3DCtrl::mSwordMan)
        .Field("mHoresMan", &TroopDetail3DCtrl::mHoresMan)
        .Field("mMage", &TroopDetail3DCtrl::mMage)
        .Field("mWarrior", &TroopDetail3DCtrl::mWarrior)
        .Field("mSamKnight", &TroopDetail3DCtrl::mSamKnight)
        .Field("mGolum", &TroopDetail3DCtrl::mGolum)
        .Field("mWarMachine", &TroopDetail3DCtrl::mWarMachine)
        .Field("mDragon", &TroopDetail3DCtrl::mDragon)
        .Field("mUpgradeVFX", &TroopDetail3DCtrl::mUpgradeVFX);
}

TroopDetail3DCtrl* TroopDetail3DCtrl::Instance() {
    return CurrentTroopDetail3D().Get();
}

void TroopDetail3DCtrl::Awake() {
    mIsDuplicate = !ClaimSceneInstance(CurrentTroopDetail3D(), *this);
}

platform::GameObject* TroopDetail3DCtrl::ModelOf(int id) const {
    switch (id) {
        case 0:
            return mSpearMan.Get();
        case 1:
            return mArcher.Get();
        case 2:
            return mSwordMan.Get();
        case 3:
            return mHoresMan.Get();
        case 4:
            return mMage.Get();
        case 5:
            return mWarrior.Get();
        case 6:
            return mSamKnight.Get();
        case 7:
            return mGolum.Get();
        case 50:
            return mWarMachine.Get();
        case 51:
            return mDragon.Get();
        default:
            return nullptr;
    }
}

void TroopDetail3DCtrl::ShowChar(int id) {
    if (id == mCurentId) return;
    // Hides the whole set rather than just the previous model, so a figure the scene starts with
    // active does not stay beside the new one.
    for (int troop : progression::TROOP_SCREEN_ORDER) platform::SetShown(ModelOf(troop), false);
    mCurentId = id;
    platform::SetShown(ModelOf(id), true);
    mSinceStrike = 0.0f;
}

void TroopDetail3DCtrl::HideChar() {
    platform::SetShown(ModelOf(mCurentId), false);
    // Forgetting the id lets ShowChar accept the same troop again; otherwise its early return
    // would leave the model hidden.
    mCurentId = -1;
}

void TroopDetail3DCtrl::OnTroopUpgrade() {
    if (platform::ParticleEffect* effect = mUpgradeVFX.Get()) {
        effect->GetGameObject().SetActive(true);
        effect->Play();
    }
}

void TroopDetail3DCtrl::Update() {
    if (mIsDuplicate) return;
    platform::GameObject* model = ModelOf(mCurentId);
    // Leaving before the timer means hidden time does not count towards the next strike.
    if (!model || !model->ActiveInHierarchy()) return;
    const float dt = GetWorld().GetTime().DeltaTime();
    platform::Transform& t = model->GetTransform();
    platform::Vector3 euler = t.LocalEulerAngles();
    // At 40 degrees per second, a frame of 0.05 s turns the model by 2 degrees, whatever the frame
    // rate.
    euler.y += TURN_SPEED * dt;
    t.SetLocalEulerAngles(euler);
    mSinceStrike += dt;
    if (mSinceStrike < STRIKE_EVERY) return;
    mSinceStrike = 0.0f;
    if (auto* animator = model->GetComponent<platform::Animator>()) animator->SetTrigger(STRIKE_TRIGGER);
}
