// Geometry of the UI (rectangles, 2D affine maps, nine-way anchors) and named enums for documents.
//
// Two spaces meet in the UI. Canvas space is y-up like the usual engines: an element's "rect space"
// has its origin at the element's bottom-left corner, x to the right, y upward, in canvas units (the
// 1080-wide reference layout). Screen space is the window's: pixels, origin at the top-left, y down, as
// SDL reports pointer positions. Only Canvas converts from one to the other.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

namespace platform::ui {

/// An axis-aligned rectangle; (x, y) is the corner with the smallest coordinates (bottom-left in canvas
/// space, top-left in screen space).
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const UiRect&) const = default;
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Empty() const { return !(width > 0.0f) || !(height > 0.0f); }
    /// Edges count as inside, so that adjacent rectangles leave no gap a tap can fall through.
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

    static UiRect FromMinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    /// The overlap of two rectangles; empty (zero size) when they do not meet.
    static UiRect Intersect(const UiRect& a, const UiRect& b) {
        const float x0 = std::max(a.x, b.x);
        const float y0 = std::max(a.y, b.y);
        const float x1 = std::min(a.XMax(), b.XMax());
        const float y1 = std::min(a.YMax(), b.YMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

/// A 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine2 {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Maps a direction: the linear part only.
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    /// `(m * n).Apply(p)` is `m.Apply(n.Apply(p))`.
    Affine2 operator*(const Affine2& n) const {
        return {a * n.a + c * n.b, b * n.a + d * n.b,        a * n.c + c * n.d,
                b * n.c + d * n.d, a * n.tx + c * n.ty + tx, b * n.tx + d * n.ty + ty};
    }
    /// None when the map squashes the plane (a zero scale).
    std::optional<Affine2> Inverse() const {
        const float det = a * d - b * c;
        if (std::fabs(det) < 1e-12f) return std::nullopt;
        Affine2 inv{d / det, -b / det, -c / det, a / det, 0.0f, 0.0f};
        inv.tx = -(inv.a * tx + inv.c * ty);
        inv.ty = -(inv.b * tx + inv.d * ty);
        return inv;
    }
    /// The axis-aligned bounds of a rectangle after the map.
    UiRect Bounds(const UiRect& r) const {
        const Vector2 p[4] = {Apply({r.x, r.y}), Apply({r.XMax(), r.y}), Apply({r.x, r.YMax()}),
                              Apply({r.XMax(), r.YMax()})};
        Vector2 lo = p[0];
        Vector2 hi = p[0];
        for (const Vector2& q : p) {
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
        }
        return UiRect::FromMinMax(lo, hi);
    }

    static Affine2 Translate(Vector2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
    static Affine2 Scale(Vector2 s) { return {s.x, 0.0f, 0.0f, s.y, 0.0f, 0.0f}; }
    /// Counter-clockwise in a y-up space.
    static Affine2 Rotate(float degrees) {
        const float r = degrees * DEG2RAD;
        return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0.0f, 0.0f};
    }
};

/// A field declared in a base class, typed as a field of T, as `FieldSet<T>::Field` expects.
template <class T, class V, class Base>
constexpr V T::*Member(V Base::*member) {
    return static_cast<V T::*>(member);
}

/// Enabled and not yet destroyed: a component destroyed this frame stays in its object's list until the
/// frame ends, but no longer counts.
inline bool IsLive(const Component& component) {
    return component.Enabled() && component.Token() != nullptr;
}

/// Nine-way placement of text, or of a layout's children inside their box.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// Where an anchor puts content in the free space: x 0 left, 0.5 centre, 1 right; y 0 bottom, 0.5
/// middle, 1 top (y-up).
inline Vector2 AnchorFactors(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    const float fx = static_cast<float>(index % 3) * 0.5f;
    const float fy = 1.0f - static_cast<float>(index / 3) * 0.5f;
    return {fx, fy};
}

/// One value of an enum with its name in documents.
template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

/// Reads an enum field from its name ("filled") or its number, and writes the name. Each enum of the
/// toolkit provides `EnumNames(E)`, found by argument-dependent lookup.
template <class E>
struct NamedEnumCodec {
    static bool Read(const nlohmann::json& j, E& out, ApplyContext&) {
        const std::string* name = field::StringOf(j);
        long long number = 0;
        const bool isNumber = field::IntegerOf(j, number);
        for (const EnumName<E>& entry : EnumNames(E{})) {
            const bool byName = name && *name == entry.name;
            const bool byNumber = isNumber && number == static_cast<long long>(entry.value);
            if (byName || byNumber) {
                out = entry.value;
                return true;
            }
        }
        return false;
    }
    static void Write(const E& v, nlohmann::json& out, const WriteContext&) {
        for (const EnumName<E>& entry : EnumNames(E{})) {
            if (entry.value == v) {
                field::SetString(out, std::string(entry.name));
                return;
            }
        }
        field::SetInteger(out, static_cast<long long>(v));
    }
};

inline std::span<const EnumName<TextAnchor>> EnumNames(TextAnchor) {
    static constexpr std::array<EnumName<TextAnchor>, 9> NAMES{{{TextAnchor::UpperLeft, "upperLeft"},
                                                                {TextAnchor::UpperCenter, "upperCenter"},
                                                                {TextAnchor::UpperRight, "upperRight"},
                                                                {TextAnchor::MiddleLeft, "middleLeft"},
                                                                {TextAnchor::MiddleCenter, "middleCenter"},
                                                                {TextAnchor::MiddleRight, "middleRight"},
                                                                {TextAnchor::LowerLeft, "lowerLeft"},
                                                                {TextAnchor::LowerCenter, "lowerCenter"},
                                                                {TextAnchor::LowerRight, "lowerRight"}}};
    return NAMES;
}

}  // namespace platform::ui

namespace platform {
template <>
struct FieldCodec<ui::TextAnchor> : ui::NamedEnumCodec<ui::TextAnchor> {};
}  // namespace platform
