// The live troop of the troop detail screen (object "TroopDetail3D"): the shown troop's own figure, large,
// idling, striking now and then, turning, with the upgrade effect.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace platform {
class ParticleEffect;
}

/// One copy lives for the whole run; a reloaded menu scene's copy removes itself at creation. Only the
/// model of the shown troop is active.
class TroopDetail3DCtrl : public platform::Component {
  public:
    static constexpr float STRIKE_EVERY = 2.6f;  ///< seconds between two shown strikes
    static constexpr float TURN_SPEED = 40.0f;   ///< degrees per second the model turns
    static constexpr const char* STRIKE_TRIGGER = "Atk1";

    platform::Ref<platform::GameObject> mSpearMan;    ///< troop 0
    platform::Ref<platform::GameObject> mArcher;      ///< troop 1
    platform::Ref<platform::GameObject> mSwordMan;    ///< troop 2
    platform::Ref<platform::GameObject> mHoresMan;    ///< troop 3
    platform::Ref<platform::GameObject> mMage;        ///< troop 4
    platform::Ref<platform::GameObject> mWarrior;     ///< troop 5
    platform::Ref<platform::GameObject> mSamKnight;   ///< troop 6
    platform::Ref<platform::GameObject> mGolum;       ///< troop 7
    platform::Ref<platform::GameObject> mWarMachine;  ///< troop 50
    platform::Ref<platform::GameObject> mDragon;      ///< troop 51
    platform::Ref<platform::ParticleEffect> mUpgradeVFX;
    int mCurentId = -1;  ///< the troop shown; -1 before the first

    static void Describe(platform::FieldSet<TroopDetail3DCtrl>& f);

    /// The copy that runs; null before the first one is created.
    static TroopDetail3DCtrl* Instance();

    /// Shows the model of troop `id` alone; an unknown id shows none. The same id again changes nothing.
    void ShowChar(int id);
    /// Hides the shown model: a locked troop is seen as its silhouette picture alone, without its live
    /// figure's colours showing round it. The next ShowChar shows a model again.
    void HideChar();
    void OnTroopUpgrade();
    /// The model of a troop id, or null for an id without one.
    platform::GameObject* ModelOf(int id) const;

    void Awake() override;
    void Update() override;

  private:
    bool mIsDuplicate = false;
    float mSinceStrike = 0.0f;  ///< seconds since the shown model last struck
};
