// Drawings of the big figures: the golem, machines, flyers, the behemoth, and the portals.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/FigureArt.h"

namespace platform::render::art {
namespace {

using V = Vector2;

// Unit vector at an angle measured from +x towards +y. The figures stand on y = 0 with their heads
// at larger y, so a negative angle points down: -1.4 gives about (0.17, -0.99), an arm hanging
// almost straight.
V BeastDir(float radians) {
    return {std::cos(radians), std::sin(radians)};
}

// Takes whole turns rather than radians, so an input that steps from 1 back to 0 gives the same
// value and the motion does not jump.
float Wave(float turns) {
    return std::sin(turns * 2.0f * PI);
}

/// Legs and arms of a walking beast swing with the run clip; standing ones sway a little.
float Gait(const FigurePose& p, float clock) {
    // Running follows the clip's phase at full strength. Any other action uses a tenth of that,
    // driven by the clock, so a standing beast still moves a little.
    return p.action == Action::Run ? Wave(p.phase) : 0.1f * Wave(clock * 0.6f);
}

// Draws from back to front: far arm and leg, body, head, then the near arm. Heights of the trunk
// carry y while the feet stay at 0, so the body lifts on each step without the soles leaving the
// ground.
void Golem(Sketch& k, const FigurePose& p, const SidePalette& s, float clock) {
    const Rgba stone = Rgba::Hex(0x9A958C);
    const Rgba dark = stone.Darker(0.25f);
    const float g = Gait(p, clock);
    // The absolute value makes the body rise twice per gait cycle, once for each leg's swing.
    const float y = 0.05f * std::fabs(g) + p.bob;
    // Both branches meet at -1.4 when swing is 0, so the arm does not jump between wind-up and
    // blow. A swing of -1 gives 1.5, the arm overhead; a swing of 1 gives -0.2, the arm nearly
    // level in front.
    const float swingAngle = p.swing < 0.0f ? -1.4f + 2.9f * -p.swing : -1.4f + 1.2f * p.swing;
    // Blends from the swing's angle to 1.5 as raise goes from 0 to 1, so a full raise overrides
    // whatever the swing asked for.
    const float armAngle = swingAngle + (1.5f - swingAngle) * p.raise;
    // Back arm and leg.
    k.Poly({{-0.55f - g * 0.2f, 0.0f}, {-0.15f - g * 0.2f, 0.0f}, {-0.12f, 1.0f + y}, {-0.5f, 1.0f + y}},
           dark);
    const V backShoulder{-0.55f, 1.9f + y};
    const V backHand = backShoulder + BeastDir(-1.7f + 0.4f * p.raise) * 0.85f;
    k.Capsule(backShoulder, backHand, 0.22f, dark);
    // Body.
    k.Poly({{0.1f + g * 0.2f, 0.0f}, {0.5f + g * 0.2f, 0.0f}, {0.5f, 1.0f + y}, {0.12f, 1.0f + y}}, stone);
    k.Poly({{-0.75f, 0.9f + y}, {0.75f, 0.9f + y}, {0.85f, 2.05f + y}, {-0.8f, 2.15f + y}}, stone);
    k.Mark({{-0.5f, 1.25f + y}, {-0.2f, 1.3f + y}, {-0.25f, 1.45f + y}, {-0.55f, 1.4f + y}}, dark);
    k.Mark({{0.25f, 1.55f + y}, {0.6f, 1.5f + y}, {0.55f, 1.62f + y}, {0.2f, 1.68f + y}}, dark);
    k.Poly({{-0.22f, 2.0f + y}, {0.42f, 2.0f + y}, {0.4f, 2.5f + y}, {-0.2f, 2.52f + y}},
           stone.Lighter(0.08f));
    // Runs between 0.5 and 1, which keeps the glow's alpha between 100 and 200 and within a Uint8.
    const float pulse = 0.75f + 0.25f * std::sin(clock * 3.0f);
    k.Glow({0.22f, 2.28f + y}, 0.16f, s.main.Lighter(0.3f).WithAlpha(static_cast<Uint8>(200 * pulse)));
    k.Dot({0.25f, 2.28f + y}, 0.06f, s.glow.Lighter(0.3f));
    k.Mark({{-0.12f, 1.55f + y}, {0.08f, 1.55f + y}, {0.04f, 1.8f + y}, {-0.08f, 1.8f + y}}, s.main);
    k.Mark({{-0.3f, 1.62f + y}, {0.26f, 1.62f + y}, {0.26f, 1.7f + y}, {-0.3f, 1.7f + y}}, s.main);
    // Front arm.
    const V shoulder{0.6f, 1.9f + y};
    const V hand = shoulder + BeastDir(armAngle) * 0.9f;
    k.Capsule(shoulder, hand, 0.25f, stone);
    k.Circle(hand, 0.28f, stone.Lighter(0.05f));
}

// The wooden disc at 0.8 of the radius leaves a metal rim showing. Each spoke is a full diameter,
// so three of them 60 degrees apart look like six, and the pattern repeats every sixth of a turn.
void Wheel(Sketch& k, V centre, float radius, float turn, Rgba wood, Rgba metal) {
    k.Circle(centre, radius, metal);
    k.Circle(centre, radius * 0.8f, wood);
    for (int spoke = 0; spoke < 3; ++spoke) {
        const float a = turn + static_cast<float>(spoke) * PI / 3.0f;
        k.Stick(centre - BeastDir(a) * radius * 0.75f, centre + BeastDir(a) * radius * 0.75f, radius * 0.12f,
                wood.Darker(0.3f));
    }
    k.Dot(centre, radius * 0.18f, metal);
}

// The far wheel comes first and the near wheel last, so the chassis covers one and is covered by
// the other. Both share one roll and turn together.
void WarMachine(Sketch& k, const FigurePose& p, const SidePalette& s, float clock) {
    const Rgba wood = s.leather.Lighter(0.15f);
    // One phase cycle is one full turn, so the wheel shows no jump when the phase wraps. It is
    // passed on negated, which turns the wheels clockwise, as for a machine rolling towards +x.
    const float roll = p.action == Action::Run ? p.phase * 2.0f * PI : 0.0f;
    // The beam rests at 0.55 radians. A swing of -1 lifts it to 1.45 and a swing of 1 drops it to
    // 0.10, with a sway of at most 0.02 added from the clock.
    const float beamAngle =
        0.55f + (p.swing < 0.0f ? -p.swing * 0.9f : -p.swing * 0.45f) + 0.02f * Wave(clock * 0.5f);
    Wheel(k, {-0.7f, 0.38f}, 0.36f, -roll, wood, s.metal);
    k.Poly({{-1.05f, 0.45f}, {1.05f, 0.45f}, {0.95f, 0.78f}, {-1.0f, 0.78f}}, wood);
    k.Mark({{-0.95f, 0.56f}, {0.95f, 0.56f}, {0.95f, 0.64f}, {-0.95f, 0.64f}}, s.main);
    k.Poly({{-0.35f, 0.75f}, {-0.15f, 0.75f}, {0.1f, 1.45f}, {-0.05f, 1.5f}}, wood.Darker(0.12f));
    k.Poly({{0.35f, 0.75f}, {0.15f, 0.75f}, {-0.05f, 1.45f}, {0.1f, 1.5f}}, wood.Darker(0.12f));
    const V pivot{0.02f, 1.45f};
    // Beam, tip, counterweight and flash are all placed along d from the pivot, so changing the
    // angle moves them as one rigid piece.
    const V d = BeastDir(beamAngle);
    k.Stick(pivot - d * 0.9f, pivot + d * 1.1f, 0.1f, wood.Darker(0.2f));
    // V{-d.y, d.x} is d turned a quarter, which gives the blade's base its width across the beam
    // at any angle.
    k.Poly(
        {pivot + d * 1.1f + V{-d.y, d.x} * 0.12f, pivot + d * 1.45f, pivot + d * 1.1f - V{-d.y, d.x} * 0.12f},
        s.metal.Lighter(0.2f));
    k.Circle(pivot - d * 0.9f, 0.16f, s.metal.Darker(0.2f));
    k.Circle(pivot, 0.08f, s.metal);
    // The flash waits until the forward swing has passed 0.3, then grows with it and sits just
    // beyond the beam's tip at 1.45.
    if (p.action == Action::Attack && p.swing > 0.3f) {
        k.Glow(pivot + d * 1.5f, 0.35f * p.swing, s.glow.WithAlpha(190));
    }
    k.Stick({-0.9f, 0.78f}, {-0.9f, 1.85f}, 0.04f, wood.Darker(0.3f));
    const float flutter = 0.06f * Wave(clock * 1.3f);
    k.Poly({{-0.9f, 1.85f}, {-0.45f, 1.78f + flutter}, {-0.9f, 1.55f}}, s.main);
    Wheel(k, {0.7f, 0.38f}, 0.36f, -roll, wood, s.metal);
}

// Span scales every offset from the root. The tip takes the full lift, the elbow 0.6 of it and the
// trailing corner 0.5, so the wing bends as it beats: for beat from -1 to 1 the tip's height runs
// from 0.05 to 1.45 spans. Only the membrane is darkened for the far wing; the caller picks the
// bone's shade.
void Wing(Sketch& k, V root, float beat, float span, Rgba membrane, Rgba bone, bool front) {
    const float lift = beat * 0.7f;
    const V tip = root + V{-0.35f * span, (0.75f + lift) * span};
    const V elbow = root + V{-0.05f * span, (0.5f + lift * 0.6f) * span};
    const V trail = root + V{-0.9f * span, (0.15f + lift * 0.5f) * span};
    const Rgba m = front ? membrane : membrane.Darker(0.25f);
    k.Poly({root, elbow, tip, trail}, m);
    k.Stick(root, elbow, 0.05f * span, bone);
    k.Stick(elbow, tip, 0.04f * span, bone);
}

// Shared by both flying kinds; the flag picks colours, wing speed, eye and fire breath. The body's
// height follows a little of the wing beat, and all other parts are placed from that y. A dying
// flyer has a beat of 0, which freezes the wings halfway.
void Flyer(Sketch& k, const FigurePose& p, const SidePalette& s, float clock, bool dragon) {
    const float beat = p.action == Action::Die ? 0.0f : Wave(clock * (dragon ? 0.9f : 1.4f));
    const float y = 0.9f + 0.08f * beat + p.bob;
    const Rgba body = dragon ? s.main : Rgba::Hex(0x3B3046);
    const Rgba belly = dragon ? s.accent : s.main;
    const Rgba membrane = dragon ? s.main.Lighter(0.2f) : s.accent;
    // The far wing is drawn before the body, which covers its root. It gets the beat with its sign
    // flipped, so it is at the opposite end of its stroke from the near wing.
    Wing(k, {-0.1f, y + 0.25f}, -beat, 1.2f, membrane, body.Darker(0.2f), false);
    // Tail.
    k.Capsule({-0.55f, y}, {-1.05f, y - 0.15f}, 0.13f, body);
    k.Capsule({-1.05f, y - 0.15f}, {-1.45f, y + 0.05f}, 0.08f, body);
    k.Poly({{-1.45f, y + 0.15f}, {-1.7f, y + 0.05f}, {-1.45f, y - 0.05f}}, belly);
    k.Ellipse({0.0f, y}, 0.62f, 0.32f, body);
    k.Mark({{-0.35f, y - 0.12f}, {0.45f, y - 0.12f}, {0.4f, y - 0.28f}, {-0.3f, y - 0.28f}}, belly);
    k.Capsule({0.2f, y - 0.25f}, {0.25f, y - 0.5f}, 0.06f, body.Darker(0.2f));
    // Neck and head.
    const float strike = p.action == Action::Attack ? std::max(0.0f, p.swing) : 0.0f;
    // Only the forward half of the swing moves the neck, as strike is 0 during the wind-up. A full
    // strike shifts its top 0.15 ahead and 0.2 down, and the head with its eye and horn follows
    // because they are offsets from it.
    const V neckTop{0.75f + strike * 0.15f, y + 0.55f - strike * 0.2f};
    k.Capsule({0.4f, y + 0.1f}, neckTop, 0.14f, body);
    const V head = neckTop + V{0.18f, 0.02f};
    k.Ellipse(head, 0.26f, 0.15f, body, -0.1f - strike * 0.2f);
    k.Poly({head + V{-0.1f, 0.1f}, head + V{-0.35f, 0.35f}, head + V{-0.02f, 0.14f}}, belly.Lighter(0.3f));
    k.Dot(head + V{0.06f, 0.05f}, 0.035f, dragon ? Rgba::Hex(0xFFE060) : s.glow);
    // The fire starts at -0.2, shortly before the forward strike, at its shortest reach of 0.6. It
    // then stretches to 2.2 at full swing, with the smaller, paler core drawn over the wide flame.
    if (dragon && p.action == Action::Attack && p.swing > -0.2f) {
        const float reach = 0.6f + 1.6f * std::max(0.0f, p.swing);
        const V mouth = head + V{0.26f, -0.03f};
        k.Glow(mouth + V{reach * 0.5f, -reach * 0.2f}, reach * 0.45f, Rgba::Hex(0xFF9A30, 200));
        k.Glow(mouth + V{reach * 0.3f, -reach * 0.1f}, reach * 0.25f, Rgba::Hex(0xFFE27A, 230));
    }
    Wing(k, {0.05f, y + 0.28f}, beat, 1.25f, membrane, body.Darker(0.3f), true);
}

// Hull and turret stay put in an attack; the barrel alone slides back.
void OrcTank(Sketch& k, const FigurePose& p, const SidePalette& s, float clock) {
    const Rgba iron = Rgba::Hex(0x5E5A55);
    const float roll = p.action == Action::Run ? p.phase * 2.0f * PI : 0.0f;
    // Zero outside the forward half of an attack and at most 0.15 for a swing of 1.
    const float recoil = p.action == Action::Attack && p.swing > 0.0f ? p.swing * 0.15f : 0.0f;
    Wheel(k, {-0.6f, 0.32f}, 0.3f, -roll, s.leather, iron);
    k.Poly({{-1.0f, 0.4f}, {0.95f, 0.4f}, {0.8f, 1.2f}, {-0.9f, 1.25f}}, iron);
    k.Mark({{-0.85f, 0.55f}, {0.8f, 0.55f}, {0.76f, 0.68f}, {-0.85f, 0.68f}}, s.accent);
    for (int rivet = 0; rivet < 4; ++rivet)
        k.Dot({-0.6f + 0.4f * static_cast<float>(rivet), 1.0f}, 0.04f, iron.Lighter(0.3f));
    k.Poly({{-0.45f, 1.2f}, {0.45f, 1.2f}, {0.35f, 1.6f}, {-0.35f, 1.62f}}, iron.Darker(0.1f));
    k.Capsule({0.2f - recoil, 1.4f}, {1.2f - recoil, 1.5f}, 0.11f, iron.Darker(0.3f));
    // A recoil over 0.05 means a swing past one third. The flash keeps a fixed centre while the
    // barrel slides away from it.
    if (recoil > 0.05f) k.Glow({1.35f, 1.5f}, 0.4f * p.swing, Rgba::Hex(0xFFB040, 210));
    k.Stick({-0.6f, 1.55f}, {-0.6f, 2.3f}, 0.04f, s.leather);
    k.Poly({{-0.6f, 2.3f}, {-0.2f, 2.2f + 0.05f * Wave(clock * 1.2f)}, {-0.6f, 2.05f}}, s.main);
    Wheel(k, {0.55f, 0.32f}, 0.3f, -roll, s.leather, iron);
}

// Far legs, tail and trunk come before the near legs and the head, so that nearer parts overlap.
// Legs step in diagonal pairs: the far front foot moves with the near back one, and the other two
// move the opposite way.
void Behemoth(Sketch& k, const FigurePose& p, const SidePalette& s, float clock) {
    const Rgba hide = Rgba::Hex(0x6E6A5E);
    const float g = Gait(p, clock);
    const float y = 1.2f + 0.06f * std::fabs(g) + p.bob;
    // The head alone draws back by up to 0.15 in the wind-up and thrusts 0.3 ahead in the blow.
    // The body stays still.
    const float ram =
        p.action == Action::Attack ? std::max(0.0f, p.swing) * 0.3f - std::max(0.0f, -p.swing) * 0.15f : 0.0f;
    k.Capsule({0.7f, y - 0.4f}, {0.7f - g * 0.3f, 0.12f}, 0.2f, hide.Darker(0.25f));
    k.Capsule({-0.8f, y - 0.4f}, {-0.8f + g * 0.3f, 0.12f}, 0.2f, hide.Darker(0.25f));
    k.Capsule({-1.2f, y + 0.1f}, {-1.6f, y - 0.3f}, 0.12f, hide.Darker(0.1f));
    k.Ellipse({0.0f, y}, 1.25f, 0.7f, hide);
    for (int plate = 0; plate < 4; ++plate) {
        // The plates' centres run at -0.8, -0.3, 0.2 and 0.7. Each is 0.56 wide at its base, so
        // neighbours overlap slightly and leave no gap along the back.
        const float x = -0.8f + 0.5f * static_cast<float>(plate);
        k.Poly({{x - 0.28f, y + 0.45f}, {x + 0.28f, y + 0.45f}, {x + 0.2f, y + 0.85f}, {x - 0.2f, y + 0.85f}},
               s.main);
        k.Mark({{x - 0.2f, y + 0.55f}, {x + 0.2f, y + 0.55f}, {x + 0.18f, y + 0.62f}, {x - 0.18f, y + 0.62f}},
               s.accent);
    }
    k.Capsule({0.75f, y - 0.4f}, {0.75f + g * 0.3f, 0.12f}, 0.22f, hide);
    k.Capsule({-0.75f, y - 0.4f}, {-0.75f - g * 0.3f, 0.12f}, 0.22f, hide);
    // Horn, tusk, brow band and eye are offsets from this point, so they all follow the ram.
    const V head{1.35f + ram, y + 0.1f};
    k.Ellipse(head, 0.45f, 0.38f, hide.Lighter(0.05f));
    k.Poly({head + V{0.2f, 0.25f}, head + V{0.75f, 0.75f}, head + V{0.35f, 0.15f}}, Rgba::Hex(0xF0E8D2));
    k.Poly({head + V{0.3f, -0.05f}, head + V{0.75f, 0.1f}, head + V{0.35f, -0.2f}}, Rgba::Hex(0xF0E8D2));
    k.Mark({head + V{-0.35f, 0.2f}, head + V{0.1f, 0.35f}, head + V{0.1f, 0.25f}, head + V{-0.35f, 0.1f}},
           s.accent);
    k.Dot(head + V{0.12f, 0.12f}, 0.05f, Rgba::Hex(0xFFD040));
}

// The fallback for a kind missing from BEASTS. It takes no clock: its motion comes from the pose's
// bob, stride, swing and raise alone.
void Generic(Sketch& k, const FigurePose& p, const SidePalette& s) {
    const float y = p.bob;
    k.Capsule({-0.08f, 0.8f + y}, {-0.08f - 0.2f * p.stride, 0.05f}, 0.09f, s.leather);
    k.Capsule({0.08f, 0.8f + y}, {0.08f + 0.2f * p.stride, 0.05f}, 0.09f, s.leather.Lighter(0.1f));
    k.Capsule({0.0f, 0.95f + y}, {0.0f, 1.15f + y}, 0.26f, s.main);
    k.Circle({0.03f, 1.47f + y}, 0.2f, s.skin);
    k.Dot({0.13f, 1.5f + y}, 0.03f, Rgba::Hex(0x202020));
    // The arm points ahead and down at -0.9 radians at rest. A full raise adds 2.3 and brings it
    // to 1.4, almost straight up, while a swing shifts it by 0.8 either way.
    const V hand = V{0.06f, 1.17f + y} + BeastDir(-0.9f + p.swing * 0.8f + p.raise * 2.3f) * 0.4f;
    k.Capsule({0.06f, 1.17f + y}, hand, 0.065f, s.main);
    k.Circle(hand, 0.07f, s.skin);
}

// Pairs a kind's name with a plain function pointer, so each drawing in the table must have
// exactly this signature. The name is a view and does not own its text; the literals in BEASTS
// outlive it.
struct Beast {
    std::string_view name;
    void (*draw)(Sketch&, const FigurePose&, const SidePalette&, float);
};

// Flyer takes an extra flag that a plain function pointer cannot carry, so this wrapper and the
// next one fix it for the table.
void DrawDragon(Sketch& k, const FigurePose& p, const SidePalette& s, float clock) {
    Flyer(k, p, s, clock, true);
}
void DrawDarkFlyer(Sketch& k, const FigurePose& p, const SidePalette& s, float clock) {
    Flyer(k, p, s, clock, false);
}

// IsBeast and DrawBeast both read this table, so one new row makes a kind known to both. The size
// must grow with it: a surplus row does not compile, while a size too large leaves an entry whose
// draw pointer is null.
constexpr std::array<Beast, 6> BEASTS{{{"golem", Golem},
                                       {"warmachine", WarMachine},
                                       {"dragon", DrawDragon},
                                       {"dark_flyer", DrawDarkFlyer},
                                       {"orc_tank", OrcTank},
                                       {"jungle_behemoth", Behemoth}}};

// All measures are shares of size. The shackle is a half circle whose ends sit at 0.35 of size,
// just under the body's top edge at 0.4, so the body drawn after it hides them.
void Padlock(Sketch& k, V centre, float size) {
    const Rgba steel = Rgba::Hex(0xB8BCC4);
    k.Curve(centre + V{0.0f, size * 0.35f}, size * 0.38f, 0.0f, PI, size * 0.14f, steel);
    k.Poly({centre + V{-size * 0.55f, size * 0.4f}, centre + V{size * 0.55f, size * 0.4f},
            centre + V{size * 0.55f, -size * 0.45f}, centre + V{-size * 0.55f, -size * 0.45f}},
           colours::GOLD.Darker(0.1f));
    k.Circle(centre + V{0.0f, size * 0.02f}, size * 0.12f, Rgba::Hex(0x3A2A10));
    k.Mark({centre + V{-size * 0.05f, 0.0f}, centre + V{size * 0.05f, 0.0f},
            centre + V{size * 0.04f, -size * 0.25f}, centre + V{-size * 0.04f, -size * 0.25f}},
           Rgba::Hex(0x3A2A10));
}

}  // namespace

// Matches the whole name exactly, case included. A false result means DrawBeast would draw the
// generic figure.
bool IsBeast(std::string_view kind) {
    for (const Beast& b : BEASTS) {
        if (b.name == kind) return true;
    }
    return false;
}

// The palette pointer is dereferenced without a check, so the style must carry one. Kinds from the
// table also get the style's clock, while the fallback below does not.
void DrawBeast(Sketch& k, std::string_view kind, const FigurePose& pose, const FigureStyle& style) {
    for (const Beast& b : BEASTS) {
        if (b.name == kind) {
            b.draw(k, pose, *style.palette, style.clock);
            return;
        }
    }
    Generic(k, pose, *style.palette);
}

// Layers the plinth, the inner light, the stone ring and the keystone from back to front. A locked
// portal swaps the side's colour for grey, dims the light, drops the swirl and gets a padlock on
// top. The style's palette must be set even then, because it is bound first.
void DrawPortal(Sketch& k, const FigureStyle& style) {
    const SidePalette& s = *style.palette;
    constexpr int BLOCKS = 12;
    const V centre{0.0f, 1.65f};
    const float rx = 1.15f;
    const float ry = 1.4f;
    const Rgba glowColour = style.locked ? Rgba::Hex(0x9A9EA6) : s.main;
    // Plinth.
    k.Poly({{-1.45f, 0.0f}, {1.45f, 0.0f}, {1.25f, 0.35f}, {-1.25f, 0.35f}}, colours::STONE.Darker(0.15f));
    // Inner light and swirl.
    k.Ellipse(centre, rx * 0.92f, ry * 0.92f, glowColour.Darker(style.locked ? 0.35f : 0.45f));
    k.Glow(centre, ry * 0.95f, glowColour.Lighter(0.25f).WithAlpha(style.locked ? 90 : 220));
    if (!style.locked) {
        for (int arm = 0; arm < 3; ++arm) {
            // The three arms start a third of a turn apart, and the clock turns them all by 1.8
            // radians per unit.
            const float base = style.clock * 1.8f + static_cast<float>(arm) * 2.0f * PI / 3.0f;
            for (int step = 0; step < 6; ++step) {
                // Runs from 0 to 5/6, never 1. Along an arm the angle twists by up to about 1.8
                // radians, the radius grows from 0.15 to 0.775, the dots shrink from 0.09 to 0.045
                // and alpha falls from 230 to 105.
                const float t = static_cast<float>(step) / 6.0f;
                const float a = base + t * 2.2f;
                const float r = 0.15f + t * 0.75f;
                // Scaling x by rx / ry squeezes the circular spiral into the portal's oval shape.
                k.Dot(centre + V{std::cos(a) * r * rx / ry, std::sin(a) * r}, 0.09f * (1.0f - t * 0.6f),
                      s.glow.Lighter(0.4f).WithAlpha(static_cast<Uint8>(230 - 150 * t)));
            }
        }
        k.Glow(centre, 0.35f, Rgba::Hex(0xFFFFFF, 200));
    }
    // The stone ring: blocks around the ellipse, alternately lighter and darker.
    for (int i = 0; i < BLOCKS; ++i) {
        // Trimming 0.04 radians from each end leaves a gap of 0.08 between neighbouring blocks.
        // The even block count matters for the shades: with an odd one the first and last blocks
        // would meet in the same colour.
        const float a0 = 2.0f * PI * static_cast<float>(i) / BLOCKS + 0.04f;
        const float a1 = 2.0f * PI * static_cast<float>(i + 1) / BLOCKS - 0.04f;
        // Lies inside the light's edge at 0.92, so the ring covers that edge and no background
        // shows between them.
        const float inner = 0.86f;
        const float outer = 1.12f;
        const V p0 = centre + V{std::cos(a0) * rx * inner, std::sin(a0) * ry * inner};
        const V p1 = centre + V{std::cos(a0) * rx * outer, std::sin(a0) * ry * outer};
        const V p2 = centre + V{std::cos(a1) * rx * outer, std::sin(a1) * ry * outer};
        const V p3 = centre + V{std::cos(a1) * rx * inner, std::sin(a1) * ry * inner};
        const Rgba stone = (i % 2 == 0) ? colours::STONE : colours::STONE.Lighter(0.12f);
        k.Poly({p0, p1, p2, p3}, stone);
    }
    // Two blocks meet exactly at the top, since three twelfths of a turn is 90 degrees. The
    // keystone drawn here covers the outer part of that gap.
    const V keystone = centre + V{0.0f, ry * 1.08f};
    k.Poly({keystone + V{-0.2f, -0.15f}, keystone + V{0.2f, -0.15f}, keystone + V{0.25f, 0.2f},
            keystone + V{-0.25f, 0.2f}},
           style.locked ? colours::STONE.Lighter(0.2f) : s.main);
    if (style.locked) Padlock(k, centre, 0.55f);
}

}  // namespace platform::render::art
