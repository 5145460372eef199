// Drawings of the soldiers: a body, a head and the kind's mark, on foot or on a mount.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/FigureArt.h"

namespace platform::render::art {
namespace {

using V = Vector2;

enum class Gear { Bare, Helmet, Hood, WizardHat, Kabuto, HornedHelm, OrcKnot, Skull, Feathers, Tusked };
enum class Garb { Tunic, Armour, Robe, Bare, Vest, Bones };
enum class Arms {
    Spear,
    Bow,
    SwordShield,
    Staff,
    Hammer,
    Katana,
    Axe,
    TwinAxes,
    Club,
    BoneShield,
    Blowpipe,
    Totem,
    Lance
};
enum class Mount { None, Horse, Hog, Raptor };

struct Look {
    Gear gear = Gear::Helmet;
    Garb garb = Garb::Tunic;
    Arms arms = Arms::Spear;
    Mount mount = Mount::None;
    float bulk = 1.0f;  ///< torso width factor
};

struct Kind {
    std::string_view name;
    Look look;
};

constexpr std::array<Kind, 19> KINDS{{
    {"spearman", {Gear::Helmet, Garb::Tunic, Arms::Spear, Mount::None, 1.0f}},
    {"archer", {Gear::Hood, Garb::Tunic, Arms::Bow, Mount::None, 0.92f}},
    {"swordsman", {Gear::Helmet, Garb::Tunic, Arms::SwordShield, Mount::None, 1.0f}},
    {"horseman", {Gear::Helmet, Garb::Armour, Arms::Lance, Mount::Horse, 1.0f}},
    {"mage", {Gear::WizardHat, Garb::Robe, Arms::Staff, Mount::None, 0.95f}},
    {"warrior", {Gear::HornedHelm, Garb::Armour, Arms::Hammer, Mount::None, 1.25f}},
    {"samknight", {Gear::Kabuto, Garb::Armour, Arms::Katana, Mount::None, 1.05f}},
    {"orc_grunt", {Gear::OrcKnot, Garb::Vest, Arms::Axe, Mount::None, 1.1f}},
    {"orc_archer", {Gear::OrcKnot, Garb::Vest, Arms::Bow, Mount::None, 1.0f}},
    {"orc_berserker", {Gear::OrcKnot, Garb::Bare, Arms::TwinAxes, Mount::None, 1.25f}},
    {"orc_hogrider", {Gear::OrcKnot, Garb::Vest, Arms::Club, Mount::Hog, 1.1f}},
    {"orc_shaman", {Gear::Skull, Garb::Robe, Arms::Totem, Mount::None, 1.0f}},
    {"skeleton_spearman", {Gear::Skull, Garb::Bones, Arms::Spear, Mount::None, 0.8f}},
    {"skeleton_archer", {Gear::Skull, Garb::Bones, Arms::Bow, Mount::None, 0.8f}},
    {"bone_guard", {Gear::HornedHelm, Garb::Bones, Arms::BoneShield, Mount::None, 0.95f}},
    {"blowpipe_hunter", {Gear::Feathers, Garb::Bare, Arms::Blowpipe, Mount::None, 0.95f}},
    {"tusk_brute", {Gear::Tusked, Garb::Bare, Arms::Club, Mount::None, 1.4f}},
    {"raptor_rider", {Gear::Feathers, Garb::Bare, Arms::Spear, Mount::Raptor, 1.0f}},
    {"soldier", {Gear::Bare, Garb::Tunic, Arms::Club, Mount::None, 1.0f}},
}};

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

V Dir(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

/// The colours of one soldier, from the side palette and the kind's garb.
struct Colours {
    Rgba skin;
    Rgba body;  ///< torso cloth or armour
    Rgba trim;  ///< belts, hems, shoulder marks
    Rgba legs;
    Rgba metal;
    Rgba wood;
    Rgba side;  ///< the side's own colour, always somewhere on the figure
    Rgba accent;
    Rgba glow;
};

Colours ColoursOf(const SidePalette& p, const Look& look) {
    Colours c;
    c.skin = p.skin;
    c.side = p.main;
    c.accent = p.accent;
    c.metal = p.metal;
    c.wood = p.leather;
    c.glow = p.glow;
    c.body = look.garb == Garb::Armour ? p.metal : p.main;
    // Bare arms on the bare-chested and the vested; sleeves on the rest.
    if (look.garb == Garb::Bare || look.garb == Garb::Vest) c.body = p.skin;
    c.trim = p.accent;
    c.legs = p.leather.Lighter(0.1f);
    if (look.garb == Garb::Bones) {
        c.body = p.main;
        c.legs = p.main.Darker(0.1f);
    }
    return c;
}

/// Key points of a posed soldier.
struct Body {
    V hip;
    V chest;  ///< top end of the torso's capsule
    V head;
    V shoulderFront;
    V shoulderBack;
    float headRadius = 0.2f;
    float width = 0.24f;
};

Body PoseBody(const FigurePose& pose, V base, float bulk) {
    const float lx = pose.lean * 0.5f;
    const float y = base.y + pose.bob;
    Body b;
    b.hip = {base.x, y + 0.68f};
    b.chest = {base.x + lx * 0.8f, y + 1.06f};
    b.head = {base.x + lx + 0.03f, y + 1.43f};
    b.headRadius = 0.23f;
    b.shoulderFront = {base.x + lx * 0.8f + 0.07f, y + 1.14f};
    b.shoulderBack = {base.x + lx * 0.8f - 0.11f, y + 1.16f};
    b.width = 0.27f * bulk;
    return b;
}

/// The arm's angle for a swung weapon: at rest, wound up, struck through, or raised in victory.
float SwingAngle(const FigurePose& p, float rest, float wound, float struck) {
    float a = p.swing < 0.0f ? Lerp(rest, wound, -p.swing) : Lerp(rest, struck, p.swing);
    a = Lerp(a, 1.45f, p.raise);
    return Lerp(a, 0.9f, p.guard * 0.6f);
}

void Arm(Sketch& k, V shoulder, V hand, const Colours& c) {
    k.Capsule(shoulder, hand, 0.075f, c.body);
    k.Circle(hand, 0.08f, c.skin);
}

void Legs(Sketch& k, const Body& b, const FigurePose& p, const Colours& c) {
    const float s = p.stride;
    const V footFront{b.hip.x + 0.2f * s + 0.04f, std::max(0.0f, s) * 0.07f};
    const V footBack{b.hip.x - 0.2f * s - 0.02f, std::max(0.0f, -s) * 0.07f};
    k.Capsule({b.hip.x - 0.07f, b.hip.y}, footBack, 0.1f, c.legs.Darker(0.2f));
    k.Ellipse(footBack + V{0.05f, 0.03f}, 0.12f, 0.06f, c.wood.Darker(0.3f));
    k.Capsule({b.hip.x + 0.06f, b.hip.y}, footFront, 0.1f, c.legs);
    k.Ellipse(footFront + V{0.05f, 0.03f}, 0.12f, 0.06f, c.wood.Darker(0.2f));
}

void Robe(Sketch& k, const Body& b, const Look& look, const Colours& c) {
    const float w = b.width;
    // Shamans wear dark rust; mages the side's own colour.
    const Rgba cloth = look.gear == Gear::Skull ? c.accent.Darker(0.3f) : c.side;
    k.Poly({{b.chest.x - w * 0.8f, b.chest.y},
            {b.chest.x + w * 0.8f, b.chest.y},
            {b.hip.x + w * 1.5f, 0.02f},
            {b.hip.x - w * 1.5f, 0.02f}},
           cloth);
    k.Mark({{b.hip.x - w * 1.45f, 0.1f},
            {b.hip.x + w * 1.45f, 0.1f},
            {b.hip.x + w * 1.5f, 0.02f},
            {b.hip.x - w * 1.5f, 0.02f}},
           look.gear == Gear::Skull ? c.side : c.accent);
}

void Torso(Sketch& k, const Body& b, const Look& look, const Colours& c) {
    const V bottom{b.hip.x, b.hip.y + 0.16f};
    switch (look.garb) {
        case Garb::Tunic:
            k.Capsule(bottom, b.chest, b.width, c.side);
            k.Mark({{b.hip.x - b.width * 0.85f, b.hip.y + 0.04f},
                    {b.hip.x + b.width * 0.85f, b.hip.y + 0.04f},
                    {b.hip.x + b.width * 0.9f, b.hip.y + 0.11f},
                    {b.hip.x - b.width * 0.9f, b.hip.y + 0.11f}},
                   c.wood);
            k.Dot(b.shoulderFront + V{0.0f, 0.01f}, 0.07f, c.accent);
            break;
        case Garb::Armour:
            k.Capsule(bottom, b.chest, b.width, c.metal);
            k.Mark({{b.chest.x - b.width * 0.35f, b.chest.y + 0.12f},
                    {b.chest.x + b.width * 0.35f, b.chest.y + 0.12f},
                    {b.hip.x + b.width * 0.45f, b.hip.y - 0.05f},
                    {b.hip.x - b.width * 0.45f, b.hip.y - 0.05f}},
                   c.side);
            k.Circle(b.shoulderFront + V{0.0f, 0.02f}, 0.11f * look.bulk, c.metal.Lighter(0.15f));
            break;
        case Garb::Robe:
            k.Capsule(bottom, b.chest, b.width, look.gear == Gear::Skull ? c.accent.Darker(0.3f) : c.side);
            k.Mark({{b.chest.x - 0.04f, b.chest.y + 0.2f},
                    {b.chest.x + 0.04f, b.chest.y + 0.2f},
                    {b.hip.x + 0.04f, b.hip.y},
                    {b.hip.x - 0.04f, b.hip.y}},
                   c.accent);
            break;
        case Garb::Bare:
            k.Capsule(bottom, b.chest, b.width, c.skin);
            k.Mark({{b.chest.x - b.width * 0.7f, b.chest.y + 0.12f},
                    {b.chest.x - b.width * 0.4f, b.chest.y + 0.16f},
                    {b.hip.x + b.width * 0.7f, b.hip.y + 0.12f},
                    {b.hip.x + b.width * 0.4f, b.hip.y + 0.06f}},
                   c.wood);
            k.Mark({{b.hip.x - b.width * 0.95f, b.hip.y - 0.08f},
                    {b.hip.x + b.width * 0.95f, b.hip.y - 0.08f},
                    {b.hip.x + b.width * 0.9f, b.hip.y + 0.1f},
                    {b.hip.x - b.width * 0.9f, b.hip.y + 0.1f}},
                   c.accent);
            break;
        case Garb::Vest:
            k.Capsule(bottom, b.chest, b.width, c.accent);
            k.Mark({{b.chest.x - b.width * 0.2f, b.chest.y + 0.2f},
                    {b.chest.x + b.width * 0.2f, b.chest.y + 0.2f},
                    {b.chest.x + b.width * 0.05f, b.chest.y - 0.05f},
                    {b.chest.x - b.width * 0.05f, b.chest.y - 0.05f}},
                   c.skin);
            k.Mark({{b.hip.x - b.width * 0.85f, b.hip.y + 0.04f},
                    {b.hip.x + b.width * 0.85f, b.hip.y + 0.04f},
                    {b.hip.x + b.width * 0.9f, b.hip.y + 0.11f},
                    {b.hip.x - b.width * 0.9f, b.hip.y + 0.11f}},
                   c.wood.Darker(0.2f));
            k.Dot(b.shoulderFront + V{0.0f, 0.02f}, 0.08f, c.metal);
            break;
        case Garb::Bones:
            k.Capsule(bottom, b.chest, b.width * 0.75f, c.skin);
            for (int rib = 0; rib < 3; ++rib) {
                const float y = b.chest.y - 0.02f - static_cast<float>(rib) * 0.09f;
                k.Mark({{b.chest.x - b.width * 0.5f, y},
                        {b.chest.x + b.width * 0.5f, y},
                        {b.chest.x + b.width * 0.5f, y - 0.03f},
                        {b.chest.x - b.width * 0.5f, y - 0.03f}},
                       c.skin.Darker(0.35f));
            }
            k.Mark({{b.hip.x - b.width * 0.95f, b.hip.y - 0.12f},
                    {b.hip.x + b.width * 0.8f, b.hip.y - 0.16f},
                    {b.hip.x + b.width * 0.8f, b.hip.y + 0.1f},
                    {b.hip.x - b.width * 0.9f, b.hip.y + 0.1f}},
                   c.accent);
            break;
    }
}

void Eye(Sketch& k, V head, float r, Rgba colour) {
    k.Dot(head + V{r * 0.5f, r * 0.12f}, r * 0.16f, colour);
}

void Head(Sketch& k, const Body& b, const Look& look, const Colours& c) {
    const V h = b.head;
    const float r = b.headRadius * (look.gear == Gear::Tusked ? 1.15f : 1.0f);
    switch (look.gear) {
        case Gear::Bare:
            k.Circle(h, r, c.skin);
            Eye(k, h, r, Rgba::Hex(0x202020));
            break;
        case Gear::Helmet:
            k.Circle(h, r, c.skin);
            Eye(k, h, r, Rgba::Hex(0x202020));
            k.Poly({{h.x - r * 1.05f, h.y + r * 0.05f},
                    {h.x + r * 1.05f, h.y + r * 0.05f},
                    {h.x + r * 0.8f, h.y + r * 0.75f},
                    {h.x, h.y + r * 1.1f},
                    {h.x - r * 0.8f, h.y + r * 0.75f}},
                   c.metal);
            k.Mark({{h.x - r * 0.2f, h.y + r * 1.0f},
                    {h.x + r * 0.2f, h.y + r * 1.0f},
                    {h.x + r * 0.1f, h.y + r * 1.35f},
                    {h.x - r * 0.1f, h.y + r * 1.35f}},
                   c.side);
            break;
        case Gear::Hood:
            k.Circle(h + V{-0.03f, 0.02f}, r * 1.15f, c.side.Darker(0.15f));
            k.Circle(h + V{0.05f, -0.01f}, r * 0.78f, c.skin);
            Eye(k, h + V{0.05f, -0.01f}, r * 0.8f, Rgba::Hex(0x202020));
            break;
        case Gear::WizardHat:
            k.Circle(h, r, c.skin);
            Eye(k, h, r, Rgba::Hex(0x202020));
            k.Mark({{h.x - r * 0.6f, h.y - r * 0.6f},
                    {h.x - r * 0.2f, h.y - r * 0.9f},
                    {h.x + r * 0.3f, h.y - r * 0.6f}},
                   c.accent);
            k.Poly({{h.x - r * 0.85f, h.y + r * 0.45f},
                    {h.x + r * 0.85f, h.y + r * 0.45f},
                    {h.x - r * 0.35f, h.y + r * 2.3f}},
                   c.side);
            k.Ellipse(h + V{0.0f, r * 0.5f}, r * 1.35f, r * 0.22f, c.side.Darker(0.2f));
            break;
        case Gear::Kabuto:
            k.Circle(h, r, c.skin);
            k.Mark({{h.x + r * 0.1f, h.y - r * 0.1f},
                    {h.x + r * 1.0f, h.y - r * 0.1f},
                    {h.x + r * 0.9f, h.y - r * 0.7f},
                    {h.x + r * 0.2f, h.y - r * 0.8f}},
                   c.metal.Darker(0.4f));
            Eye(k, h, r, Rgba::Hex(0x202020));
            k.Poly({{h.x - r * 1.25f, h.y},
                    {h.x + r * 1.1f, h.y + r * 0.1f},
                    {h.x + r * 0.7f, h.y + r * 0.85f},
                    {h.x - r * 0.7f, h.y + r * 0.85f}},
                   c.side.Darker(0.25f));
            k.Poly(
                {{h.x - r * 0.5f, h.y + r * 0.8f}, {h.x, h.y + r * 0.9f}, {h.x + r * 0.9f, h.y + r * 1.8f}},
                colours::GOLD);
            k.Poly({{h.x - r * 0.7f, h.y + r * 1.7f},
                    {h.x - r * 0.1f, h.y + r * 0.9f},
                    {h.x + r * 0.3f, h.y + r * 0.8f}},
                   colours::GOLD);
            break;
        case Gear::HornedHelm:
            k.Poly({{h.x - r * 0.8f, h.y + r * 0.5f},
                    {h.x - r * 1.5f, h.y + r * 1.5f},
                    {h.x - r * 0.5f, h.y + r * 0.8f}},
                   c.accent.Lighter(0.5f));
            k.Poly({{h.x + r * 0.6f, h.y + r * 0.5f},
                    {h.x + r * 1.4f, h.y + r * 1.5f},
                    {h.x + r * 0.3f, h.y + r * 0.8f}},
                   c.accent.Lighter(0.5f));
            k.Circle(h, r * 1.02f, c.metal);
            k.Mark({{h.x + r * 0.2f, h.y - r * 0.05f},
                    {h.x + r * 1.0f, h.y - r * 0.05f},
                    {h.x + r * 1.0f, h.y + r * 0.25f},
                    {h.x + r * 0.2f, h.y + r * 0.25f}},
                   Rgba::Hex(0x1A1A22));
            k.Dot(h + V{r * 0.62f, r * 0.1f}, r * 0.12f,
                  look.garb == Garb::Bones ? c.glow : Rgba::Hex(0xFFE9A0));
            break;
        case Gear::OrcKnot:
            k.Circle(h, r * 1.05f, c.skin);
            k.Capsule(h + V{-r * 0.4f, r * 0.8f}, h + V{-r * 0.7f, r * 1.3f}, r * 0.25f, Rgba::Hex(0x2A2320));
            Eye(k, h, r, Rgba::Hex(0x6A1010));
            k.Mark({{h.x + r * 0.45f, h.y - r * 0.45f},
                    {h.x + r * 0.65f, h.y - r * 0.45f},
                    {h.x + r * 0.55f, h.y - r * 0.05f}},
                   Rgba::Hex(0xF4EEDC));
            k.Mark({{h.x + r * 0.75f, h.y - r * 0.35f},
                    {h.x + r * 0.95f, h.y - r * 0.3f},
                    {h.x + r * 0.85f, h.y + r * 0.05f}},
                   Rgba::Hex(0xF4EEDC));
            break;
        case Gear::Skull: {
            const Rgba bone = look.garb == Garb::Bones ? c.skin : Rgba::Hex(0xE9E2CF);
            k.Circle(h, r, bone);
            k.Capsule(h + V{r * 0.1f, -r * 0.75f}, h + V{r * 0.6f, -r * 0.75f}, r * 0.25f,
                      bone.Darker(0.08f));
            k.Dot(h + V{r * 0.45f, r * 0.1f}, r * 0.22f, Rgba::Hex(0x1A1420));
            k.Dot(h + V{r * 0.45f, r * 0.1f}, r * 0.08f, c.glow);
            if (look.garb == Garb::Robe) {
                k.Poly({{h.x - r * 1.2f, h.y + r * 0.2f},
                        {h.x - r * 0.4f, h.y + r * 1.1f},
                        {h.x - r * 0.2f, h.y + r * 0.6f}},
                       c.accent);
            }
            break;
        }
        case Gear::Feathers:
            k.Stick(h + V{-r * 0.5f, r * 0.7f}, h + V{-r * 1.1f, r * 2.1f}, 0.05f, c.accent);
            k.Stick(h + V{-r * 0.2f, r * 0.8f}, h + V{-r * 0.3f, r * 2.3f}, 0.05f, c.side.Lighter(0.2f));
            k.Stick(h + V{0.1f * r, r * 0.8f}, h + V{r * 0.5f, r * 2.0f}, 0.05f, c.accent);
            k.Circle(h, r, c.skin);
            k.Mark({{h.x - r, h.y + r * 0.3f},
                    {h.x + r, h.y + r * 0.3f},
                    {h.x + r * 0.95f, h.y + r * 0.55f},
                    {h.x - r * 0.95f, h.y + r * 0.55f}},
                   c.side);
            Eye(k, h, r, Rgba::Hex(0x202020));
            break;
        case Gear::Tusked:
            k.Circle(h, r, c.skin.Darker(0.05f));
            k.Poly({{h.x + r * 0.3f, h.y - r * 0.6f},
                    {h.x + r * 0.55f, h.y - r * 0.5f},
                    {h.x + r * 0.9f, h.y + r * 0.3f}},
                   Rgba::Hex(0xF4EEDC));
            k.Mark({{h.x - r * 0.9f, h.y + r * 0.4f},
                    {h.x + r * 0.6f, h.y + r * 0.4f},
                    {h.x + r * 0.6f, h.y + r * 0.65f},
                    {h.x - r * 0.9f, h.y + r * 0.7f}},
                   c.accent);
            Eye(k, h, r, Rgba::Hex(0x501010));
            break;
    }
}

// ---- Weapons: each draws itself and the front arm; two-handed ones also place the back hand. ----

/// Where a spear is held: the front hand and the spear's direction. Thrusts push it forward, a wind-up
/// draws it back, guarding tips it up, victory raises it.
struct SpearHold {
    V hand;
    V direction;
};

SpearHold HoldSpear(const Body& b, const FigurePose& p) {
    const float thrust = p.swing > 0.0f ? p.swing * 0.32f : p.swing * 0.16f;
    const float angle = Lerp(Lerp(0.12f, 0.35f, p.guard), 1.35f, p.raise);
    return {{b.chest.x + 0.2f + thrust, b.hip.y + 0.22f}, Dir(angle)};
}

void Spear(Sketch& k, const Body& b, const FigurePose& p, const Colours& c, float length) {
    const SpearHold hold = HoldSpear(b, p);
    const V d = hold.direction;
    const V tail = hold.hand - d * (length * 0.4f);
    const V tip = hold.hand + d * (length * 0.6f);
    k.Stick(tail, tip, 0.045f, c.wood);
    const V n{-d.y, d.x};
    k.Poly({tip + d * 0.22f, tip + n * 0.06f, tip - d * 0.02f, tip - n * 0.06f}, c.metal);
    k.Mark({tip - d * 0.04f + n * 0.05f, tip - d * 0.04f - n * 0.05f, tip - d * 0.12f - n * 0.05f,
            tip - d * 0.12f + n * 0.05f},
           c.side);
    Arm(k, b.shoulderFront, hold.hand, c);
}

void Bow(Sketch& k, const Body& b, const FigurePose& p, const Colours& c, V* backHand) {
    const float draw = p.swing < 0.0f ? -p.swing : 0.0f;
    const float lift = p.raise * 0.35f;
    const V grip{b.chest.x + 0.42f, b.shoulderFront.y + 0.02f + lift};
    const V centre = grip - V{0.3f, 0.0f};
    const float reach = 1.05f;
    const V top = centre + Dir(reach) * 0.32f;
    const V bottom = centre + Dir(-reach) * 0.32f;
    const V nock{top.x - 0.05f - draw * 0.3f, grip.y};
    k.Stick(top, nock, 0.012f, Rgba::Hex(0xEDE6D6));
    k.Stick(nock, bottom, 0.012f, Rgba::Hex(0xEDE6D6));
    k.Curve(centre, 0.32f, -reach, reach, 0.05f, c.wood.Lighter(0.1f));
    if (p.swing < 0.15f && p.action == Action::Attack) {
        k.Stick(nock, nock + V{0.62f, 0.0f}, 0.02f, c.wood.Lighter(0.35f));
        k.Poly({nock + V{0.7f, 0.0f}, nock + V{0.6f, 0.04f}, nock + V{0.6f, -0.04f}}, c.metal);
    }
    Arm(k, b.shoulderFront, grip, c);
    *backHand = nock;
}

void Quiver(Sketch& k, const Body& b, const Colours& c) {
    const V top = b.shoulderBack + V{-0.1f, 0.12f};
    const V bottom = b.hip + V{-0.22f, 0.12f};
    k.Capsule(bottom, top, 0.07f, c.wood);
    k.Stick(top, top + V{-0.06f, 0.14f}, 0.03f, c.accent);
    k.Stick(top + V{0.04f, 0.0f}, top + V{0.0f, 0.16f}, 0.03f, c.side.Lighter(0.3f));
}

void Blade(Sketch& k, V hand, float angle, float length, float width, Rgba metal, Rgba hilt) {
    const V d = Dir(angle);
    const V n{-d.y, d.x};
    k.Stick(hand - d * 0.06f, hand + d * 0.08f, 0.05f, hilt);
    k.Stick(hand + d * 0.08f - n * 0.09f, hand + d * 0.08f + n * 0.09f, 0.04f, hilt);
    k.Poly({hand + d * 0.1f + n * (width * 0.5f), hand + d * (length - 0.08f) + n * (width * 0.5f),
            hand + d * length, hand + d * (length - 0.08f) - n * (width * 0.5f),
            hand + d * 0.1f - n * (width * 0.5f)},
           metal);
}

void Sword(Sketch& k, const Body& b, const FigurePose& p, const Colours& c, float length, float rest) {
    const float arm = SwingAngle(p, rest, 2.3f, -0.2f);
    const V hand = b.shoulderFront + Dir(arm) * 0.38f;
    Arm(k, b.shoulderFront, hand, c);
    Blade(k, hand, arm + 0.6f, length, 0.09f, c.metal.Lighter(0.25f), c.wood);
}

void Katana(Sketch& k, const Body& b, const FigurePose& p, const Colours& c) {
    const float arm = SwingAngle(p, -0.7f, 2.5f, -0.3f);
    const V hand = b.shoulderFront + Dir(arm) * 0.4f;
    Arm(k, b.shoulderFront, hand, c);
    const float angle = arm + 0.7f;
    const V d = Dir(angle);
    const V n{-d.y, d.x};
    k.Stick(hand - d * 0.12f, hand + d * 0.06f, 0.045f, Rgba::Hex(0x2B2430));
    k.Dot(hand + d * 0.07f, 0.045f, colours::GOLD);
    k.Poly({hand + d * 0.08f + n * 0.03f, hand + d * 0.6f + n * 0.05f, hand + d * 0.98f + n * 0.1f,
            hand + d * 0.9f, hand + d * 0.08f - n * 0.03f},
           c.metal.Lighter(0.4f));
}

void Shield(Sketch& k, const Body& b, const FigurePose& p, const Colours& c, bool bone) {
    const V centre{b.chest.x + 0.2f + p.guard * 0.14f, b.hip.y + 0.3f + p.guard * 0.08f};
    if (bone) {
        k.Ellipse(centre, 0.2f, 0.34f, c.skin);
        k.Ellipse(centre, 0.12f, 0.25f, c.accent);
        k.Mark({centre + V{-0.02f, 0.3f}, centre + V{0.02f, 0.3f}, centre + V{0.02f, -0.3f},
                centre + V{-0.02f, -0.3f}},
               c.skin);
        k.Dot(centre, 0.05f, c.skin.Darker(0.3f));
        return;
    }
    k.Circle(centre, 0.25f, c.metal);
    k.Circle(centre, 0.2f, c.side);
    k.Mark({centre + V{-0.2f, 0.03f}, centre + V{0.2f, 0.03f}, centre + V{0.2f, -0.03f},
            centre + V{-0.2f, -0.03f}},
           c.accent);
    k.Circle(centre, 0.06f, c.metal.Lighter(0.3f));
}

void Hammer(Sketch& k, const Body& b, const FigurePose& p, const Colours& c, V* backHand) {
    const float arm = SwingAngle(p, -1.1f, 2.6f, -0.4f);
    const V hand = b.shoulderFront + Dir(arm) * 0.36f;
    const float angle = arm + 0.45f;
    const V d = Dir(angle);
    const V n{-d.y, d.x};
    const V head = hand + d * 0.8f;
    *backHand = hand - d * 0.14f;
    k.Stick(hand - d * 0.25f, head, 0.06f, c.wood);
    k.Poly({head + n * 0.2f - d * 0.12f, head + n * 0.2f + d * 0.12f, head - n * 0.2f + d * 0.12f,
            head - n * 0.2f - d * 0.12f},
           c.metal);
    k.Mark({head + n * 0.06f - d * 0.13f, head + n * 0.06f + d * 0.13f, head - n * 0.06f + d * 0.13f,
            head - n * 0.06f - d * 0.13f},
           c.side);
    Arm(k, b.shoulderFront, hand, c);
}

void AxeHead(Sketch& k, V hand, float angle, const Colours& c, float scale) {
    const V d = Dir(angle);
    const V n{-d.y, d.x};
    const V head = hand + d * (0.5f * scale);
    k.Stick(hand - d * 0.08f, head + d * 0.06f, 0.045f, c.wood);
    k.Poly({head + d * 0.04f, head + d * 0.12f + n * 0.2f * scale, head - d * 0.16f + n * 0.22f * scale,
            head - d * 0.08f},
           c.metal);
}

void Axe(Sketch& k, const Body& b, const FigurePose& p, const Colours& c) {
    const float arm = SwingAngle(p, -0.9f, 2.4f, -0.2f);
    const V hand = b.shoulderFront + Dir(arm) * 0.38f;
    Arm(k, b.shoulderFront, hand, c);
    AxeHead(k, hand, arm + 0.7f, c, 1.0f);
}

void Club(Sketch& k, const Body& b, const FigurePose& p, const Colours& c, float scale) {
    const float arm = SwingAngle(p, -0.9f, 2.4f, -0.3f);
    const V hand = b.shoulderFront + Dir(arm) * 0.38f;
    Arm(k, b.shoulderFront, hand, c);
    const V d = Dir(arm + 0.7f);
    const Rgba club = c.accent.Lighter(0.55f);
    k.Capsule(hand - d * 0.06f, hand + d * (0.62f * scale), 0.05f * scale, club);
    k.Circle(hand + d * (0.62f * scale), 0.11f * scale, club);
    k.Dot(hand + d * (0.66f * scale), 0.035f * scale, club.Darker(0.3f));
}

void Staff(Sketch& k, const Body& b, const FigurePose& p, const Colours& c, bool totem, float clock) {
    const float raise = std::max(p.raise, p.swing < 0.0f ? -p.swing : 0.0f);
    const float push = std::max(0.0f, p.swing);
    const V hand{b.chest.x + 0.32f + push * 0.2f, b.hip.y + 0.25f + raise * 0.25f};
    const V top = hand + V{0.05f + push * 0.25f, 0.75f - push * 0.1f};
    const V bottom = hand - V{0.05f, 0.6f - raise * 0.2f};
    k.Stick(bottom, top, 0.045f, c.wood.Lighter(0.15f));
    const float flare = 1.0f + 1.4f * push + 0.15f * std::sin(clock * 9.0f);
    k.Glow(top, 0.28f * flare, c.glow.WithAlpha(150));
    if (totem) {
        k.Circle(top + V{0.0f, -0.04f}, 0.1f, Rgba::Hex(0xE9E2CF));
        k.Dot(top + V{0.04f, -0.02f}, 0.03f, c.glow);
    } else {
        k.Circle(top, 0.1f, c.glow.Lighter(0.4f));
    }
    Arm(k, b.shoulderFront, hand, c);
}

void Blowpipe(Sketch& k, const Body& b, const FigurePose& p, const Colours& c, V* backHand) {
    const float up = p.raise * 0.9f;
    const V mouth = b.head + V{0.15f, -0.06f};
    const V d = Dir(0.05f + up);
    k.Stick(mouth, mouth + d * 0.85f, 0.04f, c.wood.Lighter(0.25f));
    k.Mark({mouth + d * 0.3f + V{0.0f, 0.03f}, mouth + d * 0.36f + V{0.0f, 0.03f},
            mouth + d * 0.36f - V{0.0f, 0.03f}, mouth + d * 0.3f - V{0.0f, 0.03f}},
           c.accent);
    if (p.action == Action::Attack && p.swing > 0.0f && p.swing < 0.9f) {
        k.Glow(mouth + d * 0.95f, 0.12f, Rgba::Hex(0xFFFFFF, 170));
    }
    const V hand = mouth + d * 0.5f;
    *backHand = mouth + d * 0.22f;
    Arm(k, b.shoulderFront, hand, c);
}

// ---- Mounts ----

void Horse(Sketch& k, const FigurePose& p, const Colours& c, float clock) {
    const float gallop =
        p.action == Action::Run ? std::sin(p.phase * 2.0f * PI) : 0.15f * std::sin(clock * 1.3f);
    const float bob = p.action == Action::Run ? 0.06f * std::fabs(gallop) : 0.0f;
    const Rgba coat = Rgba::Hex(0x8B5A2B);
    const float y = 0.95f + bob;
    for (int leg = 0; leg < 2; ++leg) {
        const float hipX = leg == 0 ? 0.42f : -0.42f;
        const float s = leg == 0 ? gallop : -gallop;
        k.Capsule({hipX - 0.05f, y - 0.1f}, {hipX - 0.05f - s * 0.22f, 0.04f}, 0.06f, coat.Darker(0.25f));
    }
    k.Capsule({-0.62f, y + 0.12f}, {-0.85f, y - 0.3f + 0.05f * gallop}, 0.06f, Rgba::Hex(0x3A2616));
    k.Ellipse({0.0f, y}, 0.62f, 0.27f, coat);
    k.Mark({{-0.35f, y + 0.24f}, {0.25f, y + 0.24f}, {0.3f, y - 0.15f}, {-0.4f, y - 0.15f}}, c.side);
    k.Mark({{-0.35f, y - 0.1f}, {0.3f, y - 0.1f}, {0.3f, y - 0.16f}, {-0.4f, y - 0.16f}}, c.accent);
    for (int leg = 0; leg < 2; ++leg) {
        const float hipX = leg == 0 ? 0.45f : -0.4f;
        const float s = leg == 0 ? -gallop : gallop;
        k.Capsule({hipX, y - 0.12f}, {hipX + s * 0.22f, 0.04f}, 0.065f, coat);
    }
    k.Capsule({0.45f, y + 0.08f}, {0.72f, y + 0.48f}, 0.12f, coat);
    k.Ellipse({0.85f, y + 0.5f}, 0.2f, 0.1f, coat, -0.45f);
    k.Mark({{0.45f, y + 0.2f}, {0.55f, y + 0.25f}, {0.72f, y + 0.6f}, {0.62f, y + 0.62f}},
           Rgba::Hex(0x3A2616));
    k.Dot({0.85f, y + 0.55f}, 0.025f, Rgba::Hex(0x101010));
}

void Hog(Sketch& k, const FigurePose& p, const Colours& c, float clock) {
    const float trot =
        p.action == Action::Run ? std::sin(p.phase * 2.0f * PI) : 0.1f * std::sin(clock * 1.5f);
    const Rgba hide = Rgba::Hex(0x6B4A3A);
    const float y = 0.55f + (p.action == Action::Run ? 0.04f * std::fabs(trot) : 0.0f);
    k.Capsule({0.3f, y - 0.1f}, {0.3f - trot * 0.15f, 0.04f}, 0.07f, hide.Darker(0.25f));
    k.Capsule({-0.32f, y - 0.1f}, {-0.32f + trot * 0.15f, 0.04f}, 0.07f, hide.Darker(0.25f));
    k.Ellipse({0.0f, y + 0.05f}, 0.55f, 0.34f, hide);
    k.Mark({{-0.3f, y + 0.35f}, {0.2f, y + 0.35f}, {0.25f, y + 0.05f}, {-0.35f, y + 0.05f}}, c.accent);
    k.Capsule({0.32f, y - 0.1f}, {0.32f + trot * 0.15f, 0.04f}, 0.075f, hide);
    k.Capsule({-0.3f, y - 0.1f}, {-0.3f - trot * 0.15f, 0.04f}, 0.075f, hide);
    k.Circle({0.5f, y + 0.12f}, 0.22f, hide);
    k.Ellipse({0.7f, y + 0.06f}, 0.08f, 0.07f, Rgba::Hex(0xC98A7A));
    k.Poly({{0.6f, y - 0.02f}, {0.68f, y - 0.02f}, {0.8f, y + 0.2f}}, Rgba::Hex(0xF4EEDC));
    k.Dot({0.55f, y + 0.2f}, 0.03f, Rgba::Hex(0x601010));
    k.Poly({{0.38f, y + 0.3f}, {0.46f, y + 0.45f}, {0.5f, y + 0.3f}}, hide.Darker(0.2f));
}

void Raptor(Sketch& k, const FigurePose& p, const Colours& c, float clock) {
    const float stride =
        p.action == Action::Run ? std::sin(p.phase * 2.0f * PI) : 0.1f * std::sin(clock * 1.2f);
    const Rgba hide = Rgba::Hex(0x8A8F3E);
    const float y = 1.0f + (p.action == Action::Run ? 0.05f * std::fabs(stride) : 0.0f);
    k.Capsule({-0.1f, y - 0.1f}, {-0.1f - stride * 0.32f, 0.06f}, 0.1f, hide.Darker(0.25f));
    k.Ellipse({-0.1f - stride * 0.32f + 0.08f, 0.04f}, 0.14f, 0.05f, hide.Darker(0.35f));
    k.Capsule({-0.4f, y + 0.02f}, {-1.2f, y + 0.22f}, 0.11f, hide.Darker(0.1f));
    k.Ellipse({0.0f, y}, 0.6f, 0.3f, hide);
    for (int stripe = 0; stripe < 3; ++stripe) {
        const float x = -0.3f + static_cast<float>(stripe) * 0.22f;
        k.Mark({{x, y + 0.28f}, {x + 0.09f, y + 0.28f}, {x + 0.05f, y + 0.04f}, {x - 0.04f, y + 0.04f}},
               c.side);
    }
    k.Capsule({0.1f, y - 0.12f}, {0.1f + stride * 0.32f, 0.06f}, 0.11f, hide);
    k.Ellipse({0.18f + stride * 0.32f, 0.04f}, 0.14f, 0.05f, hide.Darker(0.25f));
    k.Capsule({0.42f, y + 0.08f}, {0.62f, y + 0.5f}, 0.12f, hide);
    k.Ellipse({0.82f, y + 0.52f}, 0.3f, 0.14f, hide, -0.12f);
    const float jaw = p.action == Action::Attack ? std::max(0.0f, p.swing) * 0.25f : 0.0f;
    k.Poly({{0.68f, y + 0.44f}, {1.08f, y + 0.42f - jaw}, {0.7f, y + 0.38f}}, hide.Darker(0.15f));
    k.Dot({0.84f, y + 0.58f}, 0.035f, Rgba::Hex(0xE0C020));
    k.Mark({{0.6f, y + 0.62f}, {0.8f, y + 0.66f}, {0.75f, y + 0.74f}}, c.accent);
}

/// Where the rider sits on each mount.
V SaddleOf(Mount mount, const FigurePose& p) {
    const float bob = p.action == Action::Run ? 0.05f * std::fabs(std::sin(p.phase * 2.0f * PI)) : 0.0f;
    switch (mount) {
        case Mount::Horse:
            return {-0.08f, 0.54f + bob};
        case Mount::Hog:
            return {-0.05f, 0.22f + bob};
        case Mount::Raptor:
            return {-0.12f, 0.62f + bob};
        case Mount::None:
            break;
    }
    return {};
}

void DrawMount(Sketch& k, Mount mount, const FigurePose& p, const Colours& c, float clock) {
    switch (mount) {
        case Mount::Horse:
            Horse(k, p, c, clock);
            break;
        case Mount::Hog:
            Hog(k, p, c, clock);
            break;
        case Mount::Raptor:
            Raptor(k, p, c, clock);
            break;
        case Mount::None:
            break;
    }
}

const Look* FindLook(std::string_view kind) {
    for (const Kind& k : KINDS) {
        if (k.name == kind) return &k.look;
    }
    return nullptr;
}

/// A rider keeps its legs still and its body upright on the mount.
FigurePose RiderPose(const FigurePose& p) {
    FigurePose rider = p;
    rider.stride = 0.0f;
    rider.bob = 0.0f;
    rider.lean *= 0.5f;
    return rider;
}

void DrawFrontArms(Sketch& k, const Body& body, const Look& look, const FigurePose& pose, const Colours& c,
                   float clock) {
    V backHand = body.shoulderBack + V{-0.05f, -0.36f};
    switch (look.arms) {
        case Arms::Spear:
            Spear(k, body, pose, c, 2.1f);
            break;
        case Arms::Lance:
            Spear(k, body, pose, c, 2.6f);
            break;
        case Arms::Bow:
            Bow(k, body, pose, c, &backHand);
            Arm(k, body.shoulderBack, backHand, c);
            break;
        case Arms::SwordShield:
            Shield(k, body, pose, c, false);
            Sword(k, body, pose, c, 0.6f, -1.0f);
            break;
        case Arms::BoneShield:
            Shield(k, body, pose, c, true);
            Sword(k, body, pose, c, 0.5f, -1.0f);
            break;
        case Arms::Staff:
            Staff(k, body, pose, c, false, clock);
            break;
        case Arms::Totem:
            Staff(k, body, pose, c, true, clock);
            break;
        case Arms::Hammer:
            Hammer(k, body, pose, c, &backHand);
            Arm(k, body.shoulderBack, backHand, c);
            break;
        case Arms::Katana:
            Katana(k, body, pose, c);
            break;
        case Arms::Axe:
            Axe(k, body, pose, c);
            break;
        case Arms::TwinAxes: {
            FigurePose offBeat = pose;
            offBeat.swing = -pose.swing;
            const float arm = SwingAngle(offBeat, -0.9f, 2.2f, -0.2f);
            const V hand = body.shoulderBack + Dir(arm) * 0.36f;
            AxeHead(k, hand, arm + 0.7f, c, 0.85f);
            Arm(k, body.shoulderBack, hand, c);
            Axe(k, body, pose, c);
            break;
        }
        case Arms::Club:
            Club(k, body, pose, c, look.bulk);
            break;
        case Arms::Blowpipe:
            Blowpipe(k, body, pose, c, &backHand);
            Arm(k, body.shoulderBack, backHand, c);
            break;
    }
}

/// The back arm when it holds the second grip of a two-handed weapon, drawn behind the body.
void DrawBackArm(Sketch& k, const Body& body, const Look& look, const FigurePose& pose, const Colours& c) {
    if (look.arms == Arms::Spear || look.arms == Arms::Lance) {
        const SpearHold hold = HoldSpear(body, pose);
        Arm(k, body.shoulderBack, hold.hand - hold.direction * 0.34f, c);
        return;
    }
    const bool holdsWithFront = look.arms == Arms::Bow || look.arms == Arms::Hammer ||
                                look.arms == Arms::Blowpipe || look.arms == Arms::TwinAxes ||
                                look.arms == Arms::SwordShield || look.arms == Arms::BoneShield;
    if (holdsWithFront) return;
    const float sway = 0.12f * pose.stride;
    Arm(k, body.shoulderBack, body.shoulderBack + V{-0.08f - sway, -0.36f}, c);
}

}  // namespace

bool IsHumanoid(std::string_view kind) {
    return FindLook(kind) != nullptr;
}

void DrawHumanoid(Sketch& k, std::string_view kind, const FigurePose& pose, const FigureStyle& style) {
    const Look* found = FindLook(kind);
    const Look& look = found ? *found : KINDS.back().look;
    const Colours c = ColoursOf(*style.palette, look);
    if (look.mount != Mount::None) DrawMount(k, look.mount, pose, c, style.clock);
    const FigurePose body = look.mount == Mount::None ? pose : RiderPose(pose);
    const Body b = PoseBody(body, SaddleOf(look.mount, pose), look.bulk);
    if (look.arms == Arms::Bow) Quiver(k, b, c);
    DrawBackArm(k, b, look, body, c);
    if (look.mount != Mount::None) {
        k.Capsule(b.hip, b.hip + V{0.14f, -0.4f}, 0.1f, c.legs);
    } else if (look.garb == Garb::Robe) {
        Robe(k, b, look, c);
    } else {
        Legs(k, b, body, c);
    }
    Torso(k, b, look, c);
    Head(k, b, look, c);
    DrawFrontArms(k, b, look, body, c, style.clock);
}

}  // namespace platform::render::art
