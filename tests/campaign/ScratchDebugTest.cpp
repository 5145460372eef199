// scratch
#include <gtest/gtest.h>
#include <cstdio>
#include "battle/BossBehavior.h"
#include "battle/TowerCtrl.h"
#include "campaign/BattleSimulation.h"
#include "campaign/CampaignFixture.h"
#include "catalogue/Catalogue.h"

// Plays battle level 30 without a player and prints one status line per simulated second, for at
// most 80 seconds or until the battle has ended. The resource root, data folder and preferences
// are set up before the catalogue and the profile are loaded. The world then gets its managers,
// the scene and an autopilot, in that order. The scene load is the only thing asserted; the rest
// is output to read.
TEST(ScratchDebug, Battle30) {
    platform::Resources::SetRoot(IRONVALE_SOURCE_ASSETS);
    iotest::TempFolder f;
    platform::DataFolder::Set(f.Path());
    platform::Preferences::Open(f / "p.json");
    catalogue::LoadAll();
    auto& p = playerProfile::PlayerProfile::Instance();
    // The profile is a shared singleton, so it is emptied before the defaults are read into it.
    p = {};
    p.IniPlayerProfile(*platform::Resources::LoadText(playerProfile::PlayerProfile::DEFAULT_PROFILE));
    p.mInitialDone = true;
    for (auto& a : p.mArmy.mListArmies) a.ArmyLevel = 25;
    p.mCurrentBattleID = 100;
    campaignSim::RegisterSimComponents();
    // A fixed seed keeps the random draws the same from run to run.
    platform::Random::Shared().Seed(7);
    platform::World world;
    world.CreateObject("AdsServiceMng").AddComponent<GameFeatures::AdsServiceMng>();
    world.CreateObject("BattlefieldMng").AddComponent<BattlefieldComponent::BattlefieldMng>().SetLevelID(30);
    ASSERT_TRUE(world.Scenes().LoadSceneNow("GamePlaySence"));
    world.Step();
    world.CreateObject("P").AddComponent<BattleAutopilot>();
    for (int s = 0; s < 80; ++s) {
        world.StepSeconds(1.0f);
        auto* own = world.Find("TheCommander")->GetComponent<TheCommanderCtrl>();
        auto* en = world.Find("EnemyCommander")->GetComponent<TheCommanderCtrl>();
        std::printf("t=%d P=%d E=%d form=%d eform=%d dead=%d/%d |", s, own->GetTotalAliveTroop(), en->GetTotalAliveTroop(), own->mIsActiveForm, en->mIsActiveForm, own->GetDeadTroop(), en->GetDeadTroop());
        for (auto& r : BattlefieldComponent::BattlefieldMng::Instance()->mListSPlayerSpawners) if (r) std::printf(" [P hp=%d]", r->GetGameObject().GetComponent<TowerCtrl>()->mHp);
        for (auto& r : BattlefieldComponent::BattlefieldMng::Instance()->mListSEnemySpawners) if (r) std::printf(" [E hp=%d]", r->GetGameObject().GetComponent<TowerCtrl>()->mHp);
        world.ForEachWithTag(VIRUS_TAG, [](platform::GameObject& o) {
            if (auto* b = o.GetComponent<BossBehavior>()) { auto q = o.GetTransform().Position(); std::printf(" BOSS(%.1f,%.1f h%d)", q.x, q.z, b->mHP); }
        });
        // The counter rises for each unit found, but only the first 4 are printed, to keep the
        // line short.
        int n=0; world.ForEachWithTag(CELL_TAG, [&n](platform::GameObject& o) {
            if (auto* u = o.GetComponent<CharactorBehavior>()) { if (n++ < 4) { auto q = o.GetTransform().Position(); std::printf(" (%d L%d %.1f,%.1f h%d a%d)", u->mTroopId, u->mLevel, q.x, q.z, u->mHP, u->mDame); } }
        });
        // The counter is reused, so it must go back to 0 before the enemy units, of which 3 are
        // printed.
        n=0; world.ForEachWithTag(VIRUS_TAG, [&n](platform::GameObject& o) {
            if (auto* u = o.GetComponent<CharactorBehavior>()) { if (n++ < 3) { auto q = o.GetTransform().Position(); std::printf(" <%d %.1f,%.1f h%d a%d>", u->mTroopId, q.x, q.z, u->mHP, u->mDame); } }
        });
        std::printf("\n");
        // Checked after printing, so the second in which the battle ends still gets its line.
        if (BattlefieldComponent::BattlefieldMng::Instance()->GetBattleStep() == BattlefieldComponent::BattlefieldMng::eBattleStep::ENDED) break;
    }
    platform::Preferences::Close();
    platform::DataFolder::Clear();
}
