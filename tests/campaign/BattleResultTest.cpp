// Scenario tests of the victory popup in the battle scene: the reveal, the chest's entries after a first
// victory and a replay, the video doubling, the claims and what they grant, and the stars.
#include <algorithm>
#include <string>
#include <vector>

#include "campaign/BattelResultCtrl.h"
#include "campaign/CampaignFixture.h"
#include "platform/anim/Animator.h"
#include "platform/io/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "profile/ArmyProfile.h"
#include "support/LogGuard.h"

namespace campaigntest {
namespace {

using platform::GameObject;

/// What an entry of the reward list shows.
struct Entry {
    std::string sprite;  ///< the item icon, or the card frame
    std::string value;   ///< "Text_Value" of an item, the count of a card
    // Whether the item's "Bonus" child is active; it stays false for a card.
    bool bonus = false;
    std::string picture;  ///< a card's troop picture
    // Memberwise comparison lets a test check a whole reward list, order included, with one
    // EXPECT_EQ.
    bool operator==(const Entry&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Entry.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Entry& e, std::ostream* out) {
    *out << "{" << e.sprite << " " << e.value << (e.bonus ? " bonus" : "") << " " << e.picture << "}";
}

// Searches depth first and returns the first match below root, never root itself, or null when
// there is none. Where a name can occur more than once, narrow the root first, as the campaign end
// test does for a button's label.
GameObject* Named(GameObject& root, const std::string& name) {
    for (GameObject* child : root.GetTransform().Children()) {
        if (child->Name() == name) return child;
        if (GameObject* found = Named(*child, name)) return found;
    }
    return nullptr;
}

/// Stands in for the game's sound player and keeps the sound ids asked for.
class SoundLog : public platform::Component, public BattleSoundPlayer {
  public:
    void PlaySound(int sound) override { played.push_back(sound); }
    int Count(int sound) const { return static_cast<int>(std::count(played.begin(), played.end(), sound)); }
    // Kept in the order played, which the star test relies on to check the sequence of chimes.
    std::vector<int> played;
};

// A test usually opens the battle with the popup, wins it with a chosen reward, opens the chest
// and presses a button by name. Entries reads the list as shown, while Held and Cards read what
// the profile really owns, so display and payment are checked apart.
class BattleResultTest : public CampaignTest {
  protected:
    /// The battle scene with this popup in place of the scene's stand-in, its first frame run.
    void OpenBattleWithPopup(int battle) {
        World().CreateObject("AdsServiceMng").AddComponent<GameFeatures::AdsServiceMng>();
        // The battle is chosen before the scene is loaded, so the scene starts with that level.
        World().CreateObject("BattlefieldMng").AddComponent<BattlefieldMng>().SetLevelID(battle);
        // The video button needs a rewarded video to be ready, so the service gets up to a second
        // to load one.
        World().StepUntil([] { return GameFeatures::AdsServiceMng::Instance()->IsRewardAdsReady(); }, 1.0f);
        ASSERT_TRUE(mField.LoadScene("GamePlaySence"));
        GameObject* ui = World().FindIncludingInactive("MainUI");
        ASSERT_NE(ui, nullptr);
        if (GameObject* standIn = World().FindIncludingInactive("MainUI/New_BattleResultPopup")) {
            standIn->SetName("ResultStandIn");
        }
        GameObject* popup = platform::Resources::Instantiate("UI/Popups/New_BattleResultPopup", ui);
        ASSERT_NE(popup, nullptr);
        Play().mBattleResultPopup.Reset(popup);
        mPopup = popup;
        mCtrl = popup->GetComponent<BattelResultCtrl>();
        ASSERT_NE(mCtrl, nullptr);
        mField.StepFrames(1);
    }

    /// Ends the battle won with this reward and opens the popup as the battle's end step does.
    void Win(std::map<int, int> rewards) {
        // The reward has to be replaced before the battle is ended and the popup entered, since
        // the list is built from it.
        Battle().GetBattleConfig()->mReward.mRewards = std::move(rewards);
        Play().OnGameEnded(true);
        mCtrl->OnEnter();
        // Long enough for the reveal to finish, so the chest's open button can be pressed next.
        StepSeconds(1.5f);
    }

    // False when the object is missing, has no button, is not interactable or refuses the click.
    // The checks run in that order, so a null is never followed and a test can simply assert the
    // result.
    bool Press(const std::string& name) {
        GameObject* object = Named(*mPopup, name);
        auto* button = object ? object->GetComponent<platform::ui::Button>() : nullptr;
        return button && button->IsInteractable() && button->Click();
    }

    void OpenChest() {
        ASSERT_TRUE(Press(BattelResultCtrl::OPEN_BUTTON));
        // Waits for the opening to end instead of a fixed time; the list and the claim buttons are
        // checked only after that. Five seconds is the limit before the test fails.
        ASSERT_TRUE(World().StepUntil([this] { return !mCtrl->IsOpening(); }, 5.0f));
    }

    std::vector<Entry> Entries() const {
        std::vector<Entry> out;
        for (GameObject* entry : mCtrl->mRewardContent->GetTransform().Children()) {
            // An entry marked for destruction can still hang under the content for the rest of the
            // frame. Without this skip a rebuilt list would show old and new entries together.
            if (entry->IsDestroying()) continue;
            Entry e;
            // Items and cards are told apart by the "Icon" child, which only items have.
            if (GameObject* icon = Named(*entry, "Icon")) {
                e.sprite = icon->GetComponent<platform::ui::Image>()->mSprite;
                e.value = Named(*entry, "Text_Value")->GetComponent<platform::ui::Text>()->mText;
                e.bonus = Named(*entry, "Bonus")->ActiveSelf();
            } else {
                e.sprite = entry->GetComponent<platform::ui::Image>()->mSprite;
                // A card's parts are found by position, not by name: child 0 is the picture and
                // child 1 the count. Reordering the card's children breaks this reading.
                e.picture = entry->GetTransform()
                                .GetChild(0)
                                ->GetGameObject()
                                .GetComponent<platform::ui::Image>()
                                ->mSprite;
                e.value = entry->GetTransform()
                              .GetChild(1)
                              ->GetGameObject()
                              .GetComponent<platform::ui::Text>()
                              ->mText;
            }
            out.push_back(e);
        }
        return out;
    }

    static Entry Item(const char* icon, const char* value, bool bonus = false) {
        return {icon, value, bonus, ""};
    }
    // The expected card for a troop in the common frame: Card(3, "3") has the picture
    // UI/TroopIcons/troop_3 and the count "3".
    static Entry Card(int troop, const char* count) {
        return {"UI/CardFrames/frame_common", count, false, "UI/TroopIcons/troop_" + std::to_string(troop)};
    }

    static int Held(int item) {
        return playerProfile::PlayerProfile::Instance().GetInventoryProfile().GetQuantityById(item);
    }
    // A troop without an army entry counts as zero cards, so a before-and-after difference also
    // works for a troop gained in between.
    static int Cards(int troop) {
        const auto* army = playerProfile::PlayerProfile::Instance().GetArmyProfile().GetArmyDefineById(troop);
        return army ? army->_card : 0;
    }

    // Counts the flying copies under the stars object by name and leaves out those already being
    // destroyed, so a star that has landed is not counted again in its last frame.
    int FlyingStars() const {
        int flying = 0;
        for (GameObject* child : mCtrl->mStarsObj->GetTransform().Children())
            flying += child->Name() == BattelResultCtrl::FLYING_STAR && !child->IsDestroying();
        return flying;
    }

    GameObject* mPopup = nullptr;
    BattelResultCtrl* mCtrl = nullptr;
};

TEST_F(BattleResultTest, TheRevealShowsStatisticsStarsAndTheClosedChest) {
    OpenBattleWithPopup(10);
    Battle().GetBattleConfig()->mReward.mRewards = {{playerProfile::ITEM_COIND, 100}};
    Play().OnGameEnded(true);
    // Set after the battle has ended, so these fixed numbers are the ones the popup shows and not
    // the counts of the unfought battle.
    mCtrl->SetDetailInfor(1, 42, 7);
    mCtrl->OnEnter();
    // Checked right after entering, with no frame in between: the parts start hidden and the
    // reveal brings them in.
    EXPECT_FALSE(mCtrl->mStarsObj->ActiveSelf());
    EXPECT_FALSE(mCtrl->mBossKillTxt->GetGameObject().ActiveSelf());
    EXPECT_FALSE(mCtrl->mRewardLayer->ActiveSelf());
    StepSeconds(1.5f);
    for (platform::ui::Text* line :
         {mCtrl->mBossKillTxt.Get(), mCtrl->mEneyKillTxt.Get(), mCtrl->mTroopDieTxt.Get()}) {
        EXPECT_TRUE(line->GetGameObject().ActiveSelf());
        // Full scale means the line's entrance has finished, not merely that the line is active.
        EXPECT_FLOAT_EQ(line->GetTransform().LocalScale().x, 1.0f);
    }
    EXPECT_EQ(mCtrl->mBossKillTxt->mText, "Bosses Killed: 1");
    EXPECT_EQ(mCtrl->mEneyKillTxt->mText, "Enemies Killed: 42");
    EXPECT_EQ(mCtrl->mTroopDieTxt->mText, "Troops Die: 7");
    EXPECT_TRUE(mCtrl->mStarsObj->ActiveSelf());
    EXPECT_TRUE(mCtrl->mRewardLayer->ActiveSelf());
    EXPECT_TRUE(mCtrl->chestLayer->ActiveSelf());
    EXPECT_TRUE(mCtrl->OpenBtn->GetGameObject().ActiveSelf());
    EXPECT_FALSE(mCtrl->claimBtnLayer->ActiveSelf());
    EXPECT_EQ(mCtrl->chestAnim->GetGameObject().GetComponent<platform::ui::Image>()->mSprite,
              "UI/Chest/chest_big")
        << "battle 10 pays the big chest";
}

TEST_F(BattleResultTest, AFirstVictoryListsItemsBonusCashAndCardsAndTheVideoDoublesTheShownValues) {
    OpenBattleWithPopup(10);
    Win({{playerProfile::ITEM_COIND, 100}, {playerProfile::ITEM_BOOK, 1}});
    OpenChest();
    const Entry gold = Item("UI/ItemsIcon/icon_gold", "550");
    const Entry book = Item("UI/ItemsIcon/icon_book", "1");
    const Entry cash = Item("UI/ItemsIcon/icon_gem", "20", true);
    const std::vector<Entry> cards{Card(0, "2"), Card(1, "2"), Card(2, "2"), Card(3, "3")};
    std::vector<Entry> expected{gold, book, cash};
    // The order matters to the comparison: items first, then the bonus cash, then the cards.
    expected.insert(expected.end(), cards.begin(), cards.end());
    EXPECT_EQ(Entries(), expected);
    EXPECT_TRUE(mCtrl->claimBtnLayer->ActiveSelf());
    EXPECT_FALSE(mCtrl->chestLayer->ActiveSelf());
    EXPECT_FALSE(mCtrl->mButtonLayer->ActiveSelf());

    ASSERT_TRUE(Press(BattelResultCtrl::VIDEO_BUTTON));
    StepSeconds(0.5f);
    // Each item value is twice the one above: 550 to 1100, 1 to 2 and the bonus cash 20 to 40. The
    // cards are appended unchanged.
    expected = {Item("UI/ItemsIcon/icon_gold", "1100"), Item("UI/ItemsIcon/icon_book", "2"),
                Item("UI/ItemsIcon/icon_gem", "40", true)};
    expected.insert(expected.end(), cards.begin(), cards.end());
    EXPECT_EQ(Entries(), expected) << "card counts have no Text_Value and stay as dealt";
    EXPECT_EQ(Play().X_RewardValue, 2);
    EXPECT_TRUE(mCtrl->mButtonLayer->ActiveSelf()) << "the doubled claim is offered";
    EXPECT_FALSE(Named(*mPopup, BattelResultCtrl::VIDEO_BUTTON)->ActiveSelf());
}

TEST_F(BattleResultTest, AVideoClosedEarlyDoublesNothingAndClaimPaysTheListAsShown) {
    OpenBattleWithPopup(10);
    Win({{playerProfile::ITEM_COIND, 100}, {playerProfile::ITEM_BOOK, 1}});
    OpenChest();
    // Scripts the outcome before the button is pressed, so the video started by that press is the
    // one closed early.
    mAds.mShowOutcomes = {platform::services::ScriptedRewardedVideo::ShowOutcome::CLOSED_EARLY};
    ASSERT_TRUE(Press(BattelResultCtrl::VIDEO_BUTTON));
    StepSeconds(0.5f);
    EXPECT_EQ(Entries()[0], Item("UI/ItemsIcon/icon_gold", "550"));
    EXPECT_EQ(Play().X_RewardValue, 1);
    EXPECT_FALSE(mCtrl->mButtonLayer->ActiveSelf()) << "no doubled claim is offered";
    // Read just before the press, so the difference is what the claim alone pays. It must be the
    // 550 on show, not the 100 set in the battle's reward.
    const int coins = Held(playerProfile::ITEM_COIND);
    ASSERT_TRUE(Press(BattelResultCtrl::CLAIM_BUTTON));
    EXPECT_EQ(Held(playerProfile::ITEM_COIND) - coins, 550);
}

class ClaimAfterVideoTest : public BattleResultTest, public testing::WithParamInterface<const char*> {};

// Runs once for each ordinary claim button. After the video both must pay the doubled list, though
// neither is the doubled claim itself.
TEST_P(ClaimAfterVideoTest, EveryClaimAfterTheVideoPaysTheDoubledAmountsTheListShows) {
    const std::string claim = GetParam();
    OpenBattleWithPopup(10);
    Win({{playerProfile::ITEM_COIND, 100}, {playerProfile::ITEM_BOOK, 1}});
    OpenChest();
    ASSERT_TRUE(Press(BattelResultCtrl::VIDEO_BUTTON));
    StepSeconds(0.5f);
    const int coins = Held(playerProfile::ITEM_COIND);
    const int books = Held(playerProfile::ITEM_BOOK);
    const int cash = Held(playerProfile::ITEM_CASH);
    // Cards are compared as differences for the same reason as the items. They stay at 2, 2, 2 and
    // 3, since the video leaves card counts alone.
    const std::vector<int> cards{Cards(0), Cards(1), Cards(2), Cards(3)};
    // Checked before the next frame, in which going home would replace the battle scene.
    ASSERT_TRUE(Press(claim));
    EXPECT_EQ(Held(playerProfile::ITEM_COIND) - coins, 1100);
    EXPECT_EQ(Held(playerProfile::ITEM_BOOK) - books, 2);
    EXPECT_EQ(Held(playerProfile::ITEM_CASH) - cash, 40);
    EXPECT_EQ((std::vector<int>{Cards(0) - cards[0], Cards(1) - cards[1], Cards(2) - cards[2],
                                Cards(3) - cards[3]}),
              (std::vector<int>{2, 2, 2, 3}));
    EXPECT_EQ(Play().X_RewardValue, 2) << "the battle's own multiplier is left to the doubled claim";
    // The claim has to save the profile at once, as the file is looked for before another frame
    // runs.
    EXPECT_TRUE(std::filesystem::exists(mFolder / "p.abx"));
    // Only this button moves on to another battle, from 10 to 11, so the level is not checked for
    // the plain claim.
    if (claim == BattelResultCtrl::NEXT_BUTTON) {
        EXPECT_EQ(Battle().mCurentLevelId, 11);
        EXPECT_FALSE(mPopup->ActiveSelf()) << "the next battle hides the popup";
    }
}

INSTANTIATE_TEST_SUITE_P(Claims, ClaimAfterVideoTest,
                         testing::Values(BattelResultCtrl::NEXT_BUTTON, BattelResultCtrl::CLAIM_BUTTON),
                         [](const testing::TestParamInfo<const char*>& test) {
                             // Drops the first seven characters of the button's name to form the
                             // test's name. A shorter button name would make substr throw.
                             return std::string(test.param).substr(7);
                         });

TEST_F(BattleResultTest, AReplayListsOnlyTheItemsAndTheDoubledClaimPaysTwice) {
    // Winning the battle in the profile before the scene opens is what makes the coming victory a
    // replay.
    playerProfile::PlayerProfile::Instance().WinBattle(10, 3);
    OpenBattleWithPopup(10);
    Win({{playerProfile::ITEM_COIND, 100}, {playerProfile::ITEM_BOOK, 1}});
    OpenChest();
    EXPECT_EQ(Entries(), (std::vector<Entry>{Item("UI/ItemsIcon/icon_gold", "550"),
                                             Item("UI/ItemsIcon/icon_book", "1")}));
    EXPECT_TRUE(mCtrl->cardsReward.empty());
    ASSERT_TRUE(Press(BattelResultCtrl::VIDEO_BUTTON));
    StepSeconds(0.5f);
    const int coins = Held(playerProfile::ITEM_COIND);
    // Taken so the check below can show that cash does not change: a replay has no bonus cash, and
    // doubling must not bring any in.
    const int cash = Held(playerProfile::ITEM_CASH);
    ASSERT_TRUE(Press(BattelResultCtrl::CLAIM_DOUBLE_BUTTON));
    EXPECT_EQ(Held(playerProfile::ITEM_COIND) - coins, 1100);
    EXPECT_EQ(Held(playerProfile::ITEM_CASH), cash);
    // The doubled claim uses up the battle's multiplier and sets it back to 1, unlike the other
    // two claims, which leave it at 2.
    EXPECT_EQ(Play().X_RewardValue, 1);
}

TEST_F(BattleResultTest, TheFirstVictoryStartsTheTroopUnlockTutorialOnceTheSecondBattleIsNext) {
    OpenBattleWithPopup(1);
    Win({{playerProfile::ITEM_COIND, 20}});
    OpenChest();
    EXPECT_EQ(mCtrl->cardsReward, (std::map<int, int>{{1, 1}}))
        << "a chest opened before battle 2 gives one archer";
    const int archers = Cards(1);
    // Still 0 after the chest is open, which shows that it is the press on Next that starts the
    // tutorial.
    EXPECT_EQ(platform::Preferences::GetInt("UnlockLevel1"), 0);
    ASSERT_TRUE(Press(BattelResultCtrl::NEXT_BUTTON));
    EXPECT_EQ(platform::Preferences::GetInt("UnlockLevel1"), 1);
    // The card is granted by the claim and not when the chest shows it, so the count was taken
    // after opening.
    EXPECT_EQ(Cards(1) - archers, 1);
}

struct CampaignEndCase {
    int battle;
    int currentBefore;  ///< the next campaign battle before this victory
    // The heading and the label on the Next button, which change independently: battle 37 replayed
    // after the end keeps "Victory!" but offers "Replay".
    const char* title;
    const char* next;
    int battleAfterNext;
};

class CampaignEndTest : public BattleResultTest, public testing::WithParamInterface<CampaignEndCase> {};

TEST_P(CampaignEndTest, TheLastBattleSaysTheCampaignIsCompleteAndNextNeverOpensAnEmptyBattle) {
    const CampaignEndCase& c = GetParam();
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    if (c.battle < c.currentBefore) profile.WinBattle(c.battle, 1);  // a battle behind the player is a replay
    // Set after WinBattle, so the case's value stands whatever that call did to the current
    // battle.
    profile.mCurrentBattleID = c.currentBefore;
    OpenBattleWithPopup(c.battle);
    Win({{playerProfile::ITEM_COIND, 10}});
    GameObject* title = Named(*mPopup, BattelResultCtrl::TITLE_TEXT);
    // Looks for the label inside the Next button, because a search of the whole popup would stop
    // at the first object of that name.
    GameObject* next = Named(*Named(*mPopup, BattelResultCtrl::NEXT_BUTTON), BattelResultCtrl::LABEL_TEXT);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(title->GetComponent<platform::ui::Text>()->mText, c.title);
    EXPECT_EQ(next->GetComponent<platform::ui::Text>()->mText, c.next);
    OpenChest();
    ASSERT_TRUE(Press(BattelResultCtrl::NEXT_BUTTON));
    EXPECT_EQ(Battle().mCurentLevelId, c.battleAfterNext);
    // The configuration must exist before its id is read, and it is also the point of the test:
    // Next has to land on a battle that has one.
    ASSERT_NE(Battle().GetBattleConfig(), nullptr);
    EXPECT_EQ(Battle().GetBattleConfig()->mId, c.battleAfterNext);
    EXPECT_FALSE(Battle().mListSEnemySpawners.empty()) << "the next battle has its portals";
}

// Battle 119 leads on to 120. Battle 120 is the last, so Next repeats it instead of asking for
// 121. With 121 as the current battle the campaign is over, so a win in 37 offers 37 again.
INSTANTIATE_TEST_SUITE_P(Battles, CampaignEndTest,
                         testing::Values(CampaignEndCase{119, 119, "Victory!", "Next", 120},
                                         CampaignEndCase{120, 120, "Campaign complete!", "Replay", 120},
                                         // a replay once every battle is won
                                         CampaignEndCase{37, 121, "Victory!", "Replay", 37}));

TEST_F(BattleResultTest, MissingStarsAreGreyWithoutShine) {
    OpenBattleWithPopup(3);
    const platform::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    // 0.2549 is 65 / 255 to four places.
    const platform::Color grey{0.2549f, 0.2549f, 0.2549f, 1.0f};
    // Goes down and back up on the same popup, so stars lit by an earlier call must turn grey and
    // then light again.
    for (int stars : {3, 2, 1, 3}) {
        SCOPED_TRACE(stars);
        mCtrl->SetStar(stars);
        int index = 1;
        for (platform::ui::Image* star : {mCtrl->m1star.Get(), mCtrl->m2star.Get(), mCtrl->m3star.Get()}) {
            // With two stars the places compare as 1 <= 2, 2 <= 2 and 3 <= 2, so the third stays
            // grey and its shine, child 0, is off.
            const bool earned = index++ <= stars;
            EXPECT_EQ(star->mColor, earned ? white : grey);
            EXPECT_EQ(star->GetTransform().GetChild(0)->GetGameObject().ActiveSelf(), earned);
        }
    }
}

TEST_F(BattleResultTest, EarnedStarsFlyInOneAfterAnotherAndEachPlaceLightsWhenItsStarLands) {
    OpenBattleWithPopup(3);
    // Added before the popup is entered, so the chimes of the landing stars are caught from the
    // first one.
    SoundLog& sounds = World().CreateObject("SoundPlayer").AddComponent<SoundLog>();
    const platform::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    const platform::Color grey{0.2549f, 0.2549f, 0.2549f, 1.0f};
    Battle().GetBattleConfig()->mReward.mRewards = {{playerProfile::ITEM_COIND, 100}};
    Play().OnGameEnded(true);
    mCtrl->SetStar(2);
    mCtrl->OnEnter();
    // Stops on the first frame with a star in the air, which leaves the grey places and the
    // silence to be checked before any landing.
    ASSERT_TRUE(World().StepUntil([this] { return FlyingStars() > 0; }, 2.0f));
    // Both earned stars are on their way; their places wait grey, the missed one is grey for good.
    EXPECT_EQ(FlyingStars(), 2);
    EXPECT_EQ(mCtrl->m1star->mColor, grey);
    EXPECT_EQ(mCtrl->m2star->mColor, grey);
    EXPECT_EQ(sounds.Count(BattleSoundPlayer::SOUND_STAR_1), 0);

    StepSeconds(1.5f);
    EXPECT_EQ(FlyingStars(), 0);
    EXPECT_EQ(mCtrl->m1star->mColor, white);
    EXPECT_EQ(mCtrl->m2star->mColor, white);
    EXPECT_EQ(mCtrl->m3star->mColor, grey);
    EXPECT_TRUE(mCtrl->m2star->GetTransform().GetChild(0)->GetGameObject().ActiveSelf()) << "its shine";
    EXPECT_FALSE(mCtrl->m3star->GetTransform().GetChild(0)->GetGameObject().ActiveSelf());
    for (platform::ui::Image* star : {mCtrl->m1star.Get(), mCtrl->m2star.Get()})
        EXPECT_FLOAT_EQ(star->GetTransform().LocalScale().x, 1.0f) << "the landing swell settles";
    std::vector<int> chimes;
    for (const int sound : sounds.played) {
        // Other sounds may be logged as well, so only ids from the first to the third star chime
        // are kept.
        if (sound >= BattleSoundPlayer::SOUND_STAR_1 && sound <= BattleSoundPlayer::SOUND_STAR_3)
            chimes.push_back(sound);
    }
    // One chime for each earned star in landing order, and none for the missed third.
    EXPECT_EQ(chimes, (std::vector<int>{BattleSoundPlayer::SOUND_STAR_1, BattleSoundPlayer::SOUND_STAR_2}));
    EXPECT_TRUE(mCtrl->mRewardLayer->ActiveSelf());
}

// The first flight is cut off by a second OnEnter. Stars left over from it would still be counted,
// and a place whose star was lost would stay grey.
TEST_F(BattleResultTest, EnteringAgainMidFlightStartsTheStarsAfresh) {
    OpenBattleWithPopup(3);
    Battle().GetBattleConfig()->mReward.mRewards = {{playerProfile::ITEM_COIND, 100}};
    Play().OnGameEnded(true);
    mCtrl->SetStar(3);
    mCtrl->OnEnter();
    ASSERT_TRUE(World().StepUntil([this] { return FlyingStars() > 0; }, 2.0f));
    mCtrl->OnEnter();
    StepSeconds(2.0f);
    EXPECT_EQ(FlyingStars(), 0);
    for (platform::ui::Image* star : {mCtrl->m1star.Get(), mCtrl->m2star.Get(), mCtrl->m3star.Get()})
        EXPECT_EQ(star->mColor, (platform::Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

struct CheerCase {
    bool won;
    // How often the cheer is expected by the end of the test: once for a win, not at all for a
    // defeat.
    int cheers;
};

class VictoryCheerTest : public BattleResultTest, public testing::WithParamInterface<CheerCase> {};

// Fights in the scene with its own popup, since only the sound at the battle's end matters here.
TEST_P(VictoryCheerTest, TheWinnersCheerOnceWhenTheBattleIsWonAndNeverOnADefeat) {
    OpenBattle(3);
    SoundLog& sounds = World().CreateObject("SoundPlayer").AddComponent<SoundLog>();
    Play().StartBattle();
    StepSeconds(2.0f);
    // Rules out a cheer from the start or the fighting, so the final count can come only from the
    // end of the battle.
    EXPECT_EQ(sounds.Count(BattleSoundPlayer::SOUND_VICTORY_CHEER), 0) << "nobody cheers mid-fight";
    if (GetParam().won) {
        // The win is forced by removing the enemy's portals and then the units already on the
        // field; the defeat below needs only the player's portals gone.
        for (CharSpawner* portal : EnemyPortals()) Destroy(*portal);
        KillUnits(VIRUS);
    } else {
        for (CharSpawner* portal : PlayerPortals()) Destroy(*portal);
    }
    // Runs on well past the end, so a cheer repeated on later frames would push the count above
    // one.
    StepSeconds(4.0f);
    EXPECT_EQ(sounds.Count(BattleSoundPlayer::SOUND_VICTORY_CHEER), GetParam().cheers);
}

INSTANTIATE_TEST_SUITE_P(Ends, VictoryCheerTest, testing::Values(CheerCase{true, 1}, CheerCase{false, 0}));

}  // namespace
}  // namespace campaigntest
