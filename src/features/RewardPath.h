// The reward path: steps unlocked by the star total, each with a normal and a gold (triple) reward, and
// the screen (MENU_REWARD_PATH, object "RewardPassMenu") with both tracks, the star ruler and the bar.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "widgets/MenuNavigation.h"

namespace GameFeatures {

enum eRewardPathItemStatus : int { STATUS_CLOCK = 0, STATUS_OPEN = 1, STATUS_CLAIMED = 2 };

struct RewardPathItemConfig {
    int mID = 0;            ///< step id; also what the profile records once claimed
    int mStatus = 0;        ///< eRewardPathItemStatus at the start
    int mInvenItemId = 0;   ///< reward item (eITEM_ID)
    int mNumberOfItem = 0;  ///< quantity of the normal track; the gold track pays three times it
    int mStarRequire = 0;   ///< stars needed
};

struct RewardPathSession {
    int mSesionId = 0;                            ///< not used by the game
    std::vector<RewardPathItemConfig> mListItem;  ///< in track order
};

class RewardPathSystem {
  public:
    static constexpr std::string_view CONFIG_RESOURCE = "GameData/RewardPath/config";

    static RewardPathSystem& Instance();

    /// At start, before the daily missions: the steps of the resource.
    void InitReward();
    /// The steps; nullptr before InitReward (or when the resource is unusable).
    const RewardPathSession* GetSessionConfig() const { return mSessionConfig ? &*mSessionConfig : nullptr; }
    /// The largest star requirement of the steps; 0 without steps.
    int GetMaxStarRequire() const;

    std::optional<RewardPathSession> mSessionConfig;
};

/// The steps a resource text describes: missing keys read as 0, numbers never negative; none when the
/// text is not such a document.
std::optional<RewardPathSession> RewardPathSessionFromText(std::string_view text,
                                                           std::string* problem = nullptr);

}  // namespace GameFeatures

enum RewardPathItemType : int { TYPE_GOLD = 0, TYPE_NORMAL = 1 };

/// One reward of one track. Its child "MainItem" is the claim button.
class RewardPathItem : public platform::Component {
  public:
    static constexpr int GOLD_MULTIPLIER = 3;
    /// The profile records a gold claim as this plus the step id, beside the step id of a normal claim,
    /// so each track's claim is kept on its own across runs.
    static constexpr int GOLD_CLAIM_BASE = 1000000;

    int mID = 0;
    int mStatus = GameFeatures::STATUS_CLOCK;
    int mInvenItemId = 0;
    int mNumberOfItem = 0;  ///< the quantity this item pays
    int mStarRequire = 0;
    int mType = TYPE_NORMAL;
    platform::Ref<platform::ui::Image> mItemIcon;
    platform::Ref<platform::ui::Text> mValueTxt;
    platform::Ref<platform::GameObject> mLockObj;
    platform::Ref<platform::GameObject> mCheckedObj;
    platform::Ref<platform::GameObject> mForgroundObj;  ///< cover of a gold item
    std::string CoinSprite = "UI/ItemsIcon/icon_gold";
    std::string CashSprite = "UI/ItemsIcon/icon_gem";

    static void Describe(platform::FieldSet<RewardPathItem>& f);

    /// The id the profile keeps for a claim of this item.
    int ClaimKey() const { return mType == TYPE_GOLD ? GOLD_CLAIM_BASE + mID : mID; }
    void Init(int id, int status, int itemId, int value, int require);
    void OnUpdateStatus(int totalPlayerStar);
    void OnClaimed();
    platform::ui::Button* ClaimButton() const;

    void OnDestroy() override;

  private:
    void ShowClaimed();

    platform::Event<>::Id mClaimId = 0;
};

class RewardPathMenu : public platform::Component, public MenuScreen {
  public:
    static constexpr float BAR_FIT_DELAY = 0.1f;  ///< seconds before the bar takes the ruler's height

    platform::Ref<platform::GameObject> mNormalPath;  ///< child i: the normal item of step i
    platform::Ref<platform::GameObject> mGoldPath;    ///< child i: the gold item of step i
    platform::Ref<platform::GameObject> mStarPath;    ///< child i: the star marker of step i
    platform::Ref<platform::ui::Slider> mSliderBar;
    platform::Ref<platform::ui::Text> mProcessTxt;
    platform::Ref<platform::GameObject> mPopupNode;  ///< the panel that slides
    std::string mNormalTemplate = "UI/Menus/RewardPathItem";
    std::string mGoldTemplate = "UI/Menus/RewardPathGoldItem";
    std::string mStarTemplate = "UI/Menus/RewardPathStar";
    int mTotalReqireStar = 0;  ///< the largest star requirement

    static void Describe(platform::FieldSet<RewardPathMenu>& f);

    void OnEnter() override;
    void OnExit() override;
    /// Brings every item and the bar up to the current star total (after a battle).
    void UpdateUI();
    bool IsBuilt() const { return mBuilt; }

    void Start() override;

  private:
    void Build();
    void FitBar();
    void HideRoot();
    void ShowProgress(int stars);

    bool mBuilt = false;
    platform::Event<>::Id mCloseId = 0;
};
