// The battle grid screen ("MainCanVas"/"LevelMenu"): every battle of the catalogue, three to a row.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "shell/MenuMng.h"

class GameLevelInfor;

/// The grid is built once, when the screen first starts; entries carry no lock state.
class LevelMenu : public platform::Component, public MenuScreen {
  public:
    static constexpr int ROW_SIZE = 3;  ///< entries per row of the grid

    platform::Ref<GameLevelInfor> mInforPopup;               ///< the battle information popup
    platform::Ref<platform::GameObject> mLevelListTemplate;  ///< a row of three LevelIconCtrl entries
    platform::Ref<platform::GameObject> mContentView;        ///< parent of the rows
    bool mIsInitDone = false;                                ///< the grid has been built

    static void Describe(platform::FieldSet<LevelMenu>& f);

    void ShowLeveInfor(int leveId);
    /// Hides the grid and its popup and hands back to the main menu.
    void BackToMain();
    void InitLevelList();

    void OnEnter() override;
    void OnExit() override;
    void Start() override;

  private:
    void BindButtons();
};
