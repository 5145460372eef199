// Layer names and masks, and physics components and masks set by documents.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/core/Document.h"
#include "platform/physics/Camera.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RegisterPhysics.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::GameObject;
using platform::LayerMask;

/// A weapon-like component with a mask field, as area hits declare them.
class AreaHit : public platform::Component {
  public:
    LayerMask mEnemyLayer;
    // Ties the name used in documents to the member; reading and writing the mask both go through
    // this entry.
    static void Describe(platform::FieldSet<AreaHit>& f) { f.Field("mEnemyLayer", &AreaHit::mEnemyLayer); }
};

class LayersTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        platform::RegisterPhysicsComponents(platform::ComponentRegistry::Global());
        // Documents refer to the component by this registered name and not by the name of the
        // class.
        platform::ComponentRegistry::Global().Register<AreaHit>("TestAreaHit");
    }
    /// The world's own layer names; documents and masks read them through its physics.
    void SetUp() override {
        platform::LayerTable& layers = world.System<platform::PhysicsSystem>().Layers();
        layers.SetName(8, "Ally");
        layers.SetName(9, "Foe");
        layers.SetName(10, "AllyWall");
        layers.SetName(11, "FoeWall");
        layers.SetName(12, "Floor");
    }
    // Returns null when the document is refused, with the reason in error. Text that isn't valid
    // JSON throws from parse instead, so it never gets as far as that.
    GameObject* Build(const char* text, std::string* error) {
        return platform::document::Instantiate(world, nlohmann::json::parse(text), nullptr, error);
    }

    testsupport::HeadlessWorld mHeadless;
    // Refers into mHeadless, which has to be declared first.
    platform::World& world = mHeadless.world();
};

TEST_F(LayersTest, MasksByNumberAndByName) {
    // Each layer is one bit: 1 << 8 is 0x100 and 1 << 9 is 0x200, together 0x300.
    EXPECT_EQ(LayerMask::Of({8, 9}).mBits, 0x300u);
    EXPECT_EQ(LayerMask::Of({-1, 32, 40}), LayerMask::None());  // out of range is left out
    // Unknown names are left out here without an error, while a mask in a document is refused for
    // them.
    EXPECT_EQ(LayerMask::GetMask({"Ally", "Foe", "NoSuchLayer"}), LayerMask::Of({8, 9}));
    EXPECT_EQ(LayerMask::NameToLayer("FoeWall"), 11);
    EXPECT_EQ(LayerMask::NameToLayer("nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(12), "Floor");
    // A mask holds 32 bits for layers 0 to 31, so even the full mask must deny layer 32 and not
    // shift past its width.
    EXPECT_FALSE(LayerMask::Everything().Contains(32));

    // A world may rename its layers; names then resolve through its table.
    world.System<platform::PhysicsSystem>().Layers().SetName(20, "Bridge");
    // The lookup is static and takes no world, yet it sees a name that was set in this world's
    // table a moment ago.
    EXPECT_EQ(LayerMask::NameToLayer("Bridge"), 20);
}

TEST_F(LayersTest, DocumentsSetCollidersCamerasAndMasks) {
    std::string error;
    GameObject* root = Build(R"({
        "name": "Orc", "layer": 9, "position": [3, 0, 4],
        "components": [{"type": "SphereCollider", "mRadius": 1.5, "mIsTrigger": true, "mCenter": [0, 1, 0]},
                       {"type": "TestAreaHit", "mEnemyLayer": ["Ally", 10]}],
        "children": [{"name": "Shield", "components": [{"type": "BoxCollider", "mSize": [2, 1, 0.5]}]},
                     {"name": "Eye", "components": [{"type": "Camera", "mFieldOfView": 40, "mNearClipPlane": 1}]}]
    })",
                             &error);
    ASSERT_NE(root, nullptr) << error;
    const auto* sphere = root->GetComponent<platform::SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_FLOAT_EQ(sphere->mRadius, 1.5f);
    EXPECT_TRUE(sphere->mIsTrigger);
    EXPECT_EQ(sphere->mCenter, platform::Vector3(0, 1, 0));
    // One list may mix names and layer numbers: "Ally" is layer 8, and 10 stands for itself.
    EXPECT_EQ(root->GetComponent<AreaHit>()->mEnemyLayer, LayerMask::Of({8, 10}));
    const auto* box =
        root->GetTransform().Find("Shield")->GetGameObject().GetComponent<platform::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->mSize, platform::Vector3(2, 1, 0.5f));
    const auto* cam = root->GetTransform().Find("Eye")->GetGameObject().GetComponent<platform::Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->mFieldOfView, 40.0f);
    // Neither tagged nor named as the main camera, "Eye" is chosen because it is the only one in
    // the world.
    EXPECT_EQ(platform::Camera::Main(world), cam);

    // The object's position (3, 0, 4) plus the collider's centre (0, 1, 0) gives (3, 1, 4), the
    // middle of the sphere. It is found although it is a trigger. The Shield's box ends at height
    // 0.5, below the query's lowest point at 0.9, so one result is expected.
    const auto found =
        world.System<platform::PhysicsSystem>().OverlapSphere({3, 1, 4}, 0.1f, LayerMask::Of({9}));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], sphere);

    const nlohmann::json written = platform::document::Serialize(*root);
    // The mask is written as a plain number, 0x100 + 0x400 = 1280, whatever mix of names and
    // numbers it was read from. Index 1 relies on components keeping the order of the document.
    EXPECT_EQ(written["components"][1]["mEnemyLayer"], LayerMask::Of({8, 10}).mBits);
}

TEST_F(LayersTest, MaskFieldsReadNumbersNamesAndRefuseUnknownNames) {
    struct Case {
        // A bare number is the mask's bits, so 512 is layer 9 and -1 is every layer, but a number
        // inside a list is a layer, so 33 is out of range. 4294967296 is 2 to the 32nd, one more
        // than 32 bits can hold.
        const char* value;
        bool ok;
        // Looked at only when the document is accepted; the refused cases leave it at its default.
        LayerMask expected;
    };
    const Case cases[] = {
        {"512", true, LayerMask::Of({9})},
        {"-1", true, LayerMask::Everything()},
        {"\"FoeWall\"", true, LayerMask::Of({11})},
        {"[]", true, LayerMask::None()},
        {"[\"Ally\", \"Nowhere\"]", false, {}},
        {"[33]", false, {}},
        {"4294967296", false, {}},
        {"true", false, {}},
    };
    for (const Case& c : cases) {
        // The value is pasted into the JSON as it stands, so the cases that are strings carry
        // their own quotes.
        const std::string text =
            std::string(R"({"name": "W", "components": [{"type": "TestAreaHit", "mEnemyLayer": )") + c.value +
            "}]}";
        std::string error;
        GameObject* o = Build(text.c_str(), &error);
        // A mask that can't be read refuses the whole object; it is not created with an empty
        // mask.
        ASSERT_EQ(o != nullptr, c.ok) << c.value << ": " << error;
        if (o) {
            EXPECT_EQ(o->GetComponent<AreaHit>()->mEnemyLayer, c.expected) << c.value;
        }
    }
}

TEST(LayerSetup, ANewTableNamesOnlyTheEngineLayersAndANewWorldStartsFromTheRegisteredOnes) {
    const platform::LayerTable engine;
    EXPECT_EQ(engine.NameToLayer("Default"), 0);
    EXPECT_EQ(engine.NameToLayer("UI"), 5);
    // Layers from 6 upwards belong to the game, and a fresh table must leave them without names.
    for (int layer = 6; layer < platform::LAYER_COUNT; ++layer)
        EXPECT_EQ(engine.LayerToName(layer), "") << layer;

    platform::LayerSetup& setup = platform::LayerSetup::Global();
    // The setup is shared by the whole process, so a full copy is kept and put back at the end.
    // The checks in between are EXPECT, because a failing ASSERT would return early and leave the
    // changes to later tests.
    const platform::LayerSetup saved = setup;
    setup.names.SetName(20, "Bridge");
    setup.collisions.SetCollision(20, 21, false);
    {
        // Created after the setup was changed, because a world takes its starting names and
        // collisions from there.
        testsupport::HeadlessWorld headless;
        EXPECT_EQ(LayerMask::NameToLayer("Bridge"), 20)
            << "read from the registered names before any physics";
        auto& physics = headless.world().System<platform::PhysicsSystem>();
        EXPECT_EQ(physics.Layers().NameToLayer("Bridge"), 20);
        EXPECT_FALSE(physics.LayersCollide(20, 21));
        // Switching off the pair 20 and 21 must not touch other pairs of layer 20, such as 20 with
        // itself.
        EXPECT_TRUE(physics.LayersCollide(20, 20));
        // A world's own changes stay its own.
        physics.Layers().SetName(21, "Ford");
        physics.SetLayerCollision(20, 20, false);
    }
    // Checked once the world is gone: neither its new name nor its switched-off pair may have
    // reached the shared setup.
    EXPECT_EQ(setup.names.NameToLayer("Ford"), -1);
    EXPECT_TRUE(setup.collisions.Collide(20, 20));
    setup = saved;
}

}  // namespace
