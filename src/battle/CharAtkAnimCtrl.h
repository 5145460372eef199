// The special attacks of particular troop kinds: arrows and orbs as pictures of the hit, breath, the war
// machine's charged blast, the owl strike sequence and the orc tank's shell with its splash.
#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/physics/Layers.h"
#include "platform/time/Routine.h"

namespace platform {
class ParticleEffect;
}

enum CharaterAnimDef : int {
    CHAR_HUMAN_ARCHER = 0,
    CHAR_HUMAN_MAGE = 1,
    CHAR_HUMAN_DRAGON = 2,
    CHAR_HUMAN_TANK = 3,
    CHAR_HUMAN_OWLBATTLE = 4,
    CHAR_ORC_DARKE_FLY = 10,
    CHAR_ORC_TANK = 11,
};

class CharAtkAnimCtrl : public platform::Component {
  public:
    static constexpr float BREATH_DELAY = 0.25f;   ///< seconds from strike start to the breath
    static constexpr float ARROW_TIME = 0.2f;      ///< seconds of flight per 10 world units
    static constexpr float ORB_TIME = 0.65f;       ///< seconds of flight per 10 world units
    static constexpr float ORB_HEIGHT = 1.0f;      ///< world units above the unit the orb flies at
    static constexpr float SHELL_TIME = 1.04f;     ///< seconds of a shell's flight
    static constexpr float SHELL_SPLASH = 2.85f;   ///< world units around the impact
    static constexpr float BLAST_RADIUS = 3.85f;   ///< world units around the blast centre
    static constexpr float BLAST_REATTACH = 3.0f;  ///< seconds the blast stays where it fired
    static constexpr float OWL_WINDUP = 0.65f;     ///< seconds before the first strike point
    static constexpr float OWL_STEP = 0.2f;        ///< seconds between two strike points
    static constexpr float OWL_RADIUS = 1.55f;     ///< world units around each strike point
    static inline constexpr platform::Vector3 BLAST_HOME{0.0f, 0.0f, 5.8f};  ///< the blast's local spot

    platform::Ref<platform::ParticleEffect> mParticleEffect;  ///< the breath (dragon, dark flyer)
    platform::Ref<platform::GameObject> mPhysicObj;           ///< kept for the templates; no rule reads it
    std::string mAtkObjTemplate;                              ///< projectile: arrow, orb or shell
    platform::Ref<platform::GameObject> mSpawBulletPos;       ///< where arrows and shells appear
    float delayTimeFormAnimStart = 0.0f;                      ///< kept for the templates; no rule reads it
    int mDefine = CHAR_HUMAN_ARCHER;                          ///< CharaterAnimDef
    std::string ExploseVFXTemplate;                           ///< the shell explosion
    platform::Ref<platform::GameObject> mExploseVFX;          ///< the one explosion, made at first use
    platform::LayerMask mHumanLayer;                          ///< layers an enemy special attack hits
    platform::LayerMask mEnemyLayer;                          ///< layers a player special attack hits
    int mDame = 0;                                            ///< attack value, copied from the unit
    platform::Ref<platform::GameObject> mTankChargingVfx;     ///< the war machine's charge
    platform::Ref<platform::GameObject> mTankFireVfx;         ///< its blast, left where it fired for a while
    platform::Ref<platform::GameObject> mHumanTankAtkPos;     ///< centre of the blast
    platform::Ref<platform::GameObject> mTanksFirePos;        ///< muzzle
    float mTankChargingTime = 0.6f;                           ///< seconds of charge before the blast
    platform::Ref<platform::GameObject>
        mOwlBattleAtkVFXList;   ///< children: the owl's strike points, in order
    platform::Vector3 mTarget;  ///< last target position handed in

    static void Describe(platform::FieldSet<CharAtkAnimCtrl>& f);

    void StartAtkAnim(platform::Vector3 target);
    void StopAtkAnim(platform::Vector3 target, bool isInRange);
    /// The attack state left because the unit died: the effects of the strike stop and nothing is
    /// released (no arrow, orb or shell).
    void CancelAtkAnim();

    void PlayVFX();
    void TankFire();
    void ReAttachTankFire();
    platform::Routine OwlBattleAtk();

    void OnDestroy() override;

  private:
    void ShootArrow();
    void ShootOrb();
    void ShootShell();
    void ShellExplose(platform::GameObject& shell, platform::Vector3 impact);
    void HitUnitsAround(platform::Vector3 center, float reach, platform::LayerMask layers,
                        platform::Vector3 from);
    platform::Vector3 LaunchPoint() const;
    platform::GameObject* MakeProjectile(platform::Vector3 position) const;
    void Fly(platform::GameObject& projectile, platform::Vector3 to, float seconds);
};
