// The figure kinds: which drawing each uses, how tall it is drawn and which troop it is.
#include "platform/render/FigureArt.h"

#include <array>

#include "platform/render/RewardIcons.h"
#include "platform/render/Sketch.h"

namespace platform::render {
namespace {

struct KindInfo {
    std::string_view name;
    int troopId;         ///< −1 for kinds that are no troop
    float designHeight;  ///< world units at scale 1
    float footprint;     ///< world units: half the shadow's width at scale 1
};

constexpr std::array<KindInfo, 42> KINDS{{
    {"spearman", 0, 1.7f, 0.45f},
    {"archer", 1, 1.7f, 0.42f},
    {"swordsman", 2, 1.7f, 0.45f},
    {"horseman", 3, 2.2f, 0.85f},
    {"mage", 4, 1.9f, 0.45f},
    {"warrior", 5, 1.75f, 0.55f},
    {"samknight", 6, 1.8f, 0.45f},
    {"golem", 7, 2.6f, 0.95f},
    {"warmachine", 50, 2.2f, 1.15f},
    {"dragon", 51, 2.1f, 1.0f},
    {"orc_grunt", 100, 1.7f, 0.48f},
    {"orc_archer", 101, 1.7f, 0.45f},
    {"orc_berserker", 102, 1.75f, 0.55f},
    {"orc_hogrider", 103, 1.9f, 0.75f},
    {"orc_shaman", 104, 1.7f, 0.48f},
    {"orc_tank", 105, 2.3f, 1.15f},
    {"skeleton_spearman", 200, 1.7f, 0.42f},
    {"skeleton_archer", 201, 1.7f, 0.42f},
    {"bone_guard", 202, 1.7f, 0.48f},
    {"dark_flyer", 203, 2.0f, 0.95f},
    {"blowpipe_hunter", 300, 1.9f, 0.42f},
    {"tusk_brute", 301, 1.9f, 0.6f},
    {"raptor_rider", 302, 2.3f, 0.85f},
    {"jungle_behemoth", 303, 2.4f, 1.5f},
    {"portal", -1, 3.2f, 1.5f},
    // Projectiles: the design height is the size their drawing is made at (an arrow's length).
    {"arrow", -1, 0.9f, 0.0f},
    {"dart", -1, 0.5f, 0.0f},
    {"orb", -1, 0.5f, 0.0f},
    {"fireball", -1, 0.6f, 0.0f},
    {"shell", -1, 0.6f, 0.0f},
    {"bolt", -1, 1.0f, 0.0f},
    {"bone", -1, 0.6f, 0.0f},
    // Props of the field.
    {"rock", -1, 1.0f, 0.5f},
    {"boulder", -1, 2.2f, 1.1f},
    {"tree", -1, 2.8f, 0.8f},
    {"bush", -1, 0.9f, 0.6f},
    {"tuft", -1, 0.4f, 0.0f},
    {"chest", -1, 1.0f, 0.6f},
    {"chest_open", -1, 1.25f, 0.6f},
    // Chests dropped on the field, by kind.
    {"chest_0", -1, 1.0f, 0.5f},
    {"chest_1", -1, 1.0f, 0.5f},
    {"chest_2", -1, 1.0f, 0.5f},
}};

/// Kept beside the table: FigureKinds hands out a span of names.
constexpr std::array<std::string_view, KINDS.size()> NAMES = [] {
    std::array<std::string_view, KINDS.size()> names{};
    for (std::size_t i = 0; i < KINDS.size(); ++i) names[i] = KINDS[i].name;
    return names;
}();

const KindInfo* Find(std::string_view kind) {
    for (const KindInfo& k : KINDS) {
        if (k.name == kind) return &k;
    }
    return nullptr;
}

}  // namespace

void DrawFigure(Sketch& sketch, std::string_view kind, const FigurePose& pose, const FigureStyle& style) {
    if (kind == "portal") {
        art::DrawPortal(sketch, style);
    } else if (kind.starts_with("chest_") && kind.size() == 7) {
        // The picture's unit square stands on the figure's feet.
        Sketch chest = sketch.Child({-0.5f, -0.1f}, 1.0f);
        DrawChest(chest, kind[6] - '0');
    } else if (art::IsBeast(kind)) {
        art::DrawBeast(sketch, kind, pose, style);
    } else {
        art::DrawHumanoid(sketch, kind, pose, style);
    }
}

float DesignHeight(std::string_view kind) {
    const KindInfo* k = Find(kind);
    return k ? k->designHeight : 1.7f;
}

float FootprintRadius(std::string_view kind) {
    const KindInfo* k = Find(kind);
    return k ? k->footprint : 0.45f;
}

float FallRadians(std::string_view kind) {
    const bool mounted = kind == "horseman" || kind == "orc_hogrider" || kind == "raptor_rider";
    if (art::IsBeast(kind) || mounted) return 0.3f;
    return 1.45f;
}

bool HasDrawing(std::string_view kind) {
    return Find(kind) != nullptr;
}

std::span<const std::string_view> FigureKinds() {
    return NAMES;
}

std::string_view KindOfTroop(int troopId) {
    for (const KindInfo& k : KINDS) {
        if (k.troopId == troopId && troopId >= 0) return k.name;
    }
    return {};
}

}  // namespace platform::render
