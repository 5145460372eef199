// One troop on the battlefield: stats from the catalogue, targeting, movement, the attack cycle, hits taken,
// timed effects, boosters, formation bonuses, death and removal, and its hit-point bar and labels.
#pragma once

#include <string>

#include "battle/BattleLinks.h"
#include "catalogue/ArmyConfig.h"
#include "catalogue/TroopRange.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace platform {
class Animator;
class AudioSource;
class Figure;
class NavMeshAgent;
namespace ui {
class RectTransform;
class Slider;
class Text;
}  // namespace ui
}  // namespace platform

class AtkComponent;
class BoosterItemCtrl;
class CharAtkAnimCtrl;
class TheCommanderCtrl;

enum CharactorAnimationState : int {
    ANIME_STATE_IDLE = 0,
    ANIME_STATE_RUN = 1,
    ANIME_STATE_ATK = 2,
    ANIME_STATE_TAKE_DAME = 3,
    ANIME_STATE_DIE = 4,
    ANIME_STATE_VICTORY = 5,
    ANIME_STATE_DEF = 6,
};

/// The side: the player's units carry "CELL_TAG", the enemy's "VIRUS_TAG".
enum CharactorType : int {
    CELL = 0,
    VIRUS = 1,
};

enum eTroopAtkType : int {
    TROOP_ATK_RANGE = 0,
    TROOP_ATK_SHORT = 1,
};

/// The eTroopAtkType a unit of that attack range is spawned with.
constexpr int AtkTypeForRange(float atkRange) {
    return armyConfig::IsRangedAttacker(atkRange) ? TROOP_ATK_RANGE : TROOP_ATK_SHORT;
}

inline constexpr const char* CELL_TAG = "CELL_TAG";
inline constexpr const char* VIRUS_TAG = "VIRUS_TAG";

/// The tag a side's units, portals and boss carry.
inline const char* TagOfSide(int side) {
    return side == CELL ? CELL_TAG : VIRUS_TAG;
}
/// The tag of the side a unit of `side` hunts.
inline const char* EnemyTagOfSide(int side) {
    return side == CELL ? VIRUS_TAG : CELL_TAG;
}

class CharactorBehavior : public platform::Component, public AttackAnimListener {
  public:
    static constexpr float REMOVE_DELAY = 1.6f;          ///< seconds from death to removal
    static constexpr float IGNORE_DAME_TIME = 2.5f;      ///< seconds of damage immunity
    static constexpr float FROZEN_TIME = 5.0f;           ///< seconds of slow
    static constexpr float FROZEN_RATE = 0.3f;           ///< speed factor while slowed
    static constexpr float FORM_ARRIVE_DISTANCE = 0.1f;  ///< world units; a slot this close is reached
    static constexpr float HIT_SLACK = 0.5f;    ///< world units a target may step past the range and be hit
    static constexpr float PUSH_TIME = 0.5f;    ///< seconds of the push-back slide
    static constexpr float PUSH_HEAVY = 0.45f;  ///< push per attack point of a heavy hit
    static constexpr float PUSH_LIGHT = 0.15f;  ///< push per attack point of a light reaction

    // Read by every frame of the unit: side by side, so that a frame touches few cache lines.
    int mHP = 0;                        ///< hit points
    int mType = CELL;                   ///< CharactorType: the side
    int mAnimState = ANIME_STATE_IDLE;  ///< CharactorAnimationState
    int mAtkType = TROOP_ATK_SHORT;     ///< eTroopAtkType, set by the spawner from the range
    float mAtkRange = 0.0f;             ///< world units; also the stopping distance
    float mMoveSpd = 0.0f;              ///< world units per second
    float ATK_COUNTDOWN = -1.0f;        ///< seconds between attack starts at least; not above 0: no minimum
    float mAtkTimer = 0.0f;             ///< seconds accumulated toward ATK_COUNTDOWN
    bool mIsActiveAutoAtk = true;       ///< the per-frame targeting and attack cycle runs
    bool mIsFormMode = false;           ///< serving in a formation
    bool mIsArrivingFormPos = false;    ///< still walking to the slot
    bool mIsActiveATKSPD = false;       ///< the attack-speed boost is on
    bool mIsFrozenActive = false;       ///< slowed
    platform::Ref<platform::GameObject> mTarget;      ///< enemy targeted this frame, or none
    platform::Ref<platform::NavMeshAgent> mNavAgent;  ///< sibling agent

    // Live stats.
    int mDame = 0;                                       ///< attack value dealt per hit
    int mDef = 0;                                        ///< taken off every hit received
    float mAtkSpd = 0.0f;                                ///< attack-animation speed ("AtkSpd")
    int mCurrentFormID = -1;                             ///< formation served in, -1 for none
    bool mIsDiscartAtk = false;                          ///< this unit's hits are heavy hits
    platform::Ref<platform::ui::Text> mLevelTxt;         ///< the level label above the unit
    platform::Ref<platform::Animator> mAnimator;         ///< sibling animator
    platform::Ref<platform::ui::Slider> mHPBar;          ///< maximum = spawn hit points
    platform::Vector3 mPosInForm;                        ///< world position of the formation slot
    int mIndexInForm = -1;                               ///< slot index in the commander's formation
    platform::Ref<TheCommanderCtrl> mCommander;          ///< the side's commander that owns the unit
    platform::Ref<AtkComponent> mDameMaker;              ///< optional weapon carrying a copy of mDame
    platform::Ref<platform::GameObject> mAtkComponent;   ///< optional object whose AtkComponent strikes
    armyConfig::TroopAttribute mDefaltAttribute;         ///< catalogue record of the spawn; never modified
    bool mIsAppliedFormBonus = false;                    ///< the formation bonus is in the stats now
    std::string mAtkSound;                               ///< clip played on a strike
    std::string mDieSound;                               ///< clip played on death
    platform::Ref<platform::AudioSource> _SoundPlayer;   ///< the battle's shared source ("BattleAudioPlayer")
    platform::Ref<platform::Component> mSoundMng;        ///< the sound manager on "SoundPlayer"
    int mTroopId = -1;                                   ///< catalogue troop id
    platform::Ref<BoosterItemCtrl> mBooster;             ///< booster applied at spawn
    bool mIsActiveIgnoreDame = false;                    ///< damage immunity is on
    platform::Ref<platform::GameObject> mIgnoreIcon;     ///< immunity icon (side 0)
    int mLevel = 1;                                      ///< level shown on the label
    platform::Ref<platform::GameObject> mHpBarUINode;    ///< container "CharHPBar"
    platform::Ref<platform::GameObject> mLvlUINode;      ///< container "CharLvls"
    platform::Ref<platform::GameObject> mBuffSpdUINode;  ///< container "BuffSpdUI"
    platform::Ref<platform::GameObject> mBufIgnoreDameUINode;  ///< container "BuffIgnoreDameUI"
    std::string mHumanHpBarPref;                               ///< template of the side-0 hit-point bar
    std::string mEnemyHpBarPref;                               ///< template of the side-1 hit-point bar
    std::string mLvlTxtPref;                                   ///< template of the level label
    std::string mBufSpdPref;                                   ///< template of the speed-boost icon
    std::string mBufIgnoreDamePref;                            ///< template of the immunity icon
    bool mIsNeedUpdateUI = false;                              ///< gets a bar, a label and icons
    platform::Ref<platform::GameObject> mBufSpdIcon;           ///< speed-boost icon (side 0)
    bool mTurnOfDiscartTakeDame = false;  ///< heavy hits get no special reaction on this unit
    bool mTurnOnGetHitEffect = false;     ///< light hits may cause a reaction
    int mNumOfHitToOnEffect = 5;          ///< hits between two chances of a light reaction
    int mGetHitCounter = 0;               ///< hits since the last chance

    static void Describe(platform::FieldSet<CharactorBehavior>& f);

    // Set-up by spawners.
    void SetUpAttribute(const armyConfig::TroopAttribute& attribute);
    void SetupLevel(int level);
    void SetTroopID(int id) { mTroopId = id; }
    void SetCommander(TheCommanderCtrl* commander);
    TheCommanderCtrl* GetCommander() const;
    void SetAtkType(int type) { mAtkType = type; }
    int GetAtkType() const { return mAtkType; }
    int GetCharType() const { return mType; }
    int GetCurrentFomrID() const { return mCurrentFormID; }
    platform::Vector3 GetPosInForm() const { return mPosInForm; }
    void SetAutoAtk(bool isActive) { mIsActiveAutoAtk = isActive; }
    bool IsAlive() const { return mHP > 0; }

    // Targeting, movement and modes.
    void FindTarget();
    void CommandDefend(float x, float y, float z, int indexInForm, int formId);
    void CommandAtk();
    void Victory();
    void SetSoundVolume(float volume);
    void RemoveChar();

    // The attack state's hooks and the end of the hit reaction.
    void OnAtkAnimStart() override;
    void OnAtkAnimationDone() override;
    void OnTakeDameAnimDone() override;

    // Damage and effects.
    void OnTakeDame(int dame, platform::Vector3 direction, bool discartAtk);
    void ActiveIgnoreDame();
    void DeActiveIgnoreDame();
    void ActiveFrozenEffect();
    void DeActiveFrozen();
    void ActiveAtkSpdBoot(bool isActive);
    void UpdateAtkSpd(float rate);
    void SetBooster(BoosterItemCtrl* booster);
    void ApplyFormBonus();
    void ResetFormBonus();

    void SetAnimState(int state);

    /// One frame of the unit (the unit system calls it in the update phase).
    void FrameUpdate(float deltaTime);
    /// Asks the processor for what FrameUpdate reads first (the unit's own fields, its object, target and
    /// agent) a few units ahead of the pass; changes nothing.
    void PrefetchFrame() const;
    /// Places the bar, the label and the icons over the unit (the unit system calls it after movement).
    void PlaceUI(const platform::Vector2& screenPoint, const platform::Vector2& screenSize);
    bool HasUI() const { return mIsNeedUpdateUI && mUIBuilt; }
    /// False for a unit at full health whose bar, level chip and icons are all hidden: there is nothing to
    /// place or to hide, and a widget is placed the frame it shows.
    bool HasWidgetOnShow() const;
    /// The figure drawn for the unit (on it or below it), or null; kept from the last time it was found.
    const platform::Figure* DrawnFigure();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct FormBonus {
        int atk = 0;
        int def = 0;
        float atkSpd = 0.0f;
        float range = 0.0f;
    };

    void AutoAtk(float deltaTime);
    void StartAttack(const platform::Vector3& targetPos);
    void ArriveAtFormSlot();
    void WalkToFormSlot();
    void ResolveHit(platform::GameObject& target);
    bool IsTargetInHitRange(platform::Vector3* targetPos) const;
    platform::Vector3 TargetPosition() const;
    bool IsNoPushTroop() const;
    void PushDameToDealers();
    bool ComputeFormBonus(FormBonus& out) const;
    void BeginHitReaction(platform::Vector3 direction, float pushDistance);
    void Die();
    void PlayOnBattleAudio(const std::string& clip);
    void SetAgentSpeed(float speed);
    void SetAnimFloat(const char* name, float value);
    bool AgentUsable() const;

    void BuildUI();
    platform::GameObject* MakeWidget(const std::string& templatePath, platform::GameObject* container) const;
    void DestroyUI();
    static void ShowIcon(const platform::Ref<platform::GameObject>& icon, bool visible);

    bool mRegistered = false;
    bool mUIBuilt = false;
    bool mRemoved = false;
    long long mFormCommandFrame = -1;             ///< frame of the last walk order to a slot
    platform::Ref<CharAtkAnimCtrl> mAtkAnimCtrl;  ///< special attack of this unit, when it has one
    platform::Ref<platform::AudioSource> mOwnAudio;
    platform::Ref<platform::GameObject> mHPBarObject;  ///< the bar's root widget
    platform::Ref<platform::GameObject> mLevelObject;  ///< the label's root widget
    /// The four widgets' placements, looked up once when they are made.
    platform::Ref<platform::ui::RectTransform> mHPBarRect;
    platform::Ref<platform::ui::RectTransform> mLevelRect;
    platform::Ref<platform::ui::RectTransform> mBufSpdRect;
    platform::Ref<platform::ui::RectTransform> mIgnoreRect;
    platform::Ref<platform::Figure> mFigure;  ///< see DrawnFigure
    FormBonus mAppliedBonus;                  ///< what ApplyFormBonus added, taken back by ResetFormBonus
    float mSpeedBeforeBonus = 0.0f;           ///< mAtkSpd before the bonus, restored when untouched since
    float mSpeedWithBonus = 0.0f;             ///< mAtkSpd right after the bonus
    float mRangeBeforeBonus = 0.0f;           ///< mAtkRange before the bonus, restored when untouched since
    float mRangeWithBonus = 0.0f;             ///< mAtkRange right after the bonus
};
