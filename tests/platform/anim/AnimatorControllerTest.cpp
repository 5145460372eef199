// Controller assets: loading and sharing by path, bad assets, hooks named in the asset, the example unit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/Animator.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/core/Document.h"
#include "platform/core/World.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/Resources.h"
#include "platform/io/TempFolder.h"
#include "support/HeadlessWorld.h"
#include "support/LogGuard.h"

namespace {

using platform::Animator;
using platform::AnimatorController;
using platform::AnimatorStateInfo;
using platform::GameObject;

/// Adds `mStep` to the float parameter `mParameter` each time its state is entered.
class CountingHook : public platform::StateHook {
  public:
    // The names listed here are the keys an asset may set on this hook. A key that is not listed
    // is reported as a missing field, as the "mColour" case of the folder check shows.
    static void Describe(platform::HookFieldSet<CountingHook>& f) {
        f.Field("mParameter", &CountingHook::mParameter).Field("mStep", &CountingHook::mStep);
    }
    // The new value is built from the current one, so the parameter ends up as the number of
    // entries times mStep. It must exist as a float in the controller, since writes to unknown
    // parameters are dropped.
    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        animator.SetFloat(mParameter, animator.GetFloat(mParameter) + mStep);
    }
    std::string mParameter;
    float mStep = 1.0f;
};

// Points the resource root at a temporary folder, so a path such as "Animators/Unit" resolves to a
// JSON file the test has just written. The root, the controller cache and the hook registry are
// shared by the whole process, which is why set-up and tear-down both touch them.
class AnimatorControllerTest : public testing::Test {
  protected:
    void SetUp() override {
        mOldRoot = platform::Resources::Root();
        platform::Resources::SetRoot(mAssets.Path());
        std::filesystem::create_directories(mAssets / "Animators");
        // Controllers are cached by path, so one left by an earlier test under the same path would
        // be used in place of the file written here.
        AnimatorController::ClearCache();
        // This runs once per test against the global registry, so registering the same name
        // repeatedly has to be accepted.
        platform::StateHookRegistry::Global().Register<CountingHook>("CountingHook");
    }
    void TearDown() override {
        // Controllers read from the temporary folder must not stay in the cache once the old root
        // is back.
        AnimatorController::ClearCache();
        platform::Resources::SetRoot(mOldRoot);
    }
    void WriteController(const std::string& name, const std::string& text) {
        // A name may contain a subfolder, such as "Units/A", so the parent of the final file is
        // created rather than just "Animators".
        std::filesystem::create_directories((mAssets / ("Animators/" + name)).parent_path());
        iotest::WriteFile(mAssets / ("Animators/" + name + ".json"), text);
    }
    // The controller is loaded inside SetController, so a bad asset logs its error during this
    // call and not in a later frame. Guards that count errors have to be created first.
    Animator& MakeAnimator(const std::string& path) {
        Animator& animator = world.CreateObject("Unit").AddComponent<Animator>();
        animator.SetController(path);
        return animator;
    }

    iotest::TempFolder mAssets;
    std::filesystem::path mOldRoot;
    testsupport::HeadlessWorld headless;
    // This reference is initialised from headless and therefore has to be declared after it.
    platform::World& world = headless.world();
};

TEST_F(AnimatorControllerTest, AControllerIsParsedOnceAndShared) {
    WriteController("Unit", R"({"states": [{"name": "Idle", "length": 1, "loop": true}]})");
    Animator& a = MakeAnimator("Animators/Unit");
    Animator& b = MakeAnimator("Animators/Unit");
    EXPECT_NE(a.Controller(), nullptr);
    // The pointers themselves are compared: both animators must hold the same object, not two
    // equal ones.
    EXPECT_EQ(a.Controller(), b.Controller());
    EXPECT_EQ(a.ControllerPath(), "Animators/Unit");
}

// The failure is remembered for the path as well. The second animator asks for the same bad
// controller and adds no second error line.
TEST_F(AnimatorControllerTest, ABadControllerLogsOneErrorAndLeavesItsAnimatorsEmpty) {
    struct Case {
        const char* name;
        const char* text;  // null: no such file
        const char* problem;
    };
    const Case cases[] = {
        {"Missing", nullptr, "no such resource"},
        {"BadJson", R"({"states": [)", "unexpected end of text"},
        {"UnknownState",
         R"({"states": [{"name": "Idle", "length": 1}], "transitions": [{"trigger": "Fly", "to": "Fly"}]})",
         "unknown state \"Fly\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("Animators/") + c.name;
        // The "Missing" case has no text, so no file is written and the loader meets a path
        // without a resource.
        if (c.text) WriteController(c.name, c.text);
        // The guard is made anew for each case, so the count below covers one path only.
        testsupport::ExpectLogErrors errors;
        Animator& a = MakeAnimator(path);
        Animator& b = MakeAnimator(path);
        // None of these calls may fail or log on an animator without a controller. The ten frames
        // then show that stepping it adds no further error lines either.
        a.SetTrigger("Run");
        a.SetFloat("AtkSpd", 2.0f);
        EXPECT_FALSE(a.Play("Idle"));
        headless.StepFrames(10);

        EXPECT_EQ(errors.Count(), 1) << "a hundred units on a bad controller give one line";
        EXPECT_TRUE(testsupport::Logged("\"" + path + "\"")) << "the line names the resource";
        EXPECT_TRUE(testsupport::Logged(c.problem));
        EXPECT_FALSE(a.HasController());
        EXPECT_EQ(b.CurrentStateName(), "");
        EXPECT_FLOAT_EQ(b.NormalizedTime(), 0.0f);
    }
}

TEST_F(AnimatorControllerTest, ParsingNamesWhatIsWrong) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Each text breaks one rule. In the "two different types" case, for example, "Run" is used as
    // a speed parameter, which makes it a float, and also as a trigger. In the event case the time
    // 1.5 lies past the end of the clip, since event times are fractions of its length.
    const Case cases[] = {
        {R"([])", "must be a JSON object"},
        {R"({"states": []})", "non-empty array \"states\""},
        {R"({"states": [{"name": "Idle", "length": 0}]})", "\"length\" above 0"},
        {R"({"states": [{"name": "Idle", "length": 1}, {"name": "Idle", "length": 1}]})", "declared twice"},
        {R"({"states": [{"name": "Idle", "lenght": 1}]})", "unknown key \"lenght\""},
        {R"({"states": [{"name": "Idle", "length": 1, "exit": "Gone"}]})", "unknown state \"Gone\""},
        {R"({"defaultState": "Gone", "states": [{"name": "Idle", "length": 1}]})", "unknown state \"Gone\""},
        {R"({"states": [{"name": "Idle", "length": 1}], "events": [{"state": "Idle", "time": 1.5, "name": "Hit"}]})",
         "normalized \"time\""},
        {R"({"states": [{"name": "Idle", "length": 1}], "transitions": [{"to": "Idle"}]})",
         "needs a \"trigger\" or a \"bool\""},
        {R"({"states": [{"name": "Run", "length": 1, "speedParameter": "Run"}],
             "transitions": [{"trigger": "Run", "to": "Run"}]})",
         "two different types"},
        {R"({"parameters": [{"name": "X", "type": "int"}], "states": [{"name": "Idle", "length": 1}]})",
         "unknown type \"int\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        // Parse reports failure through a null result and a filled error text. It does not log, so
        // no error guard is needed here.
        EXPECT_EQ(AnimatorController::Parse(c.text, "Test", &error), nullptr);
        // Only a fragment of the message is searched for, so the wording around it can change
        // without breaking the test.
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
}

TEST_F(AnimatorControllerTest, HooksNamedInTheAssetAreMadePerAnimatorWithTheirFields) {
    // "Count" occurs otherwise only as the value of a hook field, so the asset declares it under
    // "parameters". Triggers and speed parameters need no such entry, because their use in a
    // transition or state already creates them.
    WriteController("Hooked", R"({
      "parameters": [{"name": "Count", "type": "float"}],
      "states": [
        {"name": "Idle", "length": 1, "loop": true,
         "hooks": [{"type": "CountingHook", "mParameter": "Count", "mStep": 2}]},
        {"name": "Run", "length": 1, "loop": true}],
      "transitions": [{"trigger": "Run", "to": "Run"}, {"trigger": "Idle", "to": "Idle"}]})");
    Animator& a = MakeAnimator("Animators/Hooked");
    Animator& b = MakeAnimator("Animators/Hooked");

    // The default state is entered in the first step, not when the controller is set. This frame
    // takes both counts from 0 to 2.
    headless.StepFrames(1);
    a.SetTrigger("Run");
    headless.StepFrames(1);
    // Returning to Idle enters it a second time, so the first animator goes from 2 to 4. The
    // second one never left Idle and stays at 2.
    a.SetTrigger("Idle");
    headless.StepFrames(1);

    EXPECT_FLOAT_EQ(a.GetFloat("Count"), 4.0f) << "entered idle twice";
    EXPECT_FLOAT_EQ(b.GetFloat("Count"), 2.0f) << "each animator has its own hook";
}

// An unknown hook type does not reject the controller, unlike the faults in the parsing test. The
// hook is left out, and states and transitions keep working.
TEST_F(AnimatorControllerTest, AnUnknownHookTypeIsReportedOnceAndTheRestWorks) {
    WriteController("Unhooked", R"({
      "states": [{"name": "Idle", "length": 1, "loop": true, "hooks": [{"type": "NoSuchHook"}]},
                 {"name": "Run", "length": 1, "loop": true}],
      "transitions": [{"trigger": "Run", "to": "Run"}]})");
    testsupport::ExpectLogErrors errors;
    Animator& a = MakeAnimator("Animators/Unhooked");
    // The second animator is there to show that the error is given once for the controller and not
    // once for each animator using it.
    MakeAnimator("Animators/Unhooked");
    a.SetTrigger("Run");
    headless.StepFrames(1);

    EXPECT_EQ(errors.Count(), 1);
    EXPECT_TRUE(testsupport::Logged("unknown hook type \"NoSuchHook\""));
    EXPECT_EQ(a.CurrentStateName(), "Run");
}

TEST_F(AnimatorControllerTest, TheExampleUnitControllerKeepsTheAnimationContract) {
    // This test reads the shipped assets instead of the temporary folder. TearDown puts the
    // original root back.
    platform::Resources::SetRoot(platform::SourceAssetsDir());
    // Instantiate looks component types up by name, so "Animator" must be registered before the
    // document is read.
    platform::RegisterAnimComponents(platform::ComponentRegistry::Global());
    const nlohmann::json unit = {
        {"name", "Spearman"},
        {"components", {{{"type", "Animator"}, {"mController", "Animators/Example"}, {"mSpeed", 1.0}}}}};
    std::string error;
    GameObject* spearman = platform::document::Instantiate(world, unit, nullptr, &error);
    ASSERT_NE(spearman, nullptr) << error;
    Animator* animator = spearman->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->HasController());

    const AnimatorController& controller = *animator->Controller();
    // Each of these names has to exist twice in the asset, once as a state and once as the
    // parameter that triggers it. The Find methods return a negative index for a name they do not
    // know.
    for (const char* state : {"Idle", "Run", "Atk1", "TakeDame", "Die", "Victory", "Def"}) {
        EXPECT_GE(controller.FindState(state), 0) << state;
        EXPECT_GE(controller.FindParameter(state), 0) << "trigger " << state;
    }
    EXPECT_GE(controller.FindParameter("AtkSpd"), 0);
    EXPECT_GE(controller.FindParameter("MoveSpd"), 0);

    // Twice the attack speed halves the one-second swing.
    animator->SetFloat("AtkSpd", 2.0f);
    animator->SetTrigger("Atk1");
    // At 60 frames per second the halved swing lasts 0.5 s, or 30 frames, and the frame that takes
    // the trigger counts as the first. After 29 frames it is still playing, and the 30th returns
    // to Idle.
    headless.StepFrames(29);
    EXPECT_EQ(animator->CurrentStateName(), "Atk1");
    headless.StepFrames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    // The dead stay dead.
    animator->SetTrigger("Die");
    // Death has to be entered before the other triggers are set, otherwise they would compete with
    // it in the same step.
    headless.StepFrames(1);
    animator->SetTrigger("Victory");
    animator->SetTrigger("Run");
    // Two seconds leave ample time for a waiting trigger, or for the end of the clip, to move the
    // unit out of "Die" if the controller allowed it.
    headless.StepFrames(120);
    EXPECT_EQ(animator->CurrentStateName(), "Die");
}

}  // namespace

namespace {

/// The start-up check parses every controller of the folder and names the first broken one; the shipped
/// controllers all pass.
TEST_F(AnimatorControllerTest, TheFolderCheckNamesTheFirstBrokenController) {
    const std::string good = R"({"states": [{"name": "Idle", "length": 1, "loop": true}]})";
    // In the last case both files are broken and "Z" is written first, yet "M" must be the one
    // reported. The result therefore depends on the sorted names and not on the order in which
    // files were created.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> files;
        bool passes;
        const char* problem;  ///< the start of the problem line
    } cases[] = {
        {"no controllers", {}, true, ""},
        {"good ones", {{"Units/A", good}, {"B", good}}, true, ""},
        {"one cut short", {{"Units/A", good}, {"Units/B", "{\"states\": ["}}, false, "Animators/Units/B: "},
        {"first in name order", {{"Z", "[]"}, {"M", "{"}}, false, "Animators/M: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied between cases, since a broken file left from one case would make
        // the next one fail too.
        std::filesystem::remove_all(mAssets / "Animators");
        std::filesystem::create_directories(mAssets / "Animators");
        for (const auto& [name, text] : c.files) WriteController(name, text);
        // A file without the .json extension must be skipped. If it were parsed, its text would
        // fail the cases that should pass.
        iotest::WriteFile(mAssets / "Animators/notes.txt", "not a controller");
        std::string problem;
        EXPECT_EQ(AnimatorController::CheckFolder("Animators", &problem), c.passes) << problem;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The passing cases have an empty prefix, which matches whatever the text holds.
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    }
    std::string problem;
    // A folder that does not exist passes, just like an empty one.
    EXPECT_TRUE(AnimatorController::CheckFolder("NoSuchFolder", &problem));
    // Given the hook types, each hook a state names must be one of them, with fields it has.
    platform::StateHookRegistry hooks;
    hooks.Register<CountingHook>("CountingHook");
    const struct {
        const char* hook;
        const char* problem;
    } hookCases[] = {
        {R"({"type": "CountingHook", "mParameter": "Hits"})", ""},
        {R"({"type": "NoSuchHook"})", R"(Animators/Hooked: state "Idle": unknown hook type "NoSuchHook")"},
        {R"({"type": "CountingHook", "mColour": 3})",
         R"(Animators/Hooked: state "Idle": hook CountingHook has no field "mColour")"},
    };
    for (const auto& c : hookCases) {
        SCOPED_TRACE(c.hook);
        std::filesystem::remove_all(mAssets / "Animators");
        // The same path gets new text in each round without the cache being cleared, so the check
        // has to read the file itself for the expected results to change.
        WriteController("Hooked",
                        std::string(R"({"states": [{"name": "Idle", "length": 1, "loop": true, "hooks": [)") +
                            c.hook + "]}]}");
        // The text from the previous round is cleared because the passing case expects it to be
        // empty afterwards.
        problem.clear();
        EXPECT_EQ(AnimatorController::CheckFolder("Animators", &problem, &hooks),
                  std::string(c.problem).empty());
        // Here the whole message is compared: the controller's path, the state that names the
        // hook, then the fault.
        EXPECT_EQ(problem, c.problem);
        // Without the hook types only the shape is checked.
        EXPECT_TRUE(AnimatorController::CheckFolder("Animators", &problem));
    }
    platform::Resources::SetRoot(platform::SourceAssetsDir());
    EXPECT_TRUE(AnimatorController::CheckFolder("Animators", &problem)) << problem;
}

}  // namespace
