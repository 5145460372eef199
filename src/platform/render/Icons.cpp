// The code-drawn icons.
#include "platform/render/Icons.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "platform/io/Log.h"
#include "platform/io/Resources.h"
#include "platform/render/FigureArt.h"
#include "platform/render/Offscreen.h"
#include "platform/render/Palette.h"
#include "platform/render/ProgressionIcons.h"
#include "platform/render/RewardIcons.h"
#include "platform/render/SettingIcons.h"

namespace platform::render {
namespace {

using V = Vector2;

constexpr int MASK_SIZE = 64;  ///< pixels of the renders that answer alpha hit tests
constexpr Rgba SILHOUETTE = Rgba::Hex(0x2A2F3A);
constexpr Rgba SHADOW_GREY = Rgba::Hex(0x5A606C);

/// A five-pointed star: a pentagon and five points, with a darker rim drawn first.
void Star(Sketch& k, V c, float outer, Rgba fill) {
    const float inner = outer * 0.45f;
    const auto point = [&](int i, float r) {
        // Index 0 points straight up and each step turns 36 degrees, so even indices are tips and
        // odd ones are the inner corners between them.
        const float a = PI * 0.5f + static_cast<float>(i) * PI / 5.0f;
        return c + V{std::cos(a) * r, std::sin(a) * r};
    };
    // The first pass is 10% larger and darker, and the second covers all but its edge. With outer
    // 0.46 around y = 0.47 the rim tip reaches 0.47 + 0.506 = 0.976, still inside the unit square.
    for (int pass = 0; pass < 2; ++pass) {
        const float grow = pass == 0 ? 1.0f + 0.1f : 1.0f;
        const Rgba colour = pass == 0 ? fill.Darker(0.45f) : fill;
        k.Mark({point(1, inner * grow), point(3, inner * grow), point(5, inner * grow),
                point(7, inner * grow), point(9, inner * grow)},
               colour);
        for (int tip = 0; tip < 10; tip += 2) {
            // tip + 9 is the corner before the tip: angles repeat every ten steps, so tip 0 takes
            // corner 9 and tip 2 takes 11, the same place as 1. This avoids a negative index.
            k.Mark({point(tip, outer * grow), point(tip + 1, inner * grow), point(tip + 9, inner * grow)},
                   colour);
        }
    }
    k.Mark(
        {point(0, outer * 0.8f), point(1, inner * 0.75f), c + V{0.0f, inner * 0.1f}, point(9, inner * 0.75f)},
        fill.Lighter(0.45f));
}

void Coin(Sketch& k) {
    const Rgba rim = Rgba::Hex(0xC8901A);
    const Rgba face = colours::GOLD;
    // Sits 0.03 lower than the rim drawn over it, so only a dark crescent shows along the bottom
    // edge and gives the coin thickness.
    k.Circle({0.5f, 0.47f}, 0.44f, rim.Darker(0.15f));
    k.Circle({0.5f, 0.5f}, 0.44f, rim);
    k.Circle({0.5f, 0.5f}, 0.36f, face);
    k.Curve({0.5f, 0.5f}, 0.29f, 0.0f, 2.0f * PI, 0.025f, Rgba::Hex(0xD9A521));
    Star(k, {0.5f, 0.49f}, 0.19f, Rgba::Hex(0xE3AE24));
    // Runs from about 109 to 166 degrees, a glint on the upper left at radius 0.4, midway between
    // the face edge at 0.36 and the rim edge at 0.44.
    k.Curve({0.5f, 0.5f}, 0.4f, 1.9f, 2.9f, 0.035f, Rgba::Hex(0xFFF1B0));
}

void Gem(Sketch& k) {
    const Rgba base = Rgba::Hex(0x2FAE5B);
    k.Poly({{0.5f, 0.1f}, {0.92f, 0.56f}, {0.76f, 0.8f}, {0.24f, 0.8f}, {0.08f, 0.56f}}, base);
    k.Mark({{0.3f, 0.74f}, {0.7f, 0.74f}, {0.8f, 0.58f}, {0.2f, 0.58f}}, Rgba::Hex(0x7FE3A4));
    // The three lower facets share the point (0.5, 0.13), and their upper corners meet at x = 0.2
    // and 0.8. Move a shared corner in all of them, or the base colour shows through a gap.
    k.Mark({{0.1f, 0.55f}, {0.2f, 0.57f}, {0.5f, 0.13f}}, Rgba::Hex(0x1F8A45));
    k.Mark({{0.9f, 0.55f}, {0.8f, 0.57f}, {0.5f, 0.13f}}, Rgba::Hex(0x3FC46E));
    k.Mark({{0.2f, 0.57f}, {0.8f, 0.57f}, {0.5f, 0.13f}}, Rgba::Hex(0x35B863));
    k.Glow({0.36f, 0.68f}, 0.12f, Rgba::Hex(0xFFFFFF, 230));
    k.Dot({0.36f, 0.68f}, 0.025f, Rgba::Hex(0xFFFFFF));
}

void Book(Sketch& k) {
    const Rgba cover = Rgba::Hex(0x8A4E2A);
    // The pages go first and stand further right than the cover, so a pale strip stays visible
    // beyond the cover's right edge.
    k.Poly({{0.2f, 0.12f}, {0.78f, 0.1f}, {0.8f, 0.86f}, {0.22f, 0.9f}}, Rgba::Hex(0xF3E7CC));
    k.Poly({{0.16f, 0.14f}, {0.72f, 0.12f}, {0.74f, 0.88f}, {0.18f, 0.9f}}, cover);
    k.Mark({{0.16f, 0.14f}, {0.26f, 0.14f}, {0.28f, 0.9f}, {0.18f, 0.9f}}, cover.Darker(0.3f));
    k.Mark({{0.72f, 0.14f}, {0.8f, 0.16f}, {0.82f, 0.84f}, {0.74f, 0.86f}}, Rgba::Hex(0xEDE0C2));
    k.Circle({0.47f, 0.56f}, 0.12f, colours::GOLD);
    Star(k, {0.47f, 0.56f}, 0.08f, Rgba::Hex(0xE3AE24));
    // The middle point at y = 0.04 lies above its neighbours at -0.02, which cuts the notch in the
    // ribbon's end. Those two tips reach slightly below the unit square.
    k.Poly({{0.55f, 0.14f}, {0.65f, 0.14f}, {0.65f, -0.02f}, {0.6f, 0.04f}, {0.55f, -0.02f}},
           Rgba::Hex(0xD8343A));
}

void InfinityGem(Sketch& k) {
    k.Glow({0.5f, 0.5f}, 0.48f, Rgba::Hex(0xB08CFF, 150));
    k.Poly({{0.5f, 0.05f}, {0.8f, 0.32f}, {0.8f, 0.7f}, {0.5f, 0.95f}, {0.2f, 0.7f}, {0.2f, 0.32f}},
           Rgba::Hex(0x7A4CC6));
    // Covers the left half only, so the vertical centre line becomes the edge between the shaded
    // and the lit side.
    k.Mark({{0.5f, 0.05f}, {0.5f, 0.95f}, {0.2f, 0.7f}, {0.2f, 0.32f}}, Rgba::Hex(0x5E35A8));
    k.Mark({{0.5f, 0.3f}, {0.66f, 0.42f}, {0.66f, 0.62f}, {0.5f, 0.74f}, {0.34f, 0.62f}, {0.34f, 0.42f}},
           Rgba::Hex(0xB79AF0));
    k.Glow({0.5f, 0.52f}, 0.16f, Rgba::Hex(0xFFFFFF, 220));
    k.Mark({{0.58f, 0.86f}, {0.64f, 0.8f}, {0.42f, 0.5f}}, Rgba::Hex(0xE5D8FF, 200));
}

void Check(Sketch& k) {
    k.Circle({0.5f, 0.5f}, 0.44f, Rgba::Hex(0x3FAE4B));
    k.Stick({0.27f, 0.52f}, {0.44f, 0.34f}, 0.1f, colours::WHITE);
    // Starts exactly where the first stroke ends, so the two join in one corner.
    k.Stick({0.44f, 0.34f}, {0.75f, 0.68f}, 0.1f, colours::WHITE);
}

void Notice(Sketch& k, Rgba colour) {
    k.Circle({0.5f, 0.5f}, 0.44f, colour);
    k.Stick({0.5f, 0.76f}, {0.5f, 0.44f}, 0.12f, colours::WHITE);
    k.Circle({0.5f, 0.27f}, 0.07f, colours::WHITE);
}

void Placeholder(Sketch& k) {
    const Rgba frame = Rgba::Hex(0xB9BEC6);
    k.Poly({{0.1f, 0.1f}, {0.9f, 0.1f}, {0.9f, 0.9f}, {0.1f, 0.9f}}, frame);
    k.Mark({{0.18f, 0.18f}, {0.82f, 0.18f}, {0.82f, 0.82f}, {0.18f, 0.82f}}, Rgba::Hex(0xDCE0E6));
    k.Mark({{0.22f, 0.24f}, {0.5f, 0.24f}, {0.38f, 0.52f}}, frame.Darker(0.15f));
    k.Mark({{0.4f, 0.24f}, {0.78f, 0.24f}, {0.6f, 0.6f}}, frame.Darker(0.05f));
    k.Dot({0.68f, 0.68f}, 0.07f, frame.Darker(0.1f));
}

// c is the middle of the lower edge and w the nominal width; everything scales with w. The middle
// spike ends 0.8 w above c, so at c.y = 0.8 and w = 0.34 it reaches 1.072, a little above the unit
// square.
void Crown(Sketch& k, V c, float w) {
    const Rgba gold = colours::GOLD;
    k.Poly({c + V{-w * 0.5f, 0.0f}, c + V{w * 0.5f, 0.0f}, c + V{w * 0.55f, w * 0.3f},
            c + V{-w * 0.55f, w * 0.3f}},
           gold);
    // The spikes start at 0.25 w while the band ends at 0.3 w; this overlap keeps a gap from
    // opening between them.
    k.Poly({c + V{-w * 0.55f, w * 0.25f}, c + V{-w * 0.3f, w * 0.25f}, c + V{-w * 0.52f, w * 0.7f}}, gold);
    k.Poly({c + V{-w * 0.18f, w * 0.25f}, c + V{w * 0.18f, w * 0.25f}, c + V{0.0f, w * 0.8f}}, gold);
    k.Poly({c + V{w * 0.3f, w * 0.25f}, c + V{w * 0.55f, w * 0.25f}, c + V{w * 0.52f, w * 0.7f}}, gold);
    k.Dot(c + V{0.0f, w * 0.14f}, w * 0.08f, Rgba::Hex(0xD8343A));
    k.Dot(c + V{-w * 0.3f, w * 0.14f}, w * 0.06f, Rgba::Hex(0x2F6FD6));
    k.Dot(c + V{w * 0.3f, w * 0.14f}, w * 0.06f, Rgba::Hex(0x3FAE4B));
}

// The backdrop of the portraits. It has to be drawn before the figure and the crown, which would
// otherwise be covered.
void Badge(Sketch& k, const SidePalette& palette) {
    k.Circle({0.5f, 0.5f}, 0.46f, palette.main.Darker(0.3f));
    k.Circle({0.5f, 0.5f}, 0.41f, palette.main);
    k.Glow({0.46f, 0.6f}, 0.36f, palette.main.Lighter(0.5f).WithAlpha(170));
}

/// How large a kind stands in a portrait: tall ones by height, long beasts by length.
float PortraitScale(std::string_view kind) {
    const float height = DesignHeight(kind);
    const float length = FootprintRadius(kind) * 2.2f;
    // The larger extent is brought to 0.7 of the icon. A height of 1.0 with a radius of 0.5 gives
    // a length of 1.1 and a scale of about 0.64. At least one extent must be above zero, as it is
    // the divisor.
    return 0.7f / std::max(height, length);
}

void Figure(Sketch& k, std::string_view kind, const SidePalette& palette, bool silhouette) {
    const float scale = PortraitScale(kind);
    // The figure's origin goes to the middle, 0.14 above the bottom edge; a figure limited by its
    // height then ends at 0.14 + 0.7 = 0.84, and the crown, placed at 0.8, overlaps its top.
    Sketch figure = k.Child({0.5f, 0.14f}, scale);
    if (silhouette) figure.SetSilhouette(true, SILHOUETTE);
    FigurePose pose;
    if (kind == "dragon" || kind == "dark_flyer") pose.wingBeat = 0.6f;
    const FigureStyle style{&palette, 0.2f, false};
    DrawFigure(figure, kind, pose, style);
}

void Spider(Sketch& k, const SidePalette& palette) {
    const Rgba body = Rgba::Hex(0x2E2438);
    for (int side = 0; side < 2; ++side) {
        // Mirrors each leg about x = 0.5.
        const float s = side == 0 ? -1.0f : 1.0f;
        for (int leg = 0; leg < 4; ++leg) {
            // Later legs attach lower, bend less and reach further out: leg 0 has its hip at y =
            // 0.52 and knee at 0.66, leg 3 has them at 0.34 and 0.39.
            const float y = 0.52f - static_cast<float>(leg) * 0.06f;
            const V hip{0.5f + s * 0.08f, y};
            const V knee{0.5f + s * (0.24f + 0.02f * static_cast<float>(leg)),
                         y + 0.14f - 0.03f * static_cast<float>(leg)};
            const V foot{0.5f + s * (0.34f + 0.02f * static_cast<float>(leg)),
                         0.2f + 0.02f * static_cast<float>(leg)};
            k.Stick(hip, knee, 0.035f, body.Lighter(0.15f));
            k.Stick(knee, foot, 0.03f, body.Lighter(0.15f));
        }
    }
    // Body and head come after the legs so that they hide the hip ends.
    k.Ellipse({0.5f, 0.38f}, 0.17f, 0.15f, body);
    k.Mark({{0.46f, 0.44f}, {0.54f, 0.44f}, {0.55f, 0.3f}, {0.45f, 0.3f}}, palette.accent);
    k.Circle({0.5f, 0.56f}, 0.1f, body.Lighter(0.1f));
    k.Dot({0.46f, 0.58f}, 0.025f, Rgba::Hex(0xFF3030));
    k.Dot({0.54f, 0.58f}, 0.025f, Rgba::Hex(0xFF3030));
}

// One row per boss portrait: the constructor registers path as the icon's key and resolves palette
// through PaletteByName.
struct BossIcon {
    const char* path;
    const char* kind;  ///< empty for the spider, which has no troop of its own
    const char* palette;
};

constexpr std::array<BossIcon, 7> BOSSES{{{"Charactors/Orcs/Icon/Orc_axe", "orc_grunt", "orc"},
                                          {"Charactors/Orcs/Icon/Orc_Berserker", "orc_berserker", "orc"},
                                          {"Charactors/Orcs/Icon/Orc_hogRider", "orc_hogrider", "orc"},
                                          {"Charactors/Orcs/Icon/Orc_tank", "orc_tank", "orc"},
                                          {"Charactors/Orcs/Icon/Orc_DrakeFly", "dragon", "orc"},
                                          {"Charactors/Boss/Icon/batBoss", "dark_flyer", "dead"},
                                          {"Charactors/Boss/Icon/SpiderBoss", "", "dead"}}};

/// The id in "UI/TroopIcons/troop_<id>[_shadow_2|_shadow]", and which picture is asked for.
struct TroopPath {
    int id = -1;
    bool silhouette = false;
    bool shadow = false;
};

// For the prefix followed by "12_shadow", the suffix is cut off and "12" is left, giving id 12
// with shadow set. Anything that does not fit the pattern yields nullopt.
std::optional<TroopPath> ParseTroopPath(std::string_view path) {
    const std::string_view prefix = IconLibrary::TROOP_PREFIX;
    if (!path.starts_with(prefix)) return std::nullopt;
    std::string_view rest = path.substr(prefix.size());
    TroopPath out;
    if (rest.ends_with(IconLibrary::SILHOUETTE_SUFFIX)) {
        out.silhouette = true;
        rest.remove_suffix(std::string_view(IconLibrary::SILHOUETTE_SUFFIX).size());
    } else if (rest.ends_with(IconLibrary::SHADOW_SUFFIX)) {
        out.shadow = true;
        rest.remove_suffix(std::string_view(IconLibrary::SHADOW_SUFFIX).size());
    }
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), out.id);
    // The digits must use up the whole remainder. An empty remainder, "12x", a negative number or
    // one too large for int is refused; leading zeros are accepted, so "007" means 7.
    if (ec != std::errc() || end != rest.data() + rest.size() || out.id < 0) return std::nullopt;
    return out;
}

// A troop counts as known if it has a figure kind or, failing that, a data file. The file lookup
// runs only when there is no kind.
bool TroopKnown(int id) {
    if (!KindOfTroop(id).empty()) return true;
    return Resources::FilePath("GameData/ArmyConfig/Troops/troop_" + std::to_string(id)).has_value();
}

}  // namespace

std::vector<int> TroopIdsInGameData() {
    std::vector<int> ids;
    std::error_code ec;
    const std::filesystem::path folder = Resources::Root() / "GameData" / "ArmyConfig" / "Troops";
    // With the error_code overload a folder that cannot be opened gives an empty range, hence an
    // empty list, instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() != ".json" || !name.starts_with("troop_")) continue;
        int id = -1;
        // Skips the six characters of "troop_". The end check below drops names with a tail, such
        // as "troop_12_old".
        const auto [end, err] = std::from_chars(name.data() + 6, name.data() + name.size(), id);
        if (err == std::errc() && end == name.data() + name.size() && id >= 0) ids.push_back(id);
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Built on first use and kept for the rest of the program.
IconLibrary& IconLibrary::Shared() {
    static IconLibrary library;
    return library;
}

IconLibrary::IconLibrary() {
    Register(GOLD, Coin);
    Register(GEM, Gem);
    Register(BOOK, Book);
    Register(INFINITY_GEM, InfinityGem);
    Register(STAR, [](Sketch& k) { Star(k, {0.5f, 0.47f}, 0.46f, Rgba::Hex(0xF7C531)); });
    Register(STAR_GREY, [](Sketch& k) { Star(k, {0.5f, 0.47f}, 0.46f, Rgba::Hex(0xA7ADB6)); });
    Register("UI/ItemsIcon/check_green", Check);
    Register("UI/ItemsIcon/notification_small_icon_red", [](Sketch& k) { Notice(k, Rgba::Hex(0xE0443A)); });
    Register("UI/ItemsIcon/notification_small_icon_green", [](Sketch& k) { Notice(k, Rgba::Hex(0x3FAE4B)); });
    for (const BossIcon& boss : BOSSES) {
        const std::string kind = boss.kind;
        // The drawing keeps this pointer for as long as it is registered, so the palette must
        // outlive the library. The kind is copied into the drawing instead.
        const SidePalette* palette = &PaletteByName(boss.palette);
        Register(boss.path, [kind, palette](Sketch& k) {
            Badge(k, *palette);
            if (kind.empty()) {
                Spider(k, *palette);
            } else {
                Figure(k, kind, *palette, false);
            }
            Crown(k, {0.5f, 0.8f}, 0.34f);
        });
    }
    Register(COMMANDER_PORTRAIT, [](Sketch& k) {
        const SidePalette& palette = PaletteByName("player");
        Badge(k, palette);
        Figure(k, "samknight", palette, false);
        Crown(k, {0.5f, 0.8f}, 0.34f);
    });
    // These get the object itself. The constructor also runs while Shared() initialises its
    // static, and calling Shared() again from there would be undefined behaviour.
    RegisterSettingIcons(*this);
    RegisterRewardIcons(*this);
    RegisterProgressionIcons(*this);
}

// Replaces the whole state, so later registrations, cached troop drawings, masks and the record of
// warnings given all go. Pointers from Find and references from Mask must not be used afterwards.
void IconLibrary::RestoreDefaults() {
    *this = IconLibrary();
}

void IconLibrary::Register(std::string path, IconDrawing drawing) {
    // A replaced drawing may have another shape, so its cached mask is dropped and AlphaAt renders
    // a new one. This must precede the next line, which moves path away.
    mMasks.erase(path);
    mDrawings[std::move(path)] = std::move(drawing);
}

const IconDrawing* IconLibrary::Find(std::string_view path) const {
    const auto it = mDrawings.find(path);
    return it == mDrawings.end() ? nullptr : &it->second;
}

// Builds a drawing from the id in the path, or returns nullopt if the path is no troop path or the
// troop is unknown. Nothing is stored here; Draw does that.
std::optional<IconDrawing> IconLibrary::TroopDrawing(std::string_view path) const {
    const std::optional<TroopPath> troop = ParseTroopPath(path);
    if (!troop || !TroopKnown(troop->id)) return std::nullopt;
    const std::string_view known = KindOfTroop(troop->id);
    // A troop that has a data file but no kind of its own is drawn as a soldier. The string is
    // owned because the lambdas below outlive this call.
    const std::string kind = known.empty() ? "soldier" : std::string(known);
    const SidePalette* palette = &PaletteOfTroop(troop->id);
    // Both variants are the bare figure in one flat colour, without a badge, so the area around it
    // stays empty.
    if (troop->silhouette || troop->shadow) {
        const Rgba colour = troop->silhouette ? SILHOUETTE : SHADOW_GREY;
        return IconDrawing([kind, palette, colour](Sketch& k) {
            Sketch figure = k.Child({0.5f, 0.14f}, PortraitScale(kind));
            figure.SetSilhouette(true, colour);
            DrawFigure(figure, kind, FigurePose{}, FigureStyle{palette, 0.2f, false});
        });
    }
    return IconDrawing([kind, palette](Sketch& k) {
        Badge(k, *palette);
        Figure(k, kind, *palette, false);
    });
}

// True exactly when Draw would find a drawing rather than fall back to the placeholder, but
// without building one.
bool IconLibrary::Has(std::string_view path) const {
    if (Find(path)) return true;
    const std::optional<TroopPath> troop = ParseTroopPath(path);
    return troop && TroopKnown(troop->id);
}

std::vector<std::string> IconLibrary::KnownPaths() const {
    std::vector<std::string> paths;
    for (const auto& [path, drawing] : mDrawings) paths.push_back(path);
    // Only troops with a data file are added here. One known by its kind alone appears only if its
    // path is already in mDrawings.
    for (const int id : TroopIdsInGameData()) {
        const std::string portrait = TROOP_PREFIX + std::to_string(id);
        paths.push_back(portrait);
        paths.push_back(portrait + SHADOW_SUFFIX);
        paths.push_back(portrait + SILHOUETTE_SUFFIX);
    }
    std::sort(paths.begin(), paths.end());
    // Draw stores troop drawings in mDrawings, so their paths can turn up in both loops. unique
    // removes only neighbouring duplicates and relies on the sort above.
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

void IconLibrary::Draw(Painter& painter, std::string_view path, const RectF& box, Rgba tint, float radians) {
    const float side = std::min(box.w, box.h);
    // Too small or fully transparent: nothing is drawn, and an unknown path gives no warning
    // either.
    if (side <= 0.5f || tint.a == 0) return;
    const Vector2 centre = box.Center();
    // The icon keeps its square shape, centred in the box: in a 200 by 100 box it is 100 wide with
    // 50 free on either side. The origin is the lower left corner, since the painter's y grows
    // downwards and the sketch's upwards.
    Sketch k(painter, {centre.x - side * 0.5f, centre.y + side * 0.5f}, side, 1.0f);
    // The outline scales with the icon but never drops below 1, which applies to sides under 40.
    k.SetOutline(std::max(1.0f, side * 0.025f));
    k.SetTint(tint);
    if (radians != 0.0f) k.SetTilt(radians, {0.5f, 0.5f});
    if (const IconDrawing* drawing = Find(path)) {
        (*drawing)(k);
        return;
    }
    if (std::optional<IconDrawing> troop = TroopDrawing(path)) {
        // Kept, so the next frame finds it without building it again.
        (*troop)(k);
        // Moved only after it has run. It is placed directly rather than through Register, so a
        // mask already cached for this path survives.
        mDrawings.emplace(std::string(path), std::move(*troop));
        return;
    }
    // insert reports true only the first time, so a missing icon drawn every frame is logged once.
    if (mWarned.insert(std::string(path)).second) log::Warn("no icon for sprite '" + std::string(path) + "'");
    Placeholder(k);
}

// Renders the icon once and keeps its alpha, row by row from the top. The reference holds until
// Register is called for the same path or RestoreDefaults runs.
const std::vector<std::uint8_t>& IconLibrary::Mask(const std::string& path) {
    if (const auto it = mMasks.find(path); it != mMasks.end()) return it->second;
    // Starts out fully transparent. If the offscreen target fails, this empty mask is cached and
    // every lookup in it gives 0.
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(MASK_SIZE * MASK_SIZE), 0);
    OffscreenTarget target(MASK_SIZE, MASK_SIZE);
    if (target.Ok()) {
        Painter painter(target.Renderer());
        painter.Clear(Rgba{0, 0, 0, 0});
        Draw(painter, path, {0.0f, 0.0f, static_cast<float>(MASK_SIZE), static_cast<float>(MASK_SIZE)});
        // Pending drawing has to reach the target before its pixels are read.
        painter.Flush();
        for (int y = 0; y < MASK_SIZE; ++y) {
            for (int x = 0; x < MASK_SIZE; ++x)
                alpha[static_cast<std::size_t>(y * MASK_SIZE + x)] = target.PixelAt(x, y).a;
        }
    }
    return mMasks.emplace(path, std::move(alpha)).first->second;
}

// Returns the opacity from 0 to 1 at uv, whose y grows upwards. nullopt means there is no icon, as
// opposed to 0 for a transparent spot; checking Has first keeps the placeholder from being
// rendered as a mask.
std::optional<float> IconLibrary::AlphaAt(const std::string& path, Vector2 uv) {
    if (!Has(path)) return std::nullopt;
    const std::vector<std::uint8_t>& mask = Mask(path);
    const int x = std::clamp(static_cast<int>(uv.x * MASK_SIZE), 0, MASK_SIZE - 1);
    // Flipped because mask rows count from the top: uv (0.25, 0.9) gives column 16 and row 6,
    // index 400. The clamp maps an edge value of 64 to 63 and pulls points outside the icon to its
    // border.
    const int y = std::clamp(static_cast<int>((1.0f - uv.y) * MASK_SIZE), 0, MASK_SIZE - 1);
    return static_cast<float>(mask[static_cast<std::size_t>(y * MASK_SIZE + x)]) / 255.0f;
}

}  // namespace platform::render
