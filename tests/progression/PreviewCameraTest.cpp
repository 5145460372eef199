// The main camera lent to the live previews: one preview at a time takes it, and it goes back to the pose
// it had however many previews wake and leave together (a reloaded menu scene's copies do).
#include <gtest/gtest.h>

#include "ProgressionFixture.h"
#include "platform/physics/Camera.h"
#include "progression/PreviewCamera.h"

namespace progressiontest {
namespace {

using platform::GameObject;
using platform::Vector3;

// Places a tagged camera at a known pose, gives each preview a child object as its standpoint, and
// compares the camera's position with those poses as previews appear, hide or are destroyed.
// MakeCamera and MakePreview come before world.Step, since the camera is expected at a standpoint
// only after a step. The world owns the objects, and the helpers hand back references to them.
class PreviewCameraTest : public ProgressionTest {
  protected:
    GameObject& MakePreview(const char* name, Vector3 point) {
        GameObject& root = world.CreateObject(name);
        GameObject& standpoint = world.CreateObject("CameraPoint", &root);
        standpoint.GetTransform().SetPosition(point);
        root.AddComponent<PreviewCamera>().mCameraPoint.Reset(&standpoint);
        return root;
    }
    platform::Camera& MakeCamera() {
        GameObject& object = world.CreateObject("Main Camera");
        object.SetTag("MainCamera");
        object.GetTransform().SetPosition({0.0f, 7.0f, -10.0f});
        return object.AddComponent<platform::Camera>();
    }
};

TEST_F(PreviewCameraTest, TheCameraGoesBackWhereItWasWhenThePreviewsLeave) {
    platform::Camera& camera = MakeCamera();
    GameObject& troop = MakePreview("TroopDetail3D", {0.0f, 1.0f, -6.0f});
    GameObject& form = MakePreview("Form3d", {0.0f, 15.0f, -16.0f});
    world.Step();
    const Vector3 lent = camera.GetTransform().Position();
    // Either preview may win the camera; the test only requires that the pose is one of the two
    // standpoints.
    EXPECT_TRUE(lent == Vector3(0.0f, 1.0f, -6.0f) || lent == Vector3(0.0f, 15.0f, -16.0f));
    world.Destroy(troop);
    // Both previews go before the next step. Had one saved the other's standpoint as the original
    // pose, the camera would end at height 1 or 15 instead of 7.
    world.Destroy(form);
    world.Step();
    world.Step();
    EXPECT_EQ(camera.GetTransform().Position(), Vector3(0.0f, 7.0f, -10.0f));
    EXPECT_FLOAT_EQ(camera.mFieldOfView, 60.0f);
}

TEST_F(PreviewCameraTest, AShownPreviewTakesTheCameraAndGivesItBackWhenHidden) {
    platform::Camera& camera = MakeCamera();
    GameObject& troop = MakePreview("TroopDetail3D", {0.0f, 1.0f, -6.0f});
    troop.SetActive(false);
    world.Step();
    EXPECT_EQ(camera.GetTransform().Position(), Vector3(0.0f, 7.0f, -10.0f));
    troop.SetActive(true);
    world.Step();
    EXPECT_EQ(camera.GetTransform().Position(), Vector3(0.0f, 1.0f, -6.0f));
    EXPECT_TRUE(troop.GetComponent<PreviewCamera>()->IsHolding());
    troop.SetActive(false);
    // No step comes between hiding and this check, so the camera must be back by the time
    // SetActive returns.
    EXPECT_EQ(camera.GetTransform().Position(), Vector3(0.0f, 7.0f, -10.0f));
}

}  // namespace
}  // namespace progressiontest
