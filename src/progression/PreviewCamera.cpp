// The main camera lent to a live preview.
#include "progression/PreviewCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/core/World.h"
#include "platform/physics/Camera.h"

void PreviewCamera::Describe(platform::FieldSet<PreviewCamera>& f) {
    f.Field("mCameraPoint", &PreviewCamera::mCameraPoint).Field("mFieldOfView", &PreviewCamera::mFieldOfView);
}

namespace {

/// The preview that holds the camera: one at a time, so each one gives back the pose it found.
platform::Ref<PreviewCamera>& Holder() {
    static platform::Ref<PreviewCamera> holder;
    return holder;
}

}  // namespace

// Tries again each frame until a point and a camera exist and no other preview holds the camera.
// Once lent, it returns at once, so the camera does not follow a point that moves later.
void PreviewCamera::LateUpdate() {
    if (mCamera) return;
    if (Holder() && Holder().Get() != this) return;
    platform::GameObject* point = mCameraPoint.Get();
    if (!point) point = platform::FindChild(&GetGameObject(), "CameraPoint");
    platform::Camera* camera = platform::Camera::Main(GetWorld());
    if (!point || !camera) return;
    platform::Transform& t = camera->GetTransform();
    // Saved before the move, or OnDisable would put the camera back at the preview's own point.
    mSavedPosition = t.Position();
    mSavedRotation = t.Rotation();
    mSavedFieldOfView = camera->mFieldOfView;
    t.SetPosition(point->GetTransform().Position());
    t.SetRotation(point->GetTransform().Rotation());
    camera->mFieldOfView = mFieldOfView;
    mCamera.Reset(camera);
    Holder().Reset(this);
}

void PreviewCamera::OnDisable() {
    // Released even if the camera is gone, so that another preview can take its turn. Clearing
    // mCamera as well lets this preview borrow again when it is next shown.
    if (Holder().Get() == this) Holder().Reset(nullptr);
    platform::Camera* camera = mCamera.Get();
    mCamera.Reset(nullptr);
    if (!camera) return;
    platform::Transform& t = camera->GetTransform();
    t.SetPosition(mSavedPosition);
    t.SetRotation(mSavedRotation);
    camera->mFieldOfView = mSavedFieldOfView;
}
