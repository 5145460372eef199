// The padlock of locked troops, formations, portals and commanders.
#include "platform/render/ProgressionIcons.h"

namespace platform::render {
namespace {

// Draws a padlock from strokes, polygons and a circle, with coordinates between 0 and 1, and
// registers the drawing under LOCK_ICON.
constexpr Rgba BODY = Rgba::Hex(0xE8B33A);
constexpr Rgba BODY_DARK = Rgba::Hex(0xB9801F);
constexpr Rgba SHACKLE = Rgba::Hex(0xC9CED6);
constexpr Rgba KEYHOLE = Rgba::Hex(0x1E2430);

void Padlock(Sketch& k) {
    k.Curve({0.5f, 0.56f}, 0.2f, 0.0f, 3.14159f, 0.09f, SHACKLE);
    // The legs start at the arc's ends, 0.5 ± 0.2, and run to 0.48, just past the body's edge at
    // 0.5, so the body drawn next covers their ends.
    k.Stick({0.3f, 0.56f}, {0.3f, 0.48f}, 0.09f, SHACKLE);
    k.Stick({0.7f, 0.56f}, {0.7f, 0.48f}, 0.09f, SHACKLE);
    k.Poly({{0.18f, 0.1f}, {0.82f, 0.1f}, {0.82f, 0.5f}, {0.18f, 0.5f}}, BODY);
    k.Poly({{0.18f, 0.1f}, {0.82f, 0.1f}, {0.82f, 0.18f}, {0.18f, 0.18f}}, BODY_DARK);
    k.Circle({0.5f, 0.34f}, 0.06f, KEYHOLE);
    k.Stick({0.5f, 0.34f}, {0.5f, 0.22f}, 0.05f, KEYHOLE);
}

}  // namespace

void RegisterProgressionIcons(IconLibrary& library) {
    library.Register(LOCK_ICON, Padlock);
}

}  // namespace platform::render
