// The new player's profile checked at start: the shipped one passes, each kind of fault is named.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/ArmyConfig.h"
#include "catalogue/BattleConfig.h"
#include "catalogue/Catalogue.h"
#include "profile/DefaultProfileCheck.h"
#include "profile/ProfileFixture.h"

namespace profiletest {
namespace {

// The check compares troop levels with the real catalogues, so these tests need them loaded. The
// fixture loads them for each test and empties them again if it was the one that filled them,
// leaving alone what an earlier test had loaded.
class DefaultProfileCheckTest : public ProfileTest {
  protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // Has to be read before LoadAll, after which the list is no longer empty. The troop list
        // stands for both catalogues when TearDown decides whether to clear.
        mLoaded = armyConfig::ArmyConfig::Instance().nArmyConfig.empty();
        // If loading fails, the test body is skipped but TearDown still runs, and by then mLoaded
        // is already set.
        ASSERT_TRUE(catalogue::LoadAll());
    }
    void TearDown() override {
        // The catalogues go back to how the test found them.
        if (mLoaded) {
            armyConfig::ArmyConfig::Instance().Clear();
            battleConfig::BattleConfigMng::Instance().Clear();
        }
        ProfileTest::TearDown();
    }

    bool mLoaded = false;  ///< the catalogues were empty before this test
};

TEST_F(DefaultProfileCheckTest, TheShippedProfilePasses) {
    std::string problem;
    EXPECT_TRUE(playerProfile::CheckDefaultProfileResource(&problem)) << problem;
}

// Each text has its fault in one place while the parts around it are valid, so the message can be
// compared word for word. The empty object lacks the army as well as the inventory, and it is the
// inventory that is reported.
TEST_F(DefaultProfileCheckTest, EachFaultIsNamedWithItsFieldAndValue) {
    const std::string items = R"("Inventory": {"items": [{"itemId": 0, "quantity": 10}]})";
    const std::string army = R"({"troopId": 0, "troopLevel": 1})";
    const std::string portal = R"({"id": 0, "level": 1, "speed": 6.0})";
    // Puts the given armies and portals beside a valid inventory. The extra text goes in after the
    // closing brace of ArmyProfile, so it must begin with its own comma.
    const auto with = [&](const std::string& armies, const std::string& portals,
                          const std::string& rest = "") {
        return "{" + items + R"(, "ArmyProfile": {"armies": [)" + armies + R"(], "portals": [)" + portals +
               "]}" + rest + "}";
    };
    const struct {
        const char* name;
        std::string text;
        const char* problem;  ///< empty: the profile passes
    } cases[] = {
        {"a playable profile",
         with(army, portal, R"(, "FormProfile": {"Forms": [{"formId": 0, "formLevel": 1}]})"), ""},
        {"not an object", "[1, 2]", "the file is not a JSON object"},
        {"no inventory", "{}", R"("Inventory" is missing)"},
        {"items that are not a list", R"({"Inventory": {"items": 3}})",
         R"("items" of "Inventory" is not an array)"},
        {"an item id in text", R"({"Inventory": {"items": [{"itemId": "0", "quantity": 1}]}})",
         R"("itemId" of "items"[0] of "Inventory" is not an integer)"},
        {"no armies", with("", portal),
         R"("armies" of "ArmyProfile" is empty: a new player needs a troop to fight with)"},
        {"a level the troop lacks", with(R"({"troopId": 0, "troopLevel": 999})", portal),
         R"("troopLevel" of "armies"[0] of "ArmyProfile" is 999, a level troop 0 does not have)"},
        {"a negative card count", with(R"({"troopId": 0, "troopLevel": 1, "card": -1})", portal),
         R"("card" of "armies"[0] of "ArmyProfile" is -1, outside 0 to 1000000000)"},
        {"a portal that never fills", with(army, R"({"id": 0, "level": 1, "speed": 0})"),
         R"("speed" of "portals"[0] of "ArmyProfile" is 0, not above 0)"},
        {"a portal speed missing", with(army, R"({"id": 0, "level": 1})"),
         R"("speed" of "portals"[0] of "ArmyProfile" is missing)"},
        {"no portals", with(army, ""),
         R"("portals" of "ArmyProfile" has no open portal (level 1 or more): no troop could enter)"},
        {"formations that are not a list", with(army, portal, R"(, "FormProfile": {"Forms": {}})"),
         R"("Forms" of "FormProfile" is not an array)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared anew for each case, so a message from the case before cannot pass for this
        // one's.
        std::string problem;
        // An empty expected message stands for a passing profile, so the return value and the
        // message must agree. The first case also shows that a troop's card count may be left out.
        EXPECT_EQ(playerProfile::CheckDefaultProfile(c.text, &problem), std::string(c.problem).empty());
        EXPECT_EQ(problem, c.problem);
    }
}

}  // namespace
}  // namespace profiletest
