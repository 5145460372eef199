// Keeps a world-space label turned toward the main camera after the frame's movement.
#include "battle/billboardCanvas.h"

#include "battle/BattleUnitSystem.h"
#include "platform/core/World.h"
#include "platform/physics/Camera.h"

void billboardCanvas::OnEnable() {
    if (mRegistered) return;
    GetWorld().System<BattleUnitSystem>().AddBillboard(*this);
    mRegistered = true;
}

void billboardCanvas::Start() {
    _mainCam = platform::Camera::Main(GetWorld());
}

void billboardCanvas::OnDisable() {
    if (!mRegistered) return;
    if (auto* system = GetWorld().FindSystem<BattleUnitSystem>()) system->RemoveBillboard(*this);
    mRegistered = false;
}

void billboardCanvas::FaceCamera(const platform::Vector3& cameraPosition) {
    platform::Transform& t = GetTransform();
    // The main camera found at start wins; the system's main camera stands in until there is one.
    const platform::Vector3 target = _mainCam ? _mainCam->GetTransform().Position() : cameraPosition;
    if ((target - t.Position()).SqrMagnitude() > 1e-10f) t.LookAt(target, platform::Vector3::Up());
}
