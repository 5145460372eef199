// The chest, card frame and card pack pictures of the reward screens.
#include "platform/render/RewardIcons.h"

#include <cmath>

#include "platform/render/Icons.h"
#include "platform/render/Palette.h"

namespace platform::render {
namespace {

using V = Vector2;

/// A wooden chest with metal bands and a lock; the big one is darker wood with gold bands and gems.
void Chest(Sketch& k, bool big, bool epic = false) {
    const Rgba wood = epic ? Rgba::Hex(0x5B3A8C) : big ? Rgba::Hex(0x7A3E22) : Rgba::Hex(0xA4622E);
    const Rgba band = big ? colours::GOLD : Rgba::Hex(0xB9BEC6);
    if (epic) k.Glow({0.5f, 0.5f}, 0.62f, Rgba::Hex(0xB58CFF, 150));
    k.Ellipse({0.5f, 0.1f}, 0.42f, 0.06f, Rgba::Hex(0x000000, 70));
    k.Glow({0.5f, 0.55f}, 0.5f, big ? Rgba::Hex(0xFFD75A, 120) : Rgba::Hex(0xFFF1C0, 70));
    // Body, then the rounded lid above it.
    k.Poly({{0.1f, 0.14f}, {0.9f, 0.14f}, {0.9f, 0.54f}, {0.1f, 0.54f}}, wood);
    k.Mark({{0.1f, 0.14f}, {0.9f, 0.14f}, {0.9f, 0.22f}, {0.1f, 0.22f}}, wood.Darker(0.25f));
    k.Poly({{0.08f, 0.52f},
            {0.92f, 0.52f},
            {0.92f, 0.66f},
            {0.84f, 0.78f},
            {0.5f, 0.84f},
            {0.16f, 0.78f},
            {0.08f, 0.66f}},
           wood.Lighter(0.12f));
    k.Mark({{0.16f, 0.74f}, {0.84f, 0.74f}, {0.8f, 0.78f}, {0.5f, 0.82f}, {0.2f, 0.78f}}, wood.Lighter(0.3f));
    for (float x : {0.22f, 0.78f}) {
        k.Poly({{x - 0.05f, 0.14f}, {x + 0.05f, 0.14f}, {x + 0.05f, 0.8f}, {x - 0.05f, 0.8f}}, band);
    }
    k.Poly({{0.08f, 0.5f}, {0.92f, 0.5f}, {0.92f, 0.56f}, {0.08f, 0.56f}}, band.Darker(0.15f));
    // The lock plate and its keyhole.
    k.Poly({{0.42f, 0.38f}, {0.58f, 0.38f}, {0.58f, 0.6f}, {0.42f, 0.6f}}, colours::GOLD);
    k.Dot({0.5f, 0.51f}, 0.025f, Rgba::Hex(0x2A2F3A));
    k.Mark({{0.49f, 0.43f}, {0.51f, 0.43f}, {0.52f, 0.5f}, {0.48f, 0.5f}}, Rgba::Hex(0x2A2F3A));
    if (big) {
        k.Dot({0.22f, 0.36f}, 0.03f, Rgba::Hex(0xD8343A));
        k.Dot({0.78f, 0.36f}, 0.03f, Rgba::Hex(0x2FAE5B));
        k.Dot({0.5f, 0.72f}, 0.035f, Rgba::Hex(0x2F6FD6));
    }
    k.Glow({0.3f, 0.7f}, 0.05f, Rgba::Hex(0xFFFFFF, 200));
}

/// A card: a coloured rim, a light face for the troop picture, and corner gems that grow with rarity.
void CardFrame(Sketch& k, Rgba rim, Rgba face, int gems) {
    k.Poly({{0.06f, 0.02f},
            {0.94f, 0.02f},
            {0.98f, 0.06f},
            {0.98f, 0.94f},
            {0.94f, 0.98f},
            {0.06f, 0.98f},
            {0.02f, 0.94f},
            {0.02f, 0.06f}},
           rim);
    k.Mark({{0.09f, 0.08f}, {0.91f, 0.08f}, {0.91f, 0.92f}, {0.09f, 0.92f}}, face);
    k.Glow({0.5f, 0.62f}, 0.36f, rim.Lighter(0.55f).WithAlpha(150));
    k.Mark({{0.09f, 0.08f}, {0.91f, 0.08f}, {0.91f, 0.3f}, {0.09f, 0.3f}}, rim.Darker(0.2f));
    const V corners[] = {{0.1f, 0.9f}, {0.9f, 0.9f}, {0.1f, 0.1f}, {0.9f, 0.1f}};
    for (int i = 0; i < gems && i < 4; ++i) {
        k.Circle(corners[i], 0.05f, colours::GOLD);
        k.Dot(corners[i], 0.025f, Rgba::Hex(0xFFFFFF, 220));
    }
}

/// A wrapped pack of cards fanned behind it, in the pack's colour, with one to three stars for its size.
void Pack(Sketch& k, Rgba colour, int stars) {
    k.Glow({0.5f, 0.55f}, 0.48f, colour.Lighter(0.5f).WithAlpha(110));
    k.Poly({{0.2f, 0.22f}, {0.66f, 0.16f}, {0.74f, 0.84f}, {0.28f, 0.9f}}, Rgba::Hex(0xF4EFE6));
    k.Poly({{0.3f, 0.16f}, {0.78f, 0.2f}, {0.74f, 0.88f}, {0.26f, 0.84f}}, Rgba::Hex(0xFFFFFF));
    k.Poly({{0.22f, 0.08f}, {0.78f, 0.08f}, {0.8f, 0.78f}, {0.2f, 0.78f}}, colour);
    k.Mark({{0.2f, 0.66f}, {0.8f, 0.66f}, {0.8f, 0.74f}, {0.2f, 0.74f}}, colour.Darker(0.3f));
    k.Mark({{0.2f, 0.16f}, {0.8f, 0.16f}, {0.8f, 0.22f}, {0.2f, 0.22f}}, colour.Darker(0.3f));
    const float step = 0.16f;
    const float first = 0.5f - step * static_cast<float>(stars - 1) * 0.5f;
    for (int i = 0; i < stars; ++i) {
        const V c{first + step * static_cast<float>(i), 0.44f};
        k.Circle(c, 0.065f, colours::GOLD);
        k.Dot(c, 0.03f, Rgba::Hex(0xFFF1B0));
    }
}

/// A prize wheel of eight wedges centred on every eighth of a turn from the top, with a rim of studs
/// and a hub.
void Wheel(Sketch& k) {
    constexpr int WEDGES = 8;
    constexpr float TAU = 6.2831853f;
    constexpr float STEP = 1.0f / (WEDGES * 6);  ///< turn of one straight piece of a wedge's arc
    const V centre{0.5f, 0.5f};
    const Rgba shades[] = {Rgba::Hex(0xF7C531), Rgba::Hex(0x3FAE4B), Rgba::Hex(0xE58A1F),
                           Rgba::Hex(0x2F6FD6)};
    k.Circle(centre, 0.5f, Rgba::Hex(0x7A3E22));
    const auto at = [&](float turn, float radius) {
        return V{centre.x + std::cos(turn * TAU) * radius, centre.y + std::sin(turn * TAU) * radius};
    };
    constexpr float R = 0.45f;
    for (int w = 0; w < WEDGES; ++w) {
        const float a = 0.25f + (static_cast<float>(w) - 0.5f) / WEDGES;
        k.Mark({centre, at(a, R), at(a + STEP, R), at(a + 2 * STEP, R), at(a + 3 * STEP, R),
                at(a + 4 * STEP, R), at(a + 5 * STEP, R), at(a + 6 * STEP, R)},
               shades[w % 4]);
    }
    for (int w = 0; w < WEDGES; ++w) {
        const float a = 0.25f + (static_cast<float>(w) - 0.5f) / WEDGES;
        k.Stick(centre, at(a, R), 0.01f, Rgba::Hex(0xFFF3DC));
        k.Dot(at(a, 0.475f), 0.016f, Rgba::Hex(0xFFF3DC));
    }
    k.Circle(centre, 0.09f, Rgba::Hex(0x7A3E22));
    k.Circle(centre, 0.06f, colours::GOLD);
}

}  // namespace

void DrawChest(Sketch& k, int kind) {
    Chest(k, kind >= 1, kind >= 2);
}

void RegisterRewardIcons(IconLibrary& library) {
    library.Register("UI/Roulette/wheel", Wheel);
    library.Register("UI/Chest/chest_normal", [](Sketch& k) { Chest(k, false); });
    library.Register("UI/Chest/chest_big", [](Sketch& k) { Chest(k, true); });
    library.Register("UI/Chest/chest_epic", [](Sketch& k) { Chest(k, true, true); });
    library.Register("UI/CardFrames/frame_common",
                     [](Sketch& k) { CardFrame(k, Rgba::Hex(0x8C96A3), Rgba::Hex(0xEEF1F5), 0); });
    library.Register("UI/CardFrames/frame_rare",
                     [](Sketch& k) { CardFrame(k, Rgba::Hex(0x2F6FD6), Rgba::Hex(0xE4EEFC), 2); });
    library.Register("UI/CardFrames/frame_epic",
                     [](Sketch& k) { CardFrame(k, Rgba::Hex(0x7A4CC6), Rgba::Hex(0xEFE7FB), 3); });
    library.Register("UI/CardFrames/frame_legend",
                     [](Sketch& k) { CardFrame(k, Rgba::Hex(0xE58A1F), Rgba::Hex(0xFFF3DC), 4); });
    library.Register("UI/CardPacks/pack_small", [](Sketch& k) { Pack(k, Rgba::Hex(0x2F6FD6), 1); });
    library.Register("UI/CardPacks/pack_big", [](Sketch& k) { Pack(k, Rgba::Hex(0x3FAE4B), 2); });
    library.Register("UI/CardPacks/pack_mega", [](Sketch& k) { Pack(k, Rgba::Hex(0x7A4CC6), 3); });
}

}  // namespace platform::render
