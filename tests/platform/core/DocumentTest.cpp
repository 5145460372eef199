// Scene and template documents: fields, references, template overrides, bad documents, scene loads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Document.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/io/Resources.h"
#include "support/HeadlessWorld.h"
#include "support/LogGuard.h"

namespace {

using platform::Component;
using platform::GameObject;
using platform::Ref;

// A component with one member for each kind of field the documents here set. Describe ties each
// JSON key to its member. The two members that Awake fills are left out of Describe, so a document
// cannot set them and they show only what Awake saw; -1 in mSeenLimitInAwake means Awake has not
// run.
class Spawner : public Component {
  public:
    int mLimit = 0;
    float mSpeedSpawn = 3.0f;
    std::string mSound;
    bool mAuto = false;
    platform::Vector3 mOffset;
    platform::Color mTint;
    std::vector<int> mIds;
    Ref<GameObject> mTarget;
    std::vector<Ref<GameObject>> mSlots;
    float mSeenLimitInAwake = -1;

    static void Describe(platform::FieldSet<Spawner>& f) {
        f.Field("mLimit", &Spawner::mLimit)
            .Field("mSpeedSpawn", &Spawner::mSpeedSpawn)
            .Field("mSound", &Spawner::mSound)
            .Field("mAuto", &Spawner::mAuto)
            .Field("mOffset", &Spawner::mOffset)
            .Field("mTint", &Spawner::mTint)
            .Field("mIds", &Spawner::mIds)
            .Field("mTarget", &Spawner::mTarget)
            .Field("mSlots", &Spawner::mSlots);
    }
    void Awake() override {
        mSeenLimitInAwake = static_cast<float>(mLimit);
        // Every reference already points at its object when Awake runs.
        mTargetKnownInAwake = static_cast<bool>(mTarget);
    }
    bool mTargetKnownInAwake = false;
};

// Holds a reference to a component, not to an object. The document still gives an object path, and
// the reference ends up at the Spawner on that object.
class Marker : public Component {
  public:
    Ref<Spawner> mSpawner;
    static void Describe(platform::FieldSet<Marker>& f) { f.Field("mSpawner", &Marker::mSpawner); }
};

class DocumentTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // These strings are the "type" values the documents below use, so they must be registered
        // before the first document is built. The registry is global, so once for the suite is
        // enough.
        platform::ComponentRegistry::Global().Register<Spawner>("TestSpawner");
        platform::ComponentRegistry::Global().Register<Marker>("TestMarker");
    }
    // Process id and test name make the folder unique, so test processes running side by side do
    // not share files. The template cache outlives a single test and must be cleared: Towers/Deep,
    // for one, is written with different text by two tests.
    void SetUp() override {
        mOldRoot = platform::Resources::Root();
        mRoot = std::filesystem::temp_directory_path() /
                ("ironvale-doc-" + std::to_string(::getpid()) + "-" +
                 std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::create_directories(mRoot / "Towers");
        std::filesystem::create_directories(mRoot / "Scenes");
        platform::Resources::SetRoot(mRoot);
        platform::document::ClearTemplateCache();
    }
    // The old root is put back before the folder is deleted, so Resources is not left pointing at
    // a folder that is gone.
    void TearDown() override {
        platform::document::ClearTemplateCache();
        platform::Resources::SetRoot(mOldRoot);
        std::filesystem::remove_all(mRoot);
    }
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // next line loads it. A stream creates no folders: paths must stay under the Towers and Scenes
    // folders that SetUp makes.
    void Write(const std::string& path, const std::string& text) { std::ofstream(mRoot / path) << text; }

    std::filesystem::path mRoot;
    std::filesystem::path mOldRoot;
    testsupport::HeadlessWorld mHeadless;
    // Members are initialised in the order they are declared, so this reference must stay below
    // mHeadless.
    platform::World& world = mHeadless.world();
};

TEST_F(DocumentTest, AppliesEveryFieldKindAndResolvesReferencesBeforeAwake) {
    // Reference paths start at the root of the document, not at the object that holds the field.
    // The "." on Badge therefore means Portal, and the marker gets Portal's Spawner although Badge
    // has none.
    const auto doc = nlohmann::json::parse(R"({
        "name": "Portal", "tag": "VIRUS_TAG", "layer": 9, "position": [1, 2, 3], "scale": [2, 2, 2],
        "components": [{"type": "TestSpawner", "mLimit": 100, "mSpeedSpawn": 2.5, "mSound": "spawn",
                        "mAuto": true, "mOffset": {"x": 0, "y": 1, "z": 0}, "mTint": "#2F6FD6",
                        "mIds": [100, 101], "mTarget": "Slots/Spw_2", "mSlots": ["Slots/Spw_1", "Slots/Spw_2"]}],
        "children": [{"name": "Slots", "children": [{"name": "Spw_1"}, {"name": "Spw_2", "active": false}]},
                     {"name": "Badge", "components": [{"type": "TestMarker", "mSpawner": "."}]}]
    })");
    std::string error;
    GameObject* root = platform::document::Instantiate(world, doc, nullptr, &error);
    ASSERT_NE(root, nullptr) << error;
    auto* s = root->GetComponent<Spawner>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(root->Tag(), "VIRUS_TAG");
    EXPECT_EQ(root->Layer(), 9);
    EXPECT_EQ(root->GetTransform().Position(), platform::Vector3(1, 2, 3));
    EXPECT_EQ(s->mLimit, 100);
    EXPECT_FLOAT_EQ(s->mSpeedSpawn, 2.5f);
    EXPECT_EQ(s->mSound, "spawn");
    EXPECT_TRUE(s->mAuto);
    EXPECT_EQ(s->mOffset, platform::Vector3(0, 1, 0));
    // The red byte 0x2F is 47, and 47 / 255 is about 0.184.
    EXPECT_NEAR(s->mTint.r, 0x2F / 255.0f, 1e-6f);
    EXPECT_EQ(s->mIds, (std::vector<int>{100, 101}));
    // Awake copied mLimit, so 100 here shows that fields are set before Awake runs; with the order
    // reversed it would be the default 0.
    EXPECT_EQ(s->mSeenLimitInAwake, 100.0f);
    EXPECT_TRUE(s->mTargetKnownInAwake);
    ASSERT_EQ(s->mSlots.size(), 2u);
    // Both were given as "Slots/Spw_2", once in a list and once alone, and must reach the same
    // object. That object is inactive, so the path search must not skip inactive ones.
    EXPECT_EQ(s->mSlots[1].Get(), s->mTarget.Get());
    EXPECT_FALSE(s->mTarget->ActiveSelf());
    EXPECT_EQ(root->GetTransform().Find("Badge")->GetGameObject().GetComponent<Marker>()->mSpawner.Get(), s);
}

TEST_F(DocumentTest, BadDocumentsAreRefusedWithAReasonAndLeaveNothingBehind) {
    // The reason is only a part of the expected message, so the wording around it may change.
    struct Case {
        const char* doc;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"name": "X", "components": [{"type": "NoSuchType"}]})", "unknown component type"},
        {R"({"name": "X", "components": [{"type": "TestSpawner", "mLimit": "many"}]})",
         "mLimit has the wrong type"},
        {R"({"name": "X", "components": [{"type": "TestSpawner", "mNope": 1}]})", "has no field"},
        {R"({"name": "X", "components": [{"type": "TestSpawner", "mTarget": "Missing"}]})",
         "names no object"},
        {R"({"name": "X", "children": [{"name": "Y", "template": "Towers/Missing"}]})", "not found"},
        {R"({"name": 5})", "\"name\" must be a string"},
        {R"({"name": "X", "position": [1, 2]})", "bad \"position\""},
    };
    for (const Case& c : cases) {
        std::string error;
        // Counted anew for each case, so an object left behind is blamed on the document that left
        // it. The later check must find the same count even when the refused part sits in a child.
        const std::size_t before = world.ObjectCount();
        EXPECT_EQ(platform::document::Instantiate(world, nlohmann::json::parse(c.doc), nullptr, &error),
                  nullptr)
            << c.doc;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.doc << " gave: " << error;
        EXPECT_EQ(world.ObjectCount(), before) << c.doc;
    }
}

TEST_F(DocumentTest, TemplatesAreCopiedByPathWithOverrides) {
    Write("Towers/EnemySpawner.json", R"({"name": "EnemySpawner", "tag": "VIRUS_TAG",
        "components": [{"type": "TestSpawner", "mLimit": 10, "mSpeedSpawn": 4}],
        "children": [{"name": "Ring"}]})");
    // The template gives no position, so the one passed here is what the copy must have.
    GameObject* a = platform::Resources::Instantiate("Towers/EnemySpawner", platform::Vector3(0, 0, 100),
                                                     platform::Quaternion::Identity());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetTransform().Position(), platform::Vector3(0, 0, 100));
    EXPECT_EQ(a->GetComponent<Spawner>()->mLimit, 10);

    // A component entry whose type the template already has changes that component. mLimit goes
    // from 10 to 20, while mSpeedSpawn, not named here, stays at the template's 4.
    const auto doc = nlohmann::json::parse(R"({"template": "Towers/EnemySpawner", "name": "Spw_3",
        "components": [{"type": "TestSpawner", "mLimit": 20}]})");
    std::string error;
    GameObject* b = platform::document::Instantiate(world, doc, a, &error);
    ASSERT_NE(b, nullptr) << error;
    EXPECT_EQ(b->Name(), "Spw_3");
    EXPECT_EQ(b->GetComponents<Spawner>().size(), 1u) << "an override sets fields, it adds no second copy";
    EXPECT_EQ(b->GetComponent<Spawner>()->mLimit, 20);
    EXPECT_FLOAT_EQ(b->GetComponent<Spawner>()->mSpeedSpawn, 4.0f);
    EXPECT_EQ(b->GetTransform().Parent(), &a->GetTransform());

    testsupport::ExpectLogErrors expected;
    // A missing template gives nullptr and exactly one logged error, not an exception.
    EXPECT_EQ(platform::Resources::Instantiate("Towers/Nothing"), nullptr);
    EXPECT_EQ(expected.Count(), 1);
}

TEST_F(DocumentTest, ReferencesInsideATemplateCopyStartAtThatCopy) {
    // BoostVFX exists only below the copied Portal, so the path can resolve only if it starts at
    // the copy's own root. Started at the scene, it would name nothing and the load would fail.
    Write("Towers/Portal.json", R"({"name": "Portal",
        "components": [{"type": "TestSpawner", "mTarget": "BoostVFX"}],
        "children": [{"name": "BoostVFX"}]})");
    // The copy is renamed from Portal to Spw_1, and Watcher finds it under the new name. Watcher's
    // path belongs to the scene, so it starts among the scene's root objects, unlike the path
    // inside the template.
    Write("Scenes/Field.json", R"({"objects": [
        {"name": "SpawnerPosSetup", "children": [{"name": "Spw_1", "template": "Towers/Portal"}]},
        {"name": "Watcher", "components": [{"type": "TestMarker", "mSpawner": "SpawnerPosSetup/Spw_1"}]}]})");
    std::string error;
    ASSERT_TRUE(world.Scenes().LoadSceneNow("Field", &error)) << error;
    GameObject* portal = world.Find("SpawnerPosSetup/Spw_1");
    ASSERT_NE(portal, nullptr);
    EXPECT_EQ(portal->GetComponent<Spawner>()->mTarget.Get(), world.Find("SpawnerPosSetup/Spw_1/BoostVFX"));
    EXPECT_EQ(world.Find("Watcher")->GetComponent<Marker>()->mSpawner.Get(), portal->GetComponent<Spawner>());
}

TEST_F(DocumentTest, ClonesPointInsideTheCopyAndKeepOutsideReferences) {
    GameObject& outside = world.CreateObject("World");
    GameObject& original = world.CreateObject("Unit");
    GameObject& weapon = world.CreateObject("Weapon", &original);
    auto& s = original.AddComponent<Spawner>();
    s.mLimit = 7;
    // The two references differ on purpose: mTarget points to a child of the object being copied,
    // mSlots to an object outside it.
    s.mTarget.Reset(&weapon);
    s.mSlots = {Ref<GameObject>(&outside)};
    const auto doc = platform::document::Serialize(original);
    std::string error;
    GameObject* copy = platform::document::Instantiate(world, doc, nullptr, &error);
    ASSERT_NE(copy, nullptr) << error;
    auto* cs = copy->GetComponent<Spawner>();
    EXPECT_EQ(cs->mLimit, 7);
    // The reference must move to the copy's own Weapon; one still aimed at the original's child
    // would tie the two units together.
    EXPECT_EQ(cs->mTarget.Get(), &copy->GetTransform().Find("Weapon")->GetGameObject());
    EXPECT_EQ(cs->mSlots[0].Get(), &outside);
}

TEST_F(DocumentTest, SceneLoadsReplaceAllButPersistentObjectsAndAnnounceThemselves) {
    // GamePlay comes before the Portal it refers to, so references can be resolved only after all
    // of the scene's objects exist.
    Write("Scenes/Battle.json", R"({"objects": [
        {"name": "GamePlay", "components": [{"type": "TestMarker", "mSpawner": "Portal"}]},
        {"name": "Portal", "components": [{"type": "TestSpawner", "mLimit": 3}]}]})");
    GameObject& kept = world.CreateObject("GameMng");
    world.DontDestroyOnLoad(kept);
    // A Ref turns false once its object is destroyed, so it can still be tested after the load,
    // when a plain pointer would dangle.
    Ref<GameObject> old(&world.CreateObject("OldMenu"));
    std::vector<std::string> loaded;
    world.Scenes().sceneLoaded.Subscribe(
        [&](const std::string& name, platform::LoadSceneMode) { loaded.push_back(name); });

    world.Scenes().LoadScene("Battle");
    EXPECT_TRUE(old) << "a load waits for the end of the frame";
    // One step ends the frame, and the waiting load is carried out within it.
    world.Step();
    EXPECT_FALSE(old);
    EXPECT_NE(world.Find("GameMng"), nullptr);
    ASSERT_NE(world.Find("GamePlay"), nullptr);
    EXPECT_EQ(world.Find("GamePlay")->GetComponent<Marker>()->mSpawner->mLimit, 3);
    // Comparing the whole list also checks that one load is announced only once.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Battle"}));
    EXPECT_EQ(world.Scenes().ActiveSceneName(), "Battle");
}

TEST_F(DocumentTest, BackgroundLoadsReportProgressAndWaitForActivation) {
    Write("Scenes/MainGame.json", R"({"objects": [{"name": "MainCanVas"}]})");
    auto op = world.Scenes().LoadSceneAsync("MainGame");
    // This has to be cleared before the first step, or the scene could become active as soon as it
    // is read.
    op->allowSceneActivation = false;
    // A load that is held back gets as far as 0.9; 1.0 is reached only after activation, as
    // checked at the end. The condition also ends the wait, with 5 seconds as the limit.
    ASSERT_TRUE(world.StepUntil([&] { return op->progress >= 0.9f; }, 5.0f));
    // Half a second more shows that the scene waits for the flag and does not start by itself
    // after a while.
    world.StepSeconds(0.5f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(world.Find("MainCanVas"), nullptr) << "held back";
    op->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_NE(world.Find("MainCanVas"), nullptr);
}

TEST_F(DocumentTest, ASceneLoadedAgainIsBuiltFromItsFileAsItReadsThen) {
    const std::string first = R"({"objects": [{"name": "First"}]})";
    const std::string second = R"({"objects": [{"name": "Second", "children": [{"name": "Inner"}]}]})";
    /// What the file reads before each load, and the objects the load must leave.
    struct Load {
        std::string text;
        std::vector<std::string> found;
        std::vector<std::string> missing;
    };
    // The order of the rows matters. The repeated first row covers an unchanged file, the third a
    // changed one, and the last two switch back and forth, so a result kept from an earlier load
    // must not be used once the text differs.
    const std::vector<Load> loads = {
        {first, {"First"}, {"Second"}},
        {first, {"First"}, {"Second"}},
        {second, {"Second", "Second/Inner"}, {"First"}},
        {first, {"First"}, {"Second", "Second/Inner"}},
        {second, {"Second/Inner"}, {"First"}},
    };
    for (std::size_t i = 0; i < loads.size(); ++i) {
        Write("Scenes/Field.json", loads[i].text);
        std::string error;
        ASSERT_TRUE(world.Scenes().LoadSceneNow("Field", &error)) << "load " << i << ": " << error;
        for (const std::string& name : loads[i].found)
            EXPECT_NE(world.Find(name), nullptr) << "load " << i << ": " << name;
        for (const std::string& name : loads[i].missing)
            EXPECT_EQ(world.Find(name), nullptr) << "load " << i << ": " << name;
        // Each text has a single root object, so a count of 1 shows the previous load's objects
        // are gone.
        EXPECT_EQ(world.Roots().size(), 1u) << "load " << i;
    }
    // A file broken after good loads is reported, whatever was read before.
    Write("Scenes/Field.json", R"({"objects": [)");
    testsupport::ExpectLogErrors expected;
    std::string error;
    // The text stops right after the list opens, so it cannot be parsed, and the good loads before
    // it must not hide that.
    EXPECT_FALSE(world.Scenes().LoadSceneNow("Field", &error));
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
}

TEST_F(DocumentTest, AMissingSceneIsReportedAndTheWorldIsLeftAsItWas) {
    world.CreateObject("Menu");
    testsupport::ExpectLogErrors expected;
    std::string error;
    EXPECT_FALSE(world.Scenes().LoadSceneNow("Nowhere", &error));
    EXPECT_NE(error.find("not found"), std::string::npos);
    // The load must discover that the file is missing before it clears the world, otherwise Menu
    // would be lost.
    EXPECT_NE(world.Find("Menu"), nullptr);
}

/// An object whose children nest `depth` deep below it.
std::string NestedText(int depth) {
    // The text is built with two plain loops, so even a depth of 100000 needs no recursion here.
    // NestedText(2) is an N holding an N holding Leaf: three objects. Each N adds two levels of
    // JSON nesting, one for the object and one for its list, and Leaf adds one more.
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += R"({"name": "Leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

TEST_F(DocumentTest, HostileTemplatesAreRefusedWithTheFileNamedAndNothingBuilt) {
    // Twelve small templates, each holding eight copies of the next: 8^12 objects if nothing stopped it.
    for (int level = 0; level < 12; ++level) {
        std::string copies;
        for (int i = 0; i < 8; ++i) {
            // Copy0 names Copy1, Copy1 names Copy2, and so on up to Copy12, written after the
            // loop, which ends the chain. The comma goes before each entry but the first.
            copies += std::string(i ? "," : "") + R"({"template": "Towers/Copy)" + std::to_string(level + 1) +
                      "\"}";
        }
        Write("Towers/Copy" + std::to_string(level) + ".json",
              R"({"name": "C", "children": [)" + copies + "]}");
    }
    Write("Towers/Copy12.json", R"({"name": "Leaf"})");
    // 100 levels make 201 levels of JSON, under the parser's limit of 256, so the limit of 96
    // nested objects is the one that stops it. VeryDeep goes past the parser's limit instead.
    Write("Towers/Deep.json", NestedText(100));
    Write("Towers/VeryDeep.json", NestedText(100000));
    // A template that contains itself would never finish, so only a limit on template nesting can
    // end it.
    Write("Towers/Self.json", R"({"name": "S", "children": [{"template": "Towers/Self"}]})");
    std::string deepChain;
    // Each link holds a single child, about 40 objects in all. That is few objects, so the limit
    // met here is the one on templates inside templates.
    for (int level = 0; level < 40; ++level) {
        Write(
            "Towers/Chain" + std::to_string(level) + ".json",
            R"({"name": "L", "children": [{"template": "Towers/Chain)" + std::to_string(level + 1) + "\"}]}");
    }
    Write("Towers/Chain40.json", R"({"name": "End"})");

    const struct {
        const char* path;
        const char* reason;
    } cases[] = {
        {"Towers/Copy0", "objects in one load"},        {"Towers/Deep", "objects nest deeper than 96"},
        {"Towers/VeryDeep", "nesting deeper than 256"}, {"Towers/Self", "templates nest too deep"},
        {"Towers/Chain0", "templates nest too deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::size_t before = world.ObjectCount();
        // Declared inside the loop so that each case counts its own errors and must log exactly
        // one.
        testsupport::ExpectLogErrors errors;
        EXPECT_EQ(platform::Resources::Instantiate(c.path), nullptr);
        EXPECT_EQ(errors.Count(), 1);
        ASSERT_FALSE(testsupport::LoggedLines().empty());
        const std::string& line = testsupport::LoggedLines().back();
        // Searching backwards from position 0 can match only at the start, so the line must begin
        // with the template's path.
        EXPECT_EQ(line.rfind(c.path, 0), 0u) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_EQ(world.ObjectCount(), before);
    }
}

TEST_F(DocumentTest, ADeeplyNestedSceneIsRefusedAndNamesItsFile) {
    // 200 levels give more than 400 levels of JSON, beyond the limit of 256. The error must name
    // the scene so that the file can be found.
    Write("Scenes/Tower.json", R"({"objects": [)" + NestedText(200) + "]}");
    world.CreateObject("Menu");
    testsupport::ExpectLogErrors expected;
    std::string error;
    EXPECT_FALSE(world.Scenes().LoadSceneNow("Tower", &error));
    EXPECT_NE(error.find("scene \"Tower\""), std::string::npos) << error;
    EXPECT_NE(error.find("deeper than"), std::string::npos) << error;
}

TEST_F(DocumentTest, NestingWithinTheLimitsStillBuilds) {
    // 90 levels stay below both limits: 91 objects deep against 96, and 181 levels of JSON against
    // 256.
    Write("Towers/Deep.json", NestedText(90));
    GameObject* root = platform::Resources::Instantiate("Towers/Deep");
    ASSERT_NE(root, nullptr);
    const platform::Transform* t = &root->GetTransform();
    int depth = 0;
    // Each N has one child, so following the first child walks the whole chain. Leaf has none and
    // ends the loop; 90 steps mean 91 objects.
    while (!t->Children().empty()) {
        t = &t->Children().front()->GetTransform();
        ++depth;
    }
    EXPECT_EQ(depth, 90);
}

}  // namespace
