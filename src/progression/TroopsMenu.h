// The troops screen ("MainCanVas"/"TroopMenu"): the grid of the ten troop types, the initial-troop chooser
// with the raise of the initial-troop count, and the summary of the player's portals.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "widgets/MenuNavigation.h"

/// One tile of the troop grid. Tapping it opens the troop's detail screen.
class TroopPreview : public platform::Component {
  public:
    static constexpr platform::Color LOCKED_TINT{0.5f, 0.5f, 0.5f, 1.0f};

    platform::Ref<platform::ui::Image> mImage;  ///< the troop's picture
    platform::Ref<platform::ui::Text> mLevel;
    platform::Ref<platform::ui::Text> mName;  ///< card progress
    platform::Ref<platform::ui::Text> mCost;
    platform::Ref<platform::GameObject> mInforIcon;
    platform::Ref<platform::GameObject> mLockIcon;
    platform::Ref<platform::GameObject> mUpgradeable;  ///< shown when an upgrade is affordable now
    platform::Ref<platform::ui::Image> mBottomImage;   ///< the tile's footer
    platform::Ref<platform::ui::Image> mInvenIcon;     ///< currency icon
    std::string mLockSprite;    ///< footer picture while no step is possible; empty: a plain footer
    std::string mUnlockSprite;  ///< footer picture when the troop can be unlocked or upgraded now
    platform::Color mLockColor{0.55f, 0.58f, 0.63f, 1.0f};
    platform::Color mUnlockColor{0.25f, 0.68f, 0.29f, 1.0f};
    std::string mCoinSprite = "UI/ItemsIcon/icon_gold";
    int mTroopId = -1;

    static void Describe(platform::FieldSet<TroopPreview>& f);

    /// Stores the id and fills the tile; a locked troop keeps the cost text and tint as laid out.
    void InitByID(int troopId);
    void UpdateUI();
    void OnClick();

    void Start() override;

  private:
    void Fill(bool firstTime);
    void SetFooter(bool ready);
    platform::Event<>::Id mClickId = 0;
};

class TroopsMenu : public platform::Component, public MenuScreen {
  public:
    static constexpr platform::Color CHOSEN_FOCUS{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr platform::Color PORTAL_OPEN{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr platform::Color PORTAL_LOCKED{1.0f, 0.0f, 0.0f, 1.0f};

    bool mIsInitial = false;                            ///< the troop grid has been built
    platform::Ref<platform::GameObject> mListTroopObj;  ///< the grid; tiles are copies of the tile template
    platform::Ref<platform::GameObject> mTroopTileTemplate;     ///< one TroopPreview tile
    platform::Ref<platform::GameObject> mListInitialTroop;      ///< the chooser's items
    platform::Ref<platform::GameObject> mInitialTroopTemplate;  ///< one InitialTroopCtrl item
    platform::Ref<platform::ui::Button> mUpdateInitTroopBtn;    ///< children "Text_Gold", "Icon_Gold"
    platform::Ref<platform::ui::Text> mCurrentIniforTxt;        ///< "Initial Troops: N"
    platform::Ref<platform::GameObject> mListPortals;  ///< child i: portal i; its first child is the marker
    platform::Ref<platform::ui::Text> mPortalInforTxt;
    platform::Ref<platform::GameObject> mTut_Inittroop;    ///< tutorial pointer at the raise button
    platform::Ref<platform::GameObject> mTut_UnlockTroop;  ///< tutorial pointer at a troop to unlock

    static void Describe(platform::FieldSet<TroopsMenu>& f);

    void OnEnter() override;
    void OnExit() override;
    void UpdatePortalInfor();
    void OnUpdateInitTroop();
    void UpdateInitTroopUI(int troopID);
    void InitTroopInitial();
    void UpdateCostForUpdateInitTroop();

    /// The tile of a troop in the grid; null before the grid is built.
    TroopPreview* TileOf(int troopId) const;

    void Start() override;

  private:
    void BuildGrid();
    void BindButtons();
    void SetCountText(int troopId);
    bool mBound = false;
};
