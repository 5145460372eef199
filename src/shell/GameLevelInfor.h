// The battle information popup ("MainCanVas"/"GameLevelInfor"): title, boss, enemy portals, rewards and
// a fight button for one campaign battle.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/MenuMng.h"

namespace battleConfig {
class BattleConfig;
}

/// Opens over the main menu or the battle grid; its popup node slides in and out from the left.
class GameLevelInfor : public platform::Component, public MenuScreen {
  public:
    platform::Ref<platform::GameObject> mEnemyPanel;          ///< parent of the enemy entries
    platform::Ref<platform::GameObject> mEnemyTemplate;       ///< image "Mask/Character", text "Text"
    platform::Ref<platform::GameObject> mRewardContent;       ///< parent of the reward entries
    platform::Ref<platform::GameObject> mItemRewardTemplate;  ///< text "Text_Value", image "Icon"
    platform::Ref<platform::ui::RectTransform> mPopup;        ///< the panel whose height follows the boss
    platform::Ref<platform::GameObject> mBossObj;             ///< the boss block, shown for boss battles
    platform::Ref<platform::ui::Image> mBossImg;
    platform::Ref<platform::ui::Text> mbossLvl;
    platform::Ref<platform::ui::Text> mLevelTitle;
    platform::Ref<platform::GameObject> mPopupNode;  ///< the node that slides
    int mLevelId = -1;                               ///< the battle shown
    float Hight_boss = 1100.0f;                      ///< canvas units of the panel with a boss block
    float Hight_Non_boss = 820.0f;                   ///< canvas units of the panel without one

    static void Describe(platform::FieldSet<GameLevelInfor>& f);

    void ShowPopup(int battleId);
    void FightBattle();
    void HidePopup() { OnExit(); }

    void OnEnter() override;
    void OnExit() override;
    void Start() override;

  private:
    void ClearEntries();
    void ShowBoss(const battleConfig::BattleConfig& battle);
    void AddEnemies(const battleConfig::BattleConfig& battle);
    void AddRewards(const battleConfig::BattleConfig& battle);
    void SetPopupHeight(float height);
};
