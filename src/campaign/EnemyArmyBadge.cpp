// The enemy counter's colours and picture, taken from the first enemy portal of the battle.
#include "campaign/EnemyArmyBadge.h"

#include <array>
#include <string>

#include "campaign/BattlefieldMng.h"
#include "catalogue/BattleConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectLookup.h"
#include "platform/ui/Image.h"

namespace {

// The armies' main and second colours; a light main colour (the dead army's bone) would not carry the
// white count, so that army's box is its violet with a bone rim.
constexpr std::array<EnemyArmyBadge::Look, 3> LOOKS{
    {{"orc", 0x4E8F3A, 0xA4542B}, {"dead", 0x6B4FA0, 0xD9D2C0}, {"jungle", 0x1F8A80, 0xE0892B}}};

}  // namespace

const EnemyArmyBadge::Look& EnemyArmyBadge::LookOfTroop(int troopId) {
    if (troopId >= 300) return LOOKS[2];
    if (troopId >= 200) return LOOKS[1];
    return LOOKS[0];
}

void EnemyArmyBadge::LateUpdate() {
    const auto* battle = BattlefieldComponent::BattlefieldMng::Instance();
    const battleConfig::BattleConfig* config = battle ? battle->GetBattleConfig() : nullptr;
    if (!config || config->GetId() == mDressedFor || config->GetListSpawner().empty()) return;
    mDressedFor = config->GetId();
    Dress(config->GetListSpawner().front().CHAR_ID);
}

void EnemyArmyBadge::Dress(int troopId) {
    const Look& look = LookOfTroop(troopId);
    if (auto* box = GetGameObject().GetComponent<platform::ui::Image>()) {
        box->mColor = platform::Color::FromHex(look.fill, FILL_ALPHA);
        box->mOutlineColor = platform::Color::FromHex(look.outline);
    }
    if (auto* icon =
            platform::ComponentOn<platform::ui::Image>(platform::FindDescendant(GetGameObject(), "Icon")))
        icon->mSprite = "UI/TroopIcons/troop_" + std::to_string(troopId);
}
