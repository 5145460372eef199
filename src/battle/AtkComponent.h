// A weapon of a unit or boss: hits by contact while live, or one delayed area hit per strike.
#pragma once

#include "platform/core/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"

class AtkComponent : public platform::Component, public platform::TriggerListener {
  public:
    int mType = 0;                                  ///< side of the wielder (CharactorType)
    bool mStartAtk = false;                         ///< the weapon is live
    bool mDiscartAtk = false;                       ///< its hits are heavy hits
    platform::Ref<platform::GameObject> mTrailFVX;  ///< trail shown while the weapon is live
    float radius = 1.0f;                            ///< world units; reach of the delayed area hit
    platform::LayerMask mEnemyLayer;                ///< layers the area hit searches
    bool mIsDameOnce = false;  ///< area mode: one delayed area hit per strike instead of contact hits
    float _delayTime = 0.6f;   ///< seconds from the strike's start to the area hit
    int mDame = 0;             ///< attack value, copied from the wielder whenever its attack changes

    static void Describe(platform::FieldSet<AtkComponent>& f);

    /// Live or not: the wielder calls it with true at strike start and false at strike end.
    void ActiveAtk(bool status);
    /// The delayed area hit.
    void OnCaculateDameOnce();

    void OnTriggerEnter(platform::Collider& other) override;
    void Start() override;

  private:
    void ShowTrail(bool visible);
    platform::Vector3 PushFrom(const platform::GameObject& victim) const;
};
