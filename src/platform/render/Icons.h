// Icons drawn by code, registered under the sprite paths the game asks for: currencies, stars, troop
// portraits and silhouettes, boss marks, badges.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/Sketch.h"

namespace platform::render {

/// Draws an icon on a sketch whose unit square is the icon's box: x 0..1 left to right, y 0..1 bottom
/// to top.
using IconDrawing = std::function<void(Sketch&)>;

class IconLibrary {
  public:
    static constexpr const char* GOLD = "UI/ItemsIcon/icon_gold";
    static constexpr const char* GEM = "UI/ItemsIcon/icon_gem";
    static constexpr const char* BOOK = "UI/ItemsIcon/icon_book";
    static constexpr const char* INFINITY_GEM = "UI/ItemsIcon/icon_infinity_gem";
    static constexpr const char* STAR = "UI/ItemsIcon/icon_star";
    static constexpr const char* STAR_GREY = "UI/ItemsIcon/icon_star_grey";
    static constexpr const char* TROOP_PREFIX = "UI/TroopIcons/troop_";
    static constexpr const char* COMMANDER_PORTRAIT = "UI/Portraits/commander";  ///< a crowned knight
    static constexpr const char* SILHOUETTE_SUFFIX = "_shadow_2";
    static constexpr const char* SHADOW_SUFFIX = "_shadow";

    static IconLibrary& Shared();

    /// Whether a path has a drawing: a registered icon, or a portrait (or silhouette) of a troop that
    /// the game data or the figure kinds know.
    bool Has(std::string_view path) const;
    /// Draws the icon into a screen rectangle, turned by `radians` about its centre and tinted. An
    /// unknown path draws a neutral placeholder and logs one warning per path.
    void Draw(Painter& painter, std::string_view path, const RectF& box, Rgba tint = {},
              float radians = 0.0f);
    /// Registers or replaces a drawing.
    void Register(std::string path, IconDrawing drawing);
    /// Back to the built-in drawings, with no path warned about and no opacity mask kept.
    void RestoreDefaults();
    /// Every fixed path, and the portraits and silhouettes of the troops in the game data.
    std::vector<std::string> KnownPaths() const;

    /// The icon's opacity (0..1) at a point given in fractions of its box, y up; none for an unknown
    /// path. Taps use it to pass through the transparent corners of round icons.
    std::optional<float> AlphaAt(const std::string& path, Vector2 uv);

  private:
    IconLibrary();
    const IconDrawing* Find(std::string_view path) const;
    std::optional<IconDrawing> TroopDrawing(std::string_view path) const;
    const std::vector<std::uint8_t>& Mask(const std::string& path);

    std::map<std::string, IconDrawing, std::less<>> mDrawings;
    std::set<std::string, std::less<>> mWarned;
    std::map<std::string, std::vector<std::uint8_t>, std::less<>> mMasks;  ///< alpha of 64 × 64 renders
};

/// The troop ids with a file in "GameData/ArmyConfig/Troops" ("troop_<id>"), in increasing order.
std::vector<int> TroopIdsInGameData();

}  // namespace platform::render
