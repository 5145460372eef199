// The live commander of the commander screen.
#include "progression/Commander3D.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "progression/ScreenSupport.h"

namespace {

// Keeps the running commander in a function-local Ref that Awake claims and Instance reads, so
// that screens can reach it and switch its models with ShowChar.
platform::Ref<Commander3D>& CurrentCommander3D() {
    static platform::Ref<Commander3D> current;
    return current;
}

}  // namespace

void Commander3D::Describe(platform::FieldSet<Commander3D>& f) {
    f.Field("mSwordMan", &Commander3D::mSwordMan)
        .Field("mMage", &Commander3D::mMage)
        .Field("mArcher", &Commander3D::mArcher);
}

Commander3D* Commander3D::Instance() {
    return CurrentCommander3D().Get();
}

void Commander3D::Awake() {
    mIsDuplicate = !ClaimSceneInstance(CurrentCommander3D(), *this);
}

// All three models are set on each call, so the previous one is hidden without being remembered;
// -1 hides them all.
void Commander3D::ShowChar(int id) {
    platform::SetShown(mSwordMan, id == 0);
    platform::SetShown(mMage, id == 1);
    platform::SetShown(mArcher, id == 2);
}
