// The way the infinite mode's entry popup reaches the app root that loads the infinite scene.
#pragma once

/// The app root (object "GameMng"): hides the main menu and loads "InfinitiGameScene" behind the loading
/// overlay.
class InfiniteSceneLoader {
  public:
    virtual ~InfiniteSceneLoader() = default;
    virtual void LoadInfinitiGameSence() = 0;
};
