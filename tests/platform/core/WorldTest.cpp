// The object model: lifecycle order, handles, lookups by name, path and tag, activation, scene loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "support/HeadlessWorld.h"

namespace {

using platform::Component;
using platform::GameObject;
using platform::Ref;

/// Records every hook it sees into a shared journal as "<name>.<hook>".
class Recorder : public Component {
  public:
    // Leaves the journal null, which makes Note do nothing. It suits tests that need a component
    // but not its hooks.
    Recorder() = default;
    // The journal is borrowed, not owned. It must outlive the component, because OnDestroy still
    // writes to it.
    Recorder(std::vector<std::string>* journal, std::string name)
        : mJournal(journal), mName(std::move(name)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    // The flag silences only the journal. Update and LateUpdate stay overridden, so the component
    // still takes part in both passes.
    void Update() override {
        if (mLogUpdates) Note("Update");
    }
    void LateUpdate() override {
        if (mLogUpdates) Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    bool mLogUpdates = true;

  private:
    void Note(const char* hook) {
        if (mJournal) mJournal->push_back(mName + "." + hook);
    }
    std::vector<std::string>* mJournal = nullptr;
    std::string mName;
};

class WorldTest : public testing::Test {
  protected:
    std::vector<std::string> journal;  // outlives the world, whose end still calls the hooks
    testsupport::HeadlessWorld mHeadless;
    // Bound to a world inside mHeadless, so it has to be declared after it: members are
    // initialised in the order of their declaration.
    platform::World& world = mHeadless.world();
};

TEST_F(WorldTest, HooksRunInTheDocumentedOrder) {
    GameObject& a = world.CreateObject("A");
    a.AddComponent<Recorder>(&journal, "a");
    // No frame has run yet, so both hooks were called from within AddComponent. Start has to wait
    // for the first Step.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));

    world.Step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));

    journal.clear();
    // Only asks for the destruction. The object still gets its full Update and LateUpdate in the
    // coming frame, and OnDisable and OnDestroy follow at its end.
    world.Destroy(a);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(WorldTest, UpdatesFollowCreationOrderAndNewComponentsStartNextFrame) {
    class Spawner : public Component {
      public:
        explicit Spawner(std::vector<std::string>* j) : mJ(j) {}
        // Makes the new object while the Update pass is running. Its own note goes in first, and
        // Awake and OnEnable of the new component follow inside the AddComponent call.
        void Update() override {
            mJ->push_back("spawner.Update");
            if (!mSpawned) {
                mSpawned = true;
                GetWorld().CreateObject("Late").AddComponent<Recorder>(mJ, "late").mLogUpdates = true;
            }
        }
        std::vector<std::string>* mJ;
        bool mSpawned = false;
    };
    world.CreateObject("S").AddComponent<Spawner>(&journal);
    world.Step();
    // The new component gets neither Start nor Update nor LateUpdate in the frame that made it,
    // although LateUpdate had still to come.
    EXPECT_EQ(journal, (std::vector<std::string>{"spawner.Update", "late.Awake", "late.OnEnable"}));
    journal.clear();
    // In the second frame the waiting Start runs before any Update, even that of the spawner,
    // which is older.
    world.Step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"late.Start", "spawner.Update", "late.Update", "late.LateUpdate"}));
}

TEST_F(WorldTest, HandlesReadNoneOnceTheTargetIsDestroyed) {
    GameObject& a = world.CreateObject("A");
    auto& rec = a.AddComponent<Recorder>();
    // A handle does not keep its target alive. It turns empty when the target goes, where a plain
    // pointer would be left dangling.
    Ref<GameObject> objectRef(&a);
    Ref<Recorder> componentRef(&rec);
    world.Destroy(a);
    EXPECT_TRUE(objectRef) << "still there until the end of the frame";
    world.Step();
    EXPECT_FALSE(objectRef);
    // Only the object was destroyed by name; its component went with it, and the handle to the
    // component must notice too.
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_EQ(world.Find("A"), nullptr);
}

TEST_F(WorldTest, DestroyingAParentTakesItsChildren) {
    GameObject& parent = world.CreateObject("P");
    GameObject& child = world.CreateObject("C", &parent);
    child.AddComponent<Recorder>(&journal, "child");
    Ref<GameObject> childRef(&child);
    // Drops the Awake and OnEnable notes of the set-up, so the journal shows the destruction
    // alone.
    journal.clear();
    // No Step follows: the child's hooks have to run, and its handle has to turn empty, before
    // this call returns.
    world.DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy"}));
}

TEST_F(WorldTest, FindsByNameAndPathSkippingInactiveObjects) {
    GameObject& ui = world.CreateObject("MainUI");
    GameObject& bar = world.CreateObject("CharHPBar", &ui);
    // Made as a root and moved afterwards, so the path lookup below must follow the tree as it is
    // now, not as it was when the object was made.
    world.CreateObject("Other").GetTransform().SetParent(&bar.GetTransform());
    EXPECT_EQ(world.Find("MainUI/CharHPBar"), &bar);
    EXPECT_EQ(world.Find("CharHPBar"), &bar);
    EXPECT_EQ(world.Find("MainUI/CharHPBar/Other")->Name(), "Other");
    EXPECT_EQ(world.Find("MainUI/Missing"), nullptr);
    // Only the parent's flag changes. The bar's own flag stays on, yet the lookup must pass it by
    // because a parent above it is inactive.
    ui.SetActive(false);
    EXPECT_EQ(world.Find("MainUI/CharHPBar"), nullptr);
    EXPECT_EQ(world.FindIncludingInactive("MainUI/CharHPBar"), &bar);
    // A search from a transform does not skip inactive children, unlike the search from the world.
    EXPECT_EQ(ui.GetTransform().Find("CharHPBar"), &bar.GetTransform());
}

TEST_F(WorldTest, TagLookupsKeepCreationOrderWhateverTheOrderOfTagging) {
    GameObject& first = world.CreateObject("first");
    GameObject& second = world.CreateObject("second");
    GameObject& third = world.CreateObject("third");
    // Tagged third, first, second, so a list that merely appended would put third before first.
    third.SetTag("CELL_TAG");
    first.SetTag("CELL_TAG");
    second.SetTag("CELL_TAG");
    second.SetActive(false);
    EXPECT_EQ(world.FindGameObjectsWithTag("CELL_TAG"), (std::vector<GameObject*>{&first, &third}));
    // A new tag takes the object out of the list of the old one, which leaves third as the first
    // active match there.
    first.SetTag("VIRUS_TAG");
    EXPECT_EQ(world.FindWithTag("CELL_TAG"), &third);
    EXPECT_EQ(world.FindWithTag("VIRUS_TAG"), &first);
    // Second still carries the tag but is inactive, so with third gone the lookup has nothing to
    // return.
    world.DestroyImmediate(third);
    EXPECT_TRUE(world.FindGameObjectsWithTag("CELL_TAG").empty());
}

/// Lists a tag's objects by name, in the order the world walks them.
std::vector<std::string> NamesWithTag(const platform::World& world, const char* tag) {
    std::vector<std::string> out;
    world.ForEachWithTag(tag, [&out](GameObject& o) { out.push_back(o.Name()); });
    return out;
}

TEST_F(WorldTest, AnObjectRetaggedAfterItsDestructionJoinsNoTagList) {
    GameObject& dying = world.CreateObject("dying");
    dying.SetTag("CELL_TAG");
    world.Destroy(dying);
    // The object is condemned but still exists, so the tag can still change. An entry made in the
    // new list now would point at freed memory after the Step.
    dying.SetTag("OTHER_TAG");
    world.Step();
    // Made where the dead one's memory may have gone: the list holds only the living.
    world.CreateObject("fresh").SetTag("OTHER_TAG");
    EXPECT_EQ(NamesWithTag(world, "OTHER_TAG"), std::vector<std::string>{"fresh"});
    EXPECT_EQ(NamesWithTag(world, "CELL_TAG"), std::vector<std::string>{});
}

TEST_F(WorldTest, TagListsLoseTheDestroyedAtOnceAndKeepCreationOrderOverWavesOfDeaths) {
    // Units with children (some tagged), destroyed in waves: one alone, many at once, a parent with its
    // tagged child, and then new ones made where the old ones' memory went.
    std::vector<GameObject*> units;
    // Each child is made straight after its unit, so creation order runs u0, f0, u1, f1 and so on.
    // Children 0, 3, 6 and 9 are tagged, which gives 16 tagged objects.
    for (int i = 0; i < 12; ++i) {
        GameObject& unit = world.CreateObject("u" + std::to_string(i));
        unit.SetTag("CELL_TAG");
        GameObject& flag = world.CreateObject("f" + std::to_string(i), &unit);
        if (i % 3 == 0) flag.SetTag("CELL_TAG");
        units.push_back(&unit);
    }
    using Names = std::vector<std::string>;
    // The child f4 carries no CELL_TAG, so this death takes just one name from the list.
    world.Destroy(*units[4]);
    world.Step();
    EXPECT_EQ(NamesWithTag(world, "CELL_TAG"), (Names{"u0", "f0", "u1", "u2", "u3", "f3", "u5", "u6", "f6",
                                                      "u7", "u8", "u9", "f9", "u10", "u11"}));

    // These four are only marked, so u1, u6, u7 and u11 are still listed below. DestroyImmediate
    // takes u9 and its child f9 out at once.
    for (int i : {11, 1, 6, 7}) world.Destroy(*units[static_cast<std::size_t>(i)]);
    world.DestroyImmediate(*units[9]);
    // Gone from every lookup at once, before the frame's end frees them.
    EXPECT_EQ(NamesWithTag(world, "CELL_TAG"),
              (Names{"u0", "f0", "u1", "u2", "u3", "f3", "u5", "u6", "f6", "u7", "u8", "u10", "u11"}));
    EXPECT_EQ(world.FindWithTag("CELL_TAG")->Name(), "u0");
    world.Step();
    // The frame's end removes the four marked units and the tagged child f6: 13 names less 5
    // leaves 8.
    EXPECT_EQ(NamesWithTag(world, "CELL_TAG"), (Names{"u0", "f0", "u2", "u3", "f3", "u5", "u8", "u10"}));
    // Objects that were given no tag are listed under "Untagged". Of the untagged children, f1,
    // f4, f7 and f11 went with their parents, which leaves 2, 5, 8 and 10.
    Names flags = NamesWithTag(world, "Untagged");
    std::erase_if(flags, [](const std::string& name) { return name.front() != 'f'; });
    EXPECT_EQ(flags, (Names{"f2", "f5", "f8", "f10"}));

    // Takes the tagged child f0 along, so the list loses its first two entries and u2 moves to the
    // front.
    world.DestroyImmediate(*units[0]);
    for (int i = 0; i < 6; ++i) world.CreateObject("n" + std::to_string(i)).SetTag("CELL_TAG");
    world.Step();
    EXPECT_EQ(NamesWithTag(world, "CELL_TAG"),
              (Names{"u2", "u3", "f3", "u5", "u8", "u10", "n0", "n1", "n2", "n3", "n4", "n5"}));
    EXPECT_EQ(world.FindWithTag("CELL_TAG")->Name(), "u2");

    // A wave of many at once: all but every fourth of forty.
    std::vector<GameObject*> wave;
    for (int i = 0; i < 40; ++i) {
        wave.push_back(&world.CreateObject("w" + std::to_string(i)));
        wave.back()->SetTag("CELL_TAG");
    }
    // Destroyed from the last to the first, against the order of the list. Thirty of the forty go,
    // and w0, w4 up to w36 stay, ten names behind the twelve from before.
    for (int i = 39; i >= 0; --i) {
        if (i % 4 != 0) world.Destroy(*wave[static_cast<std::size_t>(i)]);
    }
    world.Step();
    EXPECT_EQ(NamesWithTag(world, "CELL_TAG"),
              (Names{"u2", "u3", "f3", "u5", "u8",  "u10", "n0",  "n1",  "n2",  "n3",  "n4",
                     "n5", "w0", "w4", "w8", "w12", "w16", "w20", "w24", "w28", "w32", "w36"}));
}

TEST_F(WorldTest, ActivationRunsEnableHooksAndDefersAwakeOfInactiveObjects) {
    GameObject& parent = world.CreateObject("P");
    parent.SetActive(false);
    GameObject& child = world.CreateObject("C", &parent);
    // The parent is off, so even Awake is put off until the object first becomes active.
    child.AddComponent<Recorder>(&journal, "c");
    EXPECT_TRUE(journal.empty()) << "no Awake while the parent is inactive";
    world.Step();
    EXPECT_TRUE(journal.empty()) << "no Start or Update while inactive";
    parent.SetActive(true);
    // Both hooks ran inside SetActive on the parent, so the change reaches the children without
    // waiting for a frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    journal.clear();
    parent.SetActive(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    journal.clear();
    // The child is already off through its parent, so clearing its own flag must call no second
    // OnDisable.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_TRUE(journal.empty()) << "the child's own flag keeps it off";
}

TEST_F(WorldTest, DisabledComponentsSkipUpdatesButKeepTheirObject) {
    auto& rec = world.CreateObject("A").AddComponent<Recorder>(&journal, "a");
    world.Step();
    journal.clear();
    rec.SetEnabled(false);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable"}));
    journal.clear();
    // Enabling again brings OnEnable and the updates back, but neither Awake nor Start, which
    // already ran.
    rec.SetEnabled(true);
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.OnEnable", "a.Update", "a.LateUpdate"}));
}

TEST_F(WorldTest, TransformsComposeThroughParents) {
    GameObject& parent = world.CreateObject("P");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(platform::Quaternion::Euler(0, 90, 0));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = world.CreateObject("C", &parent);
    child.GetTransform().SetLocalPosition({0, 0, 1});
    const platform::Vector3 p = child.GetTransform().Position();
    // The child's offset (0, 0, 1) is scaled by 2 to (0, 0, 2), and the turn of 90 degrees about y
    // carries it to (2, 0, 0). Added to the parent's 10 this gives x = 12 and z = 0.
    EXPECT_NEAR(p.x, 12.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
    child.GetTransform().SetPosition({10, 5, 0});
    const platform::Vector3 local = child.GetTransform().LocalPosition();
    // Setting a world position works backwards: the offset from the parent is (0, 5, 0), the turn
    // about y leaves it alone, and the scale of 2 halves it to 2.5.
    EXPECT_NEAR(local.y, 2.5f, 1e-4f);
    // Re-parenting keeps the world position.
    child.GetTransform().SetParent(nullptr);
    // The local height was 2.5 under the scaled parent. It has to be worked out anew on leaving,
    // or the child would drop from 5 to 2.5.
    EXPECT_NEAR(child.GetTransform().Position().y, 5.0f, 1e-4f);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
}

TEST_F(WorldTest, TheActiveFlagFollowsParentsThroughEveryChangeOfTheTree) {
    GameObject& root = world.CreateObject("Root");
    GameObject& branch = world.CreateObject("Branch", &root);
    GameObject& leaf = world.CreateObject("Leaf", &branch);
    GameObject& elsewhere = world.CreateObject("Elsewhere");
    elsewhere.SetActive(false);
    auto activeOf = [&] {
        return std::vector<bool>{root.ActiveInHierarchy(), branch.ActiveInHierarchy(),
                                 leaf.ActiveInHierarchy()};
    };
    EXPECT_EQ(activeOf(), (std::vector<bool>{true, true, true}));
    root.SetActive(false);
    EXPECT_EQ(activeOf(), (std::vector<bool>{false, false, false}));
    // Changes nothing visible yet, since the root already keeps the leaf off. It shows only once
    // the root is active again.
    leaf.SetActive(false);
    root.SetActive(true);
    EXPECT_EQ(activeOf(), (std::vector<bool>{true, true, false})) << "the leaf's own flag keeps it off";
    // The leaf's own flag is on again, so in the moves that follow only its parents decide.
    leaf.SetActive(true);
    // Moving under an inactive parent turns a subtree off, and moving out turns it on again.
    branch.GetTransform().SetParent(&elsewhere.GetTransform());
    EXPECT_EQ(activeOf(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(world.Find("Leaf"), nullptr);
    GameObject& born = world.CreateObject("Born", &leaf);
    EXPECT_FALSE(born.ActiveInHierarchy()) << "made under an inactive parent";
    branch.GetTransform().SetParent(nullptr);
    EXPECT_EQ(activeOf(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(born.ActiveInHierarchy());
    // A destroyed object leaves its parent: from then on only its own flag counts.
    branch.GetTransform().SetParent(&elsewhere.GetTransform());
    // The branch's own flag is on while Elsewhere is off, so reading true proves it has left its
    // parent. It may still be read here because no frame has ended since.
    world.DestroyImmediate(branch);
    EXPECT_TRUE(branch.ActiveInHierarchy());
}

TEST_F(WorldTest, ComponentsWithoutUpdatesAreLeftOutAndTheRestKeepTheirOrder) {
    // One type with no update hook at all and one with LateUpdate only, so the two passes have to
    // be filtered separately.
    class Still : public Component {};
    class LateOnly : public Component {
      public:
        explicit LateOnly(std::vector<std::string>* j) : mJ(j) {}
        void LateUpdate() override { mJ->push_back("late-only.LateUpdate"); }
        std::vector<std::string>* mJ;
    };
    GameObject& a = world.CreateObject("A");
    a.AddComponent<Still>();
    a.AddComponent<Recorder>(&journal, "a");
    world.CreateObject("B").AddComponent<LateOnly>(&journal);
    world.CreateObject("C").AddComponent<Recorder>(&journal, "c");
    // Several frames run before the one that counts, so the order is checked after the world has
    // had time to leave out types without updates.
    for (int frame = 0; frame < 3; ++frame) world.Step();
    journal.clear();
    world.Step();
    // All Updates come before the first LateUpdate. Within the second pass the late-only component
    // keeps its place between a and c, by creation.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "c.Update", "a.LateUpdate",
                                                 "late-only.LateUpdate", "c.LateUpdate"}));
}

TEST_F(WorldTest, ALookupFindsTheNextComponentOnceTheOneFoundIsDestroyed) {
    GameObject& a = world.CreateObject("A");
    auto& first = a.AddComponent<Recorder>();
    EXPECT_EQ(a.GetComponent<Recorder>(), &first);
    auto& second = a.AddComponent<Recorder>();
    EXPECT_EQ(a.GetComponent<Recorder>(), &first) << "a later one never comes before";
    // Asking for the base class matches every component, so the earliest of them is the answer.
    EXPECT_EQ(a.GetComponent<Component>(), &first);
    // Destroys one component and not its object, so the object must go on answering with the next
    // one.
    world.Destroy(first);
    world.Step();
    EXPECT_EQ(a.GetComponent<Recorder>(), &second);
    world.Destroy(second);
    world.Step();
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(a.GetComponent<Component>(), nullptr);
}

TEST_F(WorldTest, ObjectsDestroyedOverManyFramesLeaveEveryLookupRight) {
    // More frames of deaths than it takes to close up the object list, with survivors in between.
    std::vector<GameObject*> survivors;
    // Each frame makes one survivor and three objects that die in the same frame: 160 made in all,
    // 40 left.
    for (int frame = 0; frame < 40; ++frame) {
        GameObject& stays = world.CreateObject("Stays" + std::to_string(frame));
        stays.SetTag("CELL_TAG");
        survivors.push_back(&stays);
        for (int i = 0; i < 3; ++i) {
            GameObject& goes = world.CreateObject("Goes");
            goes.SetTag("CELL_TAG");
            goes.AddComponent<Recorder>();
            world.Destroy(goes);
        }
        world.Step();
    }
    EXPECT_EQ(world.ObjectCount(), survivors.size());
    EXPECT_EQ(world.FindGameObjectsWithTag("CELL_TAG"), survivors);
    // The survivors have no parent, so the list of roots must hold the same pointers in the same
    // order as the tag list.
    EXPECT_EQ(world.Roots(), survivors);
    EXPECT_EQ(world.Find("Goes"), nullptr);
    EXPECT_EQ(world.Find("Stays39"), survivors.back());
}

/// The names whose Start ran, in order, out of the journal.
std::vector<std::string> Starts(const std::vector<std::string>& journal) {
    std::vector<std::string> out;
    for (const std::string& entry : journal) {
        // The suffix ".Start" has 6 characters, so "a.Start" is cut down to "a".
        if (entry.ends_with(".Start")) out.push_back(entry.substr(0, entry.size() - 6));
    }
    return out;
}

/// Starts another object's component when its own Start runs.
class Waker : public Component {
  public:
    GameObject* mToWake = nullptr;
    void Start() override {
        if (mToWake) mToWake->SetActive(true);
    }
};

TEST_F(WorldTest, ComponentsKeptWaitingStartInTheirOrderOnceActiveAndEnabled) {
    GameObject& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    // Each waits for another reason: a for its own object, b for its own enabled flag, c for its
    // parent. The fourth, d, stays hidden for the second half of the test.
    GameObject& a = world.CreateObject("A");
    a.SetActive(false);
    a.AddComponent<Recorder>(&journal, "a").mLogUpdates = false;
    auto& b = world.CreateObject("B").AddComponent<Recorder>(&journal, "b");
    b.mLogUpdates = false;
    b.SetEnabled(false);
    GameObject& c = world.CreateObject("C", &hidden);
    c.AddComponent<Recorder>(&journal, "c").mLogUpdates = false;
    GameObject& d = world.CreateObject("D");
    d.SetActive(false);
    d.AddComponent<Recorder>(&journal, "d").mLogUpdates = false;
    for (int frame = 0; frame < 5; ++frame) world.Step();
    EXPECT_TRUE(Starts(journal).empty());

    // Woken in another order than they were made, in one frame: they start in the order they were made.
    c.GetTransform().SetParent(nullptr);
    b.SetEnabled(true);
    a.SetActive(true);
    world.Step();
    // They were woken as c, b, a. Starting them in the order of waking would give the reverse of
    // what is expected.
    EXPECT_EQ(Starts(journal), (std::vector<std::string>{"a", "b", "c"}));

    // Woken by a Start: the next frame starts it.
    journal.clear();
    // The object E is younger than d, so by the time its Start wakes d, the pass has already gone
    // by d's place.
    world.CreateObject("E").AddComponent<Waker>().mToWake = &d;
    world.Step();
    EXPECT_TRUE(Starts(journal).empty()) << "it was passed by before it woke";
    world.Step();
    EXPECT_EQ(Starts(journal), (std::vector<std::string>{"d"}));
    world.Step();
    EXPECT_EQ(Starts(journal), (std::vector<std::string>{"d"})) << "a component starts once";
}

TEST_F(WorldTest, AWokenComponentNotYetReadyWaitsForTheNextWaking) {
    GameObject& a = world.CreateObject("A");
    a.SetActive(false);
    // Two things hold this one back, the inactive object and the disabled component. Removing only
    // the first must not start it, nor make the world forget it.
    auto& ra = a.AddComponent<Recorder>(&journal, "a");
    ra.mLogUpdates = false;
    ra.SetEnabled(false);
    GameObject& b = world.CreateObject("B");
    b.SetActive(false);
    b.AddComponent<Recorder>(&journal, "b").mLogUpdates = false;
    GameObject& c = world.CreateObject("C");
    c.SetActive(false);
    c.AddComponent<Recorder>(&journal, "c").mLogUpdates = false;
    world.Step();

    a.SetActive(true);  // still disabled
    b.SetActive(true);  // hidden again before the frame
    b.SetActive(false);
    c.SetActive(true);  // gone before the frame
    world.DestroyImmediate(c);
    // Two frames run, so a component wrongly left ready would have its Start noted in one of them.
    world.Step();
    world.Step();
    EXPECT_TRUE(Starts(journal).empty());

    // Made after them, yet woken before it: the frame starts them in the order they were made.
    GameObject& d = world.CreateObject("D");
    d.AddComponent<Recorder>(&journal, "d").mLogUpdates = false;
    b.SetActive(true);
    ra.SetEnabled(true);
    world.Step();
    // The component of d was ready first and those of a and b only later, yet the older two start
    // before it. The one of c was destroyed before it could start.
    EXPECT_EQ(Starts(journal), (std::vector<std::string>{"a", "b", "d"}));
    world.Step();
    EXPECT_EQ(Starts(journal), (std::vector<std::string>{"a", "b", "d"}));
}

/// No Update of its own; the one below it has.
class Quiet : public Component {};
// Derives from a type without an Update and adds one. What the world learns about Quiet must
// therefore not be applied to the types below it.
class Chatty : public Quiet {
  public:
    explicit Chatty(std::vector<std::string>* journal, std::string name)
        : mJournal(journal), mName(std::move(name)) {}
    // Uses the journal without a null check, so a Chatty must be given one.
    void Update() override { mJournal->push_back(mName + ".Update"); }

  private:
    std::vector<std::string>* mJournal;
    std::string mName;
};

TEST_F(WorldTest, ATypeWithoutUpdateLeavesTheFrameAndItsKinWithUpdatesStay) {
    GameObject& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Quiet>();
    hidden.AddComponent<Chatty>(&journal, "hidden");
    GameObject& shown = world.CreateObject("Shown");
    shown.AddComponent<Quiet>();
    shown.AddComponent<Chatty>(&journal, "shown");
    // Two frames with the hidden pair present but inactive: only the shown Chatty may write, once
    // in each.
    world.Step();
    world.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"shown.Update", "shown.Update"}));

    // Made before its type was found to lack an Update, and shown after: nothing of it is lost.
    journal.clear();
    hidden.SetActive(true);
    GameObject& later = world.CreateObject("Later");
    later.AddComponent<Quiet>();
    later.AddComponent<Chatty>(&journal, "later");
    world.Step();
    // The hidden one was made first, so it updates first, although it joined the frames after the
    // shown one.
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden.Update", "shown.Update", "later.Update"}));
}

TEST_F(WorldTest, ALookupThatFoundNoneFindsAComponentAddedLater) {
    GameObject& a = world.CreateObject("A");
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    // Asked twice on purpose: the second answer may come from a remembered "none", which has to be
    // dropped once a Recorder is added.
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    a.AddComponent<Waker>();
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr) << "a component of another type changes nothing";
    auto& first = a.AddComponent<Recorder>();
    EXPECT_EQ(a.GetComponent<Recorder>(), &first);
    world.Destroy(first);
    world.Step();
    // The same again after a destruction: neither the dead component nor the "none" that follows
    // it may be remembered for too long.
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    auto& again = a.AddComponent<Recorder>();
    EXPECT_EQ(a.GetComponent<Recorder>(), &again);
}

/// Components of six kinds, so that one object is asked for more types in turn than it keeps answers for.
class KindA : public Component {};
class KindB : public Component {};
class KindC : public Component {};
class KindD : public Component {};
class KindE : public Component {};
// Also answers to KindA, so adding or destroying one can change the answer for two types at once.
class KindF : public KindA {};

/// The first live component of type T, found the long way.
template <class T>
T* FirstOf(const GameObject& object) {
    // Walks from the front, so the earliest match wins, and the cast lets derived types count. It
    // remembers nothing between calls, which makes it a fair measure for GetComponent.
    for (const auto& c : object.Components()) {
        if (!c->Token()) continue;  // destroyed, and not yet gone from the list
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

TEST_F(WorldTest, LookupsOfManyTypesInTurnAnswerAsTheLongWayDoes) {
    GameObject& a = world.CreateObject("A");
    // What happens to the object between two rounds of lookups.
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { a.AddComponent<KindB>(); },
        [&] { a.AddComponent<KindF>(); },
        [&] { a.AddComponent<KindA>(); },
        [&] { world.Destroy(*a.GetComponent<KindA>()); },
        [&] { world.Step(); },
        [&] { a.AddComponent<KindD>(); },
        [&] { world.Destroy(*a.GetComponent<KindB>()); },
        [&] { world.Step(); },
        [&] { a.AddComponent<KindE>(); },
        [&] { world.Destroy(*a.GetComponent<KindA>()); },
        [&] { world.Step(); },
    };
    // The changes build on each other. The KindF is added before the KindA, so a lookup of KindA
    // first finds the KindF; once that is destroyed and the frame has ended, the KindA takes its
    // place. No KindC is ever added, so its answer must stay none.
    for (std::size_t round = 0; round < changes.size(); ++round) {
        changes[round]();
        // Twice each, in two orders, so that kept answers are both made and read.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_EQ(a.GetComponent<KindA>(), FirstOf<KindA>(a)) << "round " << round;
            EXPECT_EQ(a.GetComponent<KindB>(), FirstOf<KindB>(a)) << "round " << round;
            EXPECT_EQ(a.GetComponent<KindC>(), FirstOf<KindC>(a)) << "round " << round;
            EXPECT_EQ(a.GetComponent<KindD>(), FirstOf<KindD>(a)) << "round " << round;
            EXPECT_EQ(a.GetComponent<KindE>(), FirstOf<KindE>(a)) << "round " << round;
            EXPECT_EQ(a.GetComponent<KindF>(), FirstOf<KindF>(a)) << "round " << round;
            EXPECT_EQ(a.GetComponent<Component>(), FirstOf<Component>(a)) << "round " << round;
        }
        EXPECT_EQ(a.GetComponent<KindF>(), FirstOf<KindF>(a)) << "round " << round;
        EXPECT_EQ(a.GetComponent<KindC>(), FirstOf<KindC>(a)) << "round " << round;
        EXPECT_EQ(a.GetComponent<KindA>(), FirstOf<KindA>(a)) << "round " << round;
    }
}

/// A kind nothing derives from: the world keeps such components in a list of their own.
class Sealed final : public Component {};

/// The Sealed components as the walk over every object finds them.
std::vector<Sealed*> SealedTheLongWay(const platform::World& world, bool includeInactive) {
    std::vector<Sealed*> out;
    // Asks for the base class, which is not final, and picks out the Sealed ones itself. The
    // result thus does not rest on the separate list under test.
    for (Component* c : world.FindObjectsOfType<Component>(includeInactive)) {
        if (auto* sealed = dynamic_cast<Sealed*>(c)) out.push_back(sealed);
    }
    return out;
}

TEST_F(WorldTest, ComponentsOfASealedTypeAreFoundInTheOrderOfTheWalkOverEveryObject) {
    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    GameObject& c = world.CreateObject("C");
    GameObject& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    // Added in the order C, A, Hidden while the objects were made as A, C, Hidden, so a list kept
    // in the order of adding would differ from the walk.
    c.AddComponent<Sealed>();
    a.AddComponent<Sealed>();
    hidden.AddComponent<Sealed>();
    // What happens between two lookups; the first lookup comes after some were made.
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { a.AddComponent<Sealed>(); },
        [&] { b.AddComponent<Sealed>(); },
        [&] { world.CreateObject("Under C", &c).AddComponent<Sealed>(); },
        [&] { hidden.SetActive(true); },
        [&] { world.Destroy(*a.GetComponent<Sealed>()); },
        [&] { world.Step(); },
        [&] { world.Destroy(b); },
        [&] { c.SetActive(false); },
        [&] { world.Step(); },
        [&] { world.DestroyImmediate(c); },
        [&] { world.CreateObject("D").AddComponent<Sealed>(); },
        [&] { world.Step(); },
    };
    for (std::size_t round = 0; round < changes.size(); ++round) {
        changes[round]();
        // Each round is checked without and with inactive objects, since hiding C must change only
        // the first of the two answers.
        EXPECT_EQ(world.FindObjectsOfType<Sealed>(), SealedTheLongWay(world, false)) << "round " << round;
        EXPECT_EQ(world.FindObjectsOfType<Sealed>(true), SealedTheLongWay(world, true)) << "round " << round;
    }
    // Seven were made in all. A's first, B's, C's and the one under C are gone.
    EXPECT_EQ(world.FindObjectsOfType<Sealed>(true).size(), 3u) << "A's second, Hidden's and D's are left";
}

TEST_F(WorldTest, ComponentsShownOrEnabledLateUpdateInTheOrderTheyWereMade) {
    GameObject& a = world.CreateObject("A");
    a.SetActive(false);
    a.AddComponent<Recorder>(&journal, "a");
    world.CreateObject("B").AddComponent<Recorder>(&journal, "b");
    GameObject& c = world.CreateObject("C");
    c.SetActive(false);
    c.AddComponent<Recorder>(&journal, "c");
    auto& d = world.CreateObject("D").AddComponent<Recorder>(&journal, "d");
    d.SetEnabled(false);
    world.CreateObject("E").AddComponent<Recorder>(&journal, "e");
    /// Each frame: what changes before it, and the names updated in it.
    struct Frame {
        std::function<void()> change;
        std::vector<std::string> updated;
    };
    // The changes add up from frame to frame. Each component that joins must slip in at its place
    // by creation, so a, shown last, still comes before b.
    const std::vector<Frame> frames = {
        {[] {}, {"b", "e"}},
        {[&] { c.SetActive(true); }, {"b", "c", "e"}},
        {[&] { d.SetEnabled(true); }, {"b", "c", "d", "e"}},
        {[&] { a.SetActive(true); }, {"a", "b", "c", "d", "e"}},
        {[&] { c.SetActive(false); }, {"a", "b", "d", "e"}},
        {[&] { c.SetActive(true); }, {"a", "b", "c", "d", "e"}},
    };
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // The change comes before the clearing, so hooks it calls at once, such as Awake and
        // OnEnable, leave the journal before the frame.
        frames[i].change();
        journal.clear();
        world.Step();
        std::vector<std::string> updated;
        for (const std::string& entry : journal) {
            // The suffix ".Update" has 7 characters. Entries for LateUpdate do not match, because
            // the dot does not stand directly before "Update" in them.
            if (entry.ends_with(".Update")) updated.push_back(entry.substr(0, entry.size() - 7));
        }
        EXPECT_EQ(updated, frames[i].updated) << "frame " << i;
    }
}

TEST_F(WorldTest, WalksOfATagInsideWalksEachSeeTheirTagAsItStoodWhenTheyBegan) {
    std::vector<GameObject*> cells;
    std::vector<GameObject*> viruses;
    // Cells and viruses are made in turn, so neither tag's objects lie next to each other in
    // creation order.
    for (int i = 0; i < 3; ++i) {
        cells.push_back(&world.CreateObject("Cell" + std::to_string(i)));
        cells.back()->SetTag("CELL_TAG");
        viruses.push_back(&world.CreateObject("Virus" + std::to_string(i)));
        viruses.back()->SetTag("VIRUS_TAG");
    }
    std::vector<std::string> seen;
    int made = 0;
    // The outer walk visits the three cells that stood when it began. Each visit makes one more,
    // and none of these is visited by it.
    world.ForEachWithTag("CELL_TAG", [&](GameObject& cell) {
        seen.push_back(cell.Name());
        // A new cell joins the tag, and a virus leaves it, in the middle of both walks.
        world.CreateObject("Late" + std::to_string(made++)).SetTag("CELL_TAG");
        world.ForEachWithTag("VIRUS_TAG", [&](GameObject& virus) {
            seen.push_back(" " + virus.Name());
            // This walk begins after Late0 was tagged, so it must see it, although the outer walk
            // over the same tag does not. Only Late0 is noted, to keep the expected list short.
            world.ForEachWithTag("CELL_TAG", [&](GameObject& inner) {
                if (inner.Name() == "Late0") seen.push_back("  " + inner.Name());
            });
        });
        // Runs after the inner walk of the first cell has ended. Virus1 is therefore seen once,
        // under Cell0, and is missing under Cell1 and Cell2.
        if (cell.Name() == "Cell0") viruses[1]->SetTag("Untagged");
    });
    const std::vector<std::string> expected = {
        "Cell0",   " Virus0", "  Late0", " Virus1", "  Late0", " Virus2", "  Late0", "Cell1",  " Virus0",
        "  Late0", " Virus2", "  Late0", "Cell2",   " Virus0", "  Late0", " Virus2", "  Late0"};
    EXPECT_EQ(seen, expected);
    // Three cells from the start and one more for each of the three visits.
    EXPECT_EQ(world.FindGameObjectsWithTag("CELL_TAG").size(), 6u) << "the cells made during the walk stay";
}

}  // namespace
