// A headless battlefield for battle tests: registration, catalogue, fields, spawning and fights.
#include "support/BattleFixture.h"

#include <nlohmann/json.hpp>

#include "battle/AtkComponent.h"
#include "battle/CharAtkAnimCtrl.h"
#include "battle/RegisterBattle.h"
#include "catalogue/ArmyConfig.h"
#include "catalogue/Catalogue.h"
#include "platform/EngineComponents.h"
#include "platform/anim/Animator.h"
#include "platform/core/Document.h"
#include "platform/io/BuildInfo.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Layers.h"

namespace testsupport {
namespace {

using nlohmann::json;

// The flag is static, so the types are registered by the first battlefield of the process and
// later ones return at once.
void RegisterEverything() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::ComponentRegistry& registry = platform::ComponentRegistry::Global();
    platform::RegisterEngineComponents(registry);
    RegisterBattleComponents(registry);
}

// Anchors from 0 to 1 with a size delta of 0 make the element fill its parent. It has no other
// component, so it serves purely as a container.
json Stretched(const char* name) {
    return {{"name", name},
            {"components", json::array({{{"type", "RectTransform"},
                                         {"mAnchorMin", {0, 0}},
                                         {"mAnchorMax", {1, 1}},
                                         {"mSizeDelta", {0, 0}}}})}};
}

// Builds four formations, Form0 to Form3, matching the four formation ids the constructor puts in
// the army. They differ in name only: each is a single row at the same z.
json Forms(const char* name, int slots, float firstRowZ) {
    json forms = {{"name", name}, {"children", json::array()}};
    for (int f = 0; f < 4; ++f) {
        json form = {{"name", "Form" + std::to_string(f)}, {"children", json::array()}};
        for (int i = 0; i < slots; ++i) {
            // Centres the row on x = 0 with slots 1.5 apart: five slots give -3, -1.5, 0, 1.5 and
            // 3, two give -0.75 and 0.75.
            const float x = (static_cast<float>(i) - static_cast<float>(slots - 1) * 0.5f) * 1.5f;
            form["children"].push_back(
                {{"name", "Slot" + std::to_string(i)}, {"position", {x, 0, firstRowZ}}});
        }
        forms["children"].push_back(form);
    }
    return forms;
}

json Commander(const char* name, int side) {
    return {{"name", name}, {"components", json::array({{{"type", "TheCommanderCtrl"}, {"mType", side}}})}};
}

/// The layers a side's units stand on and its weapons use.
int UnitLayer(int side) {
    return platform::LayerMask::NameToLayer(side == CELL ? "Player" : "Enemy");
}
int WeaponLayer(int side) {
    return platform::LayerMask::NameToLayer(side == CELL ? "PlayerWeapon" : "EnemyWeapon");
}

/// Moves a spawned unit to the other side: tag, layer, weapons and the layers its attacks search.
void ChangeSide(CharactorBehavior& unit, int side) {
    // The early return is needed because the mask swap at the end is not repeatable: running it
    // for a unit already on that side would turn its masks the wrong way round.
    if (unit.mType == side) return;
    platform::GameObject& object = unit.GetGameObject();
    unit.mType = side;
    object.SetTag(TagOfSide(side));
    object.SetLayer(UnitLayer(side));
    // 1 - side gives the other side, which relies on the two sides being numbered 0 and 1.
    const platform::LayerMask foes = platform::LayerMask::Of({UnitLayer(1 - side)});
    for (AtkComponent* weapon : object.GetComponentsInChildren<AtkComponent>(true)) {
        weapon->mType = side;
        weapon->mEnemyLayer = foes;
        // Only objects on the old side's weapon layer are moved; an attack component on another
        // layer keeps the layer it has.
        if (weapon->GetGameObject().Layer() == WeaponLayer(1 - side))
            weapon->GetGameObject().SetLayer(WeaponLayer(side));
    }
    if (auto* special = object.GetComponent<CharAtkAnimCtrl>())
        std::swap(special->mHumanLayer, special->mEnemyLayer);
}

}  // namespace

// Returns a plain document, so a test can add or change objects and pass the dumped text to
// BuildFromJson. The commander names used here are the ones BattleField::Commander looks up.
json SmallFieldScene(int slotsPerForm) {
    json ui = {{"name", "MainUI"},
               {"components", json::array({{{"type", "Canvas"}}})},
               {"children", json::array({Stretched("CharHPBar"), Stretched("CharLvls"),
                                         Stretched("BuffSpdUI"), Stretched("BuffIgnoreDameUI")})}};
    json objects = json::array();
    objects.push_back({{"name", "Battlefield"},
                       {"components", json::array({{{"type", "NavMeshSurface"},
                                                    {"mWalkableMin", {-20, -10}},
                                                    {"mWalkableMax", {20, 70}},
                                                    {"mAgentRadius", 0.45}}})}});
    objects.push_back({{"name", "Main Camera"},
                       {"tag", "MainCamera"},
                       {"position", {0, 20, -10}},
                       {"rotation", {50, 0, 0}},
                       {"components", json::array({{{"type", "Camera"}}})}});
    objects.push_back(
        {{"name", "BattleAudioPlayer"}, {"components", json::array({{{"type", "AudioSource"}}})}});
    objects.push_back(Forms("PlayerForms", slotsPerForm, 10.0f));
    objects.push_back(Forms("EnemyForms", slotsPerForm, 40.0f));
    objects.push_back(Commander("TheCommander", CELL));
    objects.push_back(Commander("EnemyCommander", VIRUS));
    objects.push_back(ui);
    return {{"objects", objects}};
}

// The order matters: the types are registered before a scene can be built, and the asset root is
// set before the catalogue is loaded. The profile is copied before the army is changed, so the
// destructor can put back what was there.
BattleField::BattleField(unsigned long long seed) : mHeadless(seed) {
    RegisterEverything();
    mOldRoot = platform::Resources::Root();
    platform::Resources::SetRoot(platform::SourceAssetsDir());
    // Troop 0 stands for the whole catalogue: once it is found, loading is skipped, so later
    // battlefields in the process reuse the data.
    if (!armyConfig::ArmyConfig::Instance().GetTroopConfigById(0)) catalogue::LoadAll();
    playerProfile::PlayerProfile& profile = playerProfile::PlayerProfile::Instance();
    mSavedProfile = profile;
    playerProfile::ArmyProfile& army = profile.GetArmyProfile();
    // Pairs of formation id and level: ids 0 to 3, each at level 1.
    army.mListForm = {{0, 1}, {1, 1}, {2, 1}, {3, 1}};
    army.mSelectedFormId = 0;
}

// Restores the profile and the asset root while the world still exists, since members are
// destroyed after this body. The registered types and the loaded catalogue stay for the next
// battlefield.
BattleField::~BattleField() {
    playerProfile::PlayerProfile::Instance() = mSavedProfile;
    platform::Resources::SetRoot(mOldRoot);
}

bool BattleField::BuildSmallField(int slotsPerForm) {
    return BuildFromJson(SmallFieldScene(slotsPerForm).dump());
}

bool BattleField::BuildFromJson(std::string_view sceneJson) {
    // With exceptions switched off, bad text gives a discarded value instead of a throw. The scene
    // is then not built and the error string stays empty, which is what selects the "not JSON"
    // message.
    const json scene = json::parse(sceneJson, nullptr, false);
    std::string error;
    if (scene.is_discarded() || !platform::document::InstantiateScene(world(), scene, &error)) {
        platform::log::Error("battle field: " + (error.empty() ? std::string("not JSON") : error));
        return false;
    }
    return true;
}

bool BattleField::LoadScene(std::string_view name) {
    std::string error;
    if (world().Scenes().LoadSceneNow(name, &error)) return true;
    platform::log::Error("battle field: " + error);
    return false;
}

CharactorBehavior* BattleField::Spawn(int troopId, int level, platform::Vector3 position,
                                      const SpawnOptions& options) {
    const armyConfig::TroopConfig* troop = armyConfig::ArmyConfig::Instance().GetTroopConfigById(troopId);
    const armyConfig::TroopAttribute* stats = troop ? troop->GetConfigBylevel(level) : nullptr;
    // An unknown troop or level ends here, before anything has been created, so the world is
    // unchanged.
    if (!stats) return nullptr;
    platform::GameObject* object = platform::Resources::Instantiate(troop->GetUnitTemplatePath(), position,
                                                                    platform::Quaternion::Identity());
    auto* unit = object ? object->GetComponent<CharactorBehavior>() : nullptr;
    if (!unit) return nullptr;
    // The side is changed first because the rotation and the choice of commander below both read
    // mType.
    if (options.side) ChangeSide(*unit, *options.side);
    // Each side faces the other across the field.
    if (unit->mType == VIRUS) object->GetTransform().SetRotation(platform::Quaternion::Euler(0, 180, 0));
    unit->SetUpAttribute(*stats);
    unit->mTroopId = troopId;
    unit->mIsNeedUpdateUI = options.withUI;
    // The attack type is derived from the range in the catalogue entry for this level, not taken
    // from the template.
    unit->mAtkType = AtkTypeForRange(stats->mAtkRange);
    unit->SetupLevel(level);
    // A field without a commander still gets its unit. With registerWithCommander off, the unit
    // knows its commander but is not added to the commander's troops.
    if (TheCommanderCtrl* commander = Commander(unit->mType)) {
        unit->SetCommander(commander);
        if (options.registerWithCommander) commander->AddTroop(object);
    }
    return unit;
}

void BattleField::Freeze(CharactorBehavior& unit) {
    if (auto* agent = unit.GetGameObject().GetComponent<platform::NavMeshAgent>()) agent->SetEnabled(false);
}

// An enabled agent is warped along with the transform, so both agree on the position. For a frozen
// unit moving the transform is enough.
void BattleField::Place(CharactorBehavior& unit, platform::Vector3 position) {
    unit.GetTransform().SetPosition(position);
    if (auto* agent = unit.GetGameObject().GetComponent<platform::NavMeshAgent>();
        agent && agent->Enabled()) {
        agent->Warp(position);
    }
}

// Looks the object up by name at each call, so it follows whatever scene is loaded, and gives null
// when the object or its component is absent.
TheCommanderCtrl* BattleField::Commander(int side) {
    platform::GameObject* object = mHeadless.world().Find(side == CELL ? "TheCommander" : "EnemyCommander");
    return object ? object->GetComponent<TheCommanderCtrl>() : nullptr;
}

// Tagged objects without a CharactorBehavior are skipped. The list is a snapshot, so it has to be
// fetched again after units have spawned or gone.
std::vector<CharactorBehavior*> BattleField::Units(int side) {
    std::vector<CharactorBehavior*> units;
    mHeadless.world().ForEachWithTag(TagOfSide(side), [&units](platform::GameObject& object) {
        if (auto* unit = object.GetComponent<CharactorBehavior>()) units.push_back(unit);
    });
    return units;
}

int BattleField::AliveCount(int side) {
    int alive = 0;
    for (CharactorBehavior* unit : Units(side)) alive += unit->IsAlive() ? 1 : 0;
    return alive;
}

// Returns -1 when both sides still have living units at the time limit. If both sides are empty
// the result is VIRUS, because CELL is returned only when it has a survivor.
int BattleField::FightUntilOneSideIsGone(float maxSeconds) {
    const bool over =
        world().StepUntil([this] { return AliveCount(CELL) == 0 || AliveCount(VIRUS) == 0; }, maxSeconds);
    if (!over) return -1;
    return AliveCount(CELL) > 0 ? CELL : VIRUS;
}

// The result is dereferenced without a check, so the unit's own object must carry an Animator.
platform::Animator& AnimatorOf(CharactorBehavior& unit) {
    return *unit.GetGameObject().GetComponent<platform::Animator>();
}

}  // namespace testsupport
