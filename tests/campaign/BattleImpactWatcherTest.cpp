// The battle's impacts as the watcher reads them: a blow gives a hit in the striker's colours with the
// points taken, a death gives one puff, a blast shakes the camera; the watcher draws on no random source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/CharactorBehavior.h"
#include "campaign/BattleFraming.h"
#include "campaign/BattleImpactWatcher.h"
#include "campaign/FrontLineCamera.h"
#include "platform/core/Document.h"
#include "platform/core/GameObject.h"
#include "platform/fx/ImpactFeed.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/fx/RegisterFx.h"
#include "platform/io/Preferences.h"
#include "platform/io/Random.h"
#include "platform/io/Resources.h"
#include "platform/services/DisplaySettings.h"
#include "support/BattleFixture.h"

namespace {

using platform::Impact;
using platform::Vector3;

// Puts both the camera and the watcher on the scene's "Main Camera". The tests strike units or
// play effects, step the world, then read what the watcher left in the world's ImpactFeed and
// where the camera stands.
class BattleImpactWatcherTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::ComponentRegistry::Global().Register<FrontLineCamera>("FrontLineCamera");
        ASSERT_TRUE(mField.BuildSmallField());
        platform::GameObject* camera = mField.world().Find("Main Camera");
        mCamera = &camera->AddComponent<FrontLineCamera>();
        mWatcher = &camera->AddComponent<BattleImpactWatcher>();
    }
    // Spawns a unit of the given troop on one side and freezes it, so the blows in a test are the
    // ones the test deals. A function that returns a value cannot use ASSERT_NE, hence the
    // EXPECT_NE.
    CharactorBehavior& Unit(int troop, int side, Vector3 at) {
        CharactorBehavior* unit = mField.Spawn(troop, 1, at, testsupport::SpawnOptions::OnSide(side));
        EXPECT_NE(unit, nullptr);
        testsupport::BattleField::Freeze(*unit);
        return *unit;
    }
    // Reads the feed from 0 on each call, so the result is the history of that kind and not just
    // what is new. Counts in the tests therefore add up: one hit after the first blow, two after
    // the second.
    std::vector<Impact> Impacts(Impact::Kind kind) {
        std::vector<Impact> found;
        mField.world().System<platform::ImpactFeed>().Since(0, [&](const Impact& i) {
            if (i.kind == kind) found.push_back(i);
        });
        return found;
    }

    // Holds the world that owns the camera object; the two pointers below are borrowed from it.
    testsupport::BattleField mField;
    FrontLineCamera* mCamera = nullptr;
    BattleImpactWatcher* mWatcher = nullptr;
};

TEST_F(BattleImpactWatcherTest, ABlowShowsThePointsTakenInTheStrikersColoursAndADeathOnePuff) {
    CharactorBehavior& orc = Unit(100, VIRUS, {0.0f, 0.0f, 30.0f});
    CharactorBehavior& spear = Unit(0, CELL, {0.0f, 0.0f, 10.0f});
    mField.StepFrames(2);
    // Read after the opening frames and right before the blow, so the difference checked below is
    // the loss from this blow alone.
    const int before = orc.mHP;
    orc.OnTakeDame(200, {0, 0, 1}, false);
    mField.StepFrames(1);
    std::vector<Impact> hits = Impacts(Impact::Kind::Hit);
    ASSERT_EQ(hits.size(), 1u);
    // Compared with the health really lost and not with the 200 dealt, so the test holds even if
    // the unit takes less than the full blow.
    EXPECT_EQ(hits[0].amount, before - orc.mHP);
    // The palette belongs to the side opposite the victim: an orc that is hit shows "player", the
    // spearman hit below shows "orc".
    EXPECT_EQ(hits[0].palette, "player") << "the player struck";
    EXPECT_EQ(hits[0].target, orc.GetGameObject().Id());

    spear.OnTakeDame(30, {0, 0, -1}, false);
    mField.StepFrames(1);
    hits = Impacts(Impact::Kind::Hit);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].palette, "orc") << "the orcs struck";

    // Far more than the unit's health, to make the blow deadly. The full second that follows gives
    // a puff repeated on later frames time to show up in the count.
    orc.OnTakeDame(1000000, {0, 0, 1}, false);
    mField.StepSeconds(1.0f);
    EXPECT_EQ(Impacts(Impact::Kind::Death).size(), 1u) << "one puff however long it falls";
}

// Calls LateUpdate directly instead of stepping the world, so nothing else can draw a number or
// change health between the two readings. The blow before it gives the watcher something to read.
TEST_F(BattleImpactWatcherTest, TheWatcherDrawsNoRandomNumberAndChangesNoHitPoints) {
    CharactorBehavior& orc = Unit(100, VIRUS, {0.0f, 0.0f, 30.0f});
    mField.StepFrames(2);
    orc.OnTakeDame(200, {0, 0, 1}, false);
    const int hp = orc.mHP;
    // A copy of the generator, not a reference. If the watcher drew even one number, the shared
    // generator would be ahead of this copy and the next values would differ.
    platform::Random before = platform::Random::Shared();
    mWatcher->LateUpdate();
    mWatcher->LateUpdate();
    EXPECT_EQ(platform::Random::Shared().NextU32(), before.NextU32());
    EXPECT_EQ(orc.mHP, hp);
}

TEST_F(BattleImpactWatcherTest, AnExplosionShakesTheCameraOncePerPlay) {
    Unit(0, CELL, {0.0f, 0.0f, 20.0f});  // something for the camera to look at
    mField.StepFrames(2);
    platform::GameObject* blast =
        platform::Resources::Instantiate("Templates/Effects/ShellExplosion", nullptr);
    ASSERT_NE(blast, nullptr);
    blast->GetTransform().SetPosition({0.0f, 0.0f, 20.0f});
    auto* effect = blast->GetComponentInChildren<platform::ParticleEffect>(true);
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->Kind(), "explosion");
    mField.StepFrames(1);
    // The resting position is taken before Play, so the distance measured two frames later comes
    // from the blast.
    const Vector3 still = mField.world().Find("Main Camera")->GetTransform().Position();
    effect->Play();
    mField.StepFrames(2);
    EXPECT_EQ(Impacts(Impact::Kind::Blast).size(), 1u);
    const Vector3 shaken = mField.world().Find("Main Camera")->GetTransform().Position();
    EXPECT_GT((shaken - still).Magnitude(), 0.01f) << "the camera shook";
    mField.StepSeconds(1.0f);
    EXPECT_EQ(Impacts(Impact::Kind::Blast).size(), 1u) << "one blast per play";

    // With the shake off in the settings the blast still shows, the camera holds still.
    platform::Preferences::SetInt(platform::services::CAMERA_SHAKE_PREFERENCE, 0);
    // A new baseline, taken after the first shake has had a second to die down; otherwise its
    // remains could count as movement here.
    const Vector3 steady = mField.world().Find("Main Camera")->GetTransform().Position();
    effect->Play();
    mField.StepFrames(2);
    // Removed before the checks, so the setting does not reach later tests whatever the checks
    // find.
    platform::Preferences::DeleteKey(platform::services::CAMERA_SHAKE_PREFERENCE);
    EXPECT_EQ(Impacts(Impact::Kind::Blast).size(), 2u);
    EXPECT_LT((mField.world().Find("Main Camera")->GetTransform().Position() - steady).Magnitude(), 1e-4f);
}

/// The frames, counted from the cast, on which a storm of four bolts over two seconds starts to shake
/// the camera.
std::vector<int> ShakeOnsets(testsupport::BattleField& field, const FrontLineCamera& camera) {
    // Four pulses over 2.0 s are 0.5 s apart, which is 30 frames of 1/60 s.
    const nlohmann::json doc = {{"name", "Storm"},
                                {"position", {0.0, 0.0, 20.0}},
                                {"components",
                                 {{{"type", "ParticleEffect"},
                                   {"mKind", "lightning"},
                                   {"mDuration", 2.0},
                                   {"mSize", 5.0},
                                   {"mPulses", 4}}}}};
    std::string error;
    platform::GameObject* storm = platform::document::Instantiate(field.world(), doc, nullptr, &error);
    EXPECT_NE(storm, nullptr) << error;
    // An empty list from a failed build cannot pass for a still camera, because the expectation
    // above has already failed the test.
    if (!storm) return {};
    storm->GetComponent<platform::ParticleEffect>()->Play();
    std::vector<int> onsets;
    bool shaking = false;
    // The last shake is due on frame 121, so 170 frames also leave room to catch an unwanted fifth
    // one around frame 151.
    for (int frame = 1; frame <= 170; ++frame) {
        field.StepFrames(1);
        const Vector3 at = field.world().Find("Main Camera")->GetTransform().Position();
        // Measures the camera against the place its current pose gives it, so ordinary framing
        // movement does not count as shake.
        const bool off = (at - battleFraming::CameraPosition(camera.CurrentPose())).Magnitude() > 1e-3f;
        // Only the change from still to shaking is recorded. The camera must come to rest between
        // two bolts for the second to be counted.
        if (off && !shaking) onsets.push_back(frame);
        shaking = off;
    }
    return onsets;
}

TEST_F(BattleImpactWatcherTest, EachBoltOfAStormShakesTheCameraAsItLandsUnlessTheShakeIsOff) {
    // Must come before ShakeOnsets, whose document names the "ParticleEffect" component by its
    // type string.
    platform::RegisterFxComponents(platform::ComponentRegistry::Global());
    Unit(0, CELL, {0.0f, 0.0f, 20.0f});  // something for the camera to look at
    mField.StepFrames(2);
    // Frames of 1/60 s: the bolts land on frames 30, 60, 90 and 120; the camera has been placed for a frame
    // when the watcher sees one land, so it moves on the frame after.
    EXPECT_EQ(ShakeOnsets(mField, *mCamera), (std::vector<int>{31, 61, 91, 121}));
    platform::Preferences::SetInt(platform::services::CAMERA_SHAKE_PREFERENCE, 0);
    EXPECT_TRUE(ShakeOnsets(mField, *mCamera).empty());
    platform::Preferences::DeleteKey(platform::services::CAMERA_SHAKE_PREFERENCE);
}

}  // namespace
