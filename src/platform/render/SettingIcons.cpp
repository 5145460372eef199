// The volume icons: blue while a volume is up, grey and struck through in red at zero.
#include "platform/render/SettingIcons.h"

namespace platform::render {
namespace {

using V = Vector2;

// Composes the on and off icons from shared shapes, passing the state's colour in so both states
// keep the same figure. Each lambda draws the body first, then adds the sound waves or the strike
// bar. Shapes sit in a unit square with y up.
constexpr Rgba ON_COLOUR = Rgba::Hex(0x2F6FD6);
constexpr Rgba OFF_COLOUR = Rgba::Hex(0xA7ADB6);
constexpr Rgba STRIKE = Rgba::Hex(0xE0443A);

void Speaker(Sketch& k, Rgba body) {
    k.Poly({{0.12f, 0.38f}, {0.3f, 0.38f}, {0.3f, 0.62f}, {0.12f, 0.62f}}, body);
    k.Poly({{0.28f, 0.38f}, {0.5f, 0.18f}, {0.5f, 0.82f}, {0.28f, 0.62f}}, body);
}

void Waves(Sketch& k, Rgba colour) {
    // Two arcs spreading to the right of the cone.
    k.Curve({0.5f, 0.5f}, 0.16f, -0.8f, 0.8f, 0.06f, colour);
    k.Curve({0.5f, 0.5f}, 0.32f, -0.85f, 0.85f, 0.06f, colour);
}

void Note(Sketch& k, Rgba colour) {
    k.Ellipse({0.3f, 0.24f}, 0.12f, 0.09f, colour, 0.35f);
    k.Ellipse({0.72f, 0.32f}, 0.12f, 0.09f, colour, 0.35f);
    k.Stick({0.4f, 0.27f}, {0.4f, 0.82f}, 0.055f, colour);
    k.Stick({0.82f, 0.35f}, {0.82f, 0.9f}, 0.055f, colour);
    // The beam goes on last so it covers both stem tops: at x = 0.4 it spans about 0.72 to 0.84,
    // and that stem ends at 0.82.
    k.Poly({{0.38f, 0.72f}, {0.84f, 0.8f}, {0.84f, 0.92f}, {0.38f, 0.84f}}, colour);
}

void Strike(Sketch& k) {
    k.Stick({0.14f, 0.12f}, {0.86f, 0.88f}, 0.08f, STRIKE);
}

}  // namespace

void RegisterSettingIcons(IconLibrary& library) {
    library.Register(SOUND_ON_ICON, [](Sketch& k) {
        Speaker(k, ON_COLOUR);
        Waves(k, ON_COLOUR);
    });
    library.Register(SOUND_OFF_ICON, [](Sketch& k) {
        Speaker(k, OFF_COLOUR);
        // The bar must follow the body, because later shapes paint over earlier ones.
        Strike(k);
    });
    library.Register(MUSIC_ON_ICON, [](Sketch& k) { Note(k, ON_COLOUR); });
    library.Register(MUSIC_OFF_ICON, [](Sketch& k) {
        Note(k, OFF_COLOUR);
        Strike(k);
    });
}

}  // namespace platform::render
