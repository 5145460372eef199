// A portal's tower: its 1000 hit points, the hits it takes, its destruction, and the shots it may fire at
// the player's units with a delayed explosion.
#pragma once

#include "battle/BattleLinks.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/physics/Layers.h"

namespace platform {
class ParticleEffect;
namespace ui {
class Slider;
}
}  // namespace platform

class CharSpawner;
class SpawnerListener;

class TowerCtrl : public platform::Component, public StrikeTarget {
  public:
    static constexpr int MAX_HP = 1000;           ///< hit points of every portal at start and restart
    static constexpr float EXPLOSE_DELAY = 2.0f;  ///< seconds from a shot to its explosion
    static constexpr float DISABLE_DELAY = 2.1f;  ///< seconds from destruction to the portal going away

    float mReloadSpeed = 3.0f;                         ///< seconds between shots
    float mRange = 0.0f;                               ///< world units; only units strictly closer are shot
    platform::Ref<platform::GameObject> mBullet;       ///< kept for the templates; no rule reads it
    platform::Ref<platform::ParticleEffect> mFireVFX;  ///< muzzle flash of a shot
    platform::Ref<platform::GameObject> mExploseVFX;   ///< explosion effect and sound, moved to each impact
    platform::Ref<platform::ui::Slider> mSpawnLoadingBar;  ///< reload progress, when the portal shows it
    platform::Ref<platform::ui::Slider> mHPBar;            ///< the portal's hit points
    platform::LayerMask mCellLayer;                        ///< layers the explosion hits
    bool mIsAlive = true;                                  ///< false from the hit that brought mHp to 0
    platform::Ref<platform::Component> mBattlefield;       ///< the battlefield manager (a SpawnerListener)
    int mDame = 0;                                         ///< attack value of the explosion
    float mHitRange = 0.0f;                                ///< world units; explosion radius
    float mTimer = 0.0f;                                   ///< seconds of reload accumulated
    bool mIsStartSpawn = false;                            ///< kept for the templates; no rule reads it
    int mHp = MAX_HP;                                      ///< hit points
    bool mStartGame = false;                               ///< firing is enabled

    static void Describe(platform::FieldSet<TowerCtrl>& f);

    /// Alive and unlocked, as the portal's spawner says.
    bool IsAlive() const;
    /// One hit: portals have no defence, the whole attack value comes off.
    void OnTakeDame(int dame);
    void Restart();
    void StartGame() { mStartGame = true; }
    void SetBattel(SpawnerListener* battlefield);

    // The shot's timed steps.
    void Fire(platform::Vector3 position);
    void Explose();
    void CalculateDame();
    void DisableObj();

    /// One frame of firing (the spawner system calls it in the update phase).
    void FrameUpdate(float deltaTime);

    // StrikeTarget: how units, weapons and bosses reach the portal.
    eStrikeKind GetStrikeKind() const override { return eStrikeKind::STRIKE_TOWER; }
    bool IsStrikeable() const override { return IsAlive(); }
    int GetStrikeSide() const override { return -1; }
    void OnStrike(int dame, platform::Vector3 direction, bool heavy) override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

  private:
    bool FindTarget(platform::Vector3* targetPosition) const;
    void Destroyed();
    void ShowChild(const char* name, bool visible);
    void PlayChild(const char* name, bool play);
    void PlaceExplosion();
    static void ShowBar(const platform::Ref<platform::ui::Slider>& bar, bool visible);

    platform::Ref<CharSpawner> mSpawner;  ///< the spawner on the same object
    platform::Vector3 mImpactPoint;       ///< world point where the last shot lands
    bool mRegistered = false;
};
