// Images: a sprite or a code-drawn shape, simple, sliced or filled (bars, cooldown dials), with an
// alpha threshold for taps.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/core/Registry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTypes.h"

namespace platform::ui {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// How the renderer draws an image without a sprite (and the outline of a sprite's box).
enum class ImageShape { Rect, Rounded, Circle };

inline std::span<const EnumName<ImageType>> EnumNames(ImageType) {
    static constexpr std::array<EnumName<ImageType>, 3> NAMES{
        {{ImageType::Simple, "simple"}, {ImageType::Sliced, "sliced"}, {ImageType::Filled, "filled"}}};
    return NAMES;
}
inline std::span<const EnumName<FillMethod>> EnumNames(FillMethod) {
    static constexpr std::array<EnumName<FillMethod>, 3> NAMES{{{FillMethod::Horizontal, "horizontal"},
                                                                {FillMethod::Vertical, "vertical"},
                                                                {FillMethod::Radial360, "radial360"}}};
    return NAMES;
}
inline std::span<const EnumName<ImageShape>> EnumNames(ImageShape) {
    static constexpr std::array<EnumName<ImageShape>, 3> NAMES{
        {{ImageShape::Rect, "rect"}, {ImageShape::Rounded, "rounded"}, {ImageShape::Circle, "circle"}}};
    return NAMES;
}

}  // namespace platform::ui

namespace platform {
template <>
struct FieldCodec<ui::ImageType> : ui::NamedEnumCodec<ui::ImageType> {};
template <>
struct FieldCodec<ui::FillMethod> : ui::NamedEnumCodec<ui::FillMethod> {};
template <>
struct FieldCodec<ui::ImageShape> : ui::NamedEnumCodec<ui::ImageShape> {};
}  // namespace platform

namespace platform::ui {

/// The part of a filled image that is drawn, so that the renderer needs no rule of its own.
struct FillRegion {
    bool radial = false;
    UiRect rect{0.0f, 0.0f, 1.0f,
                1.0f};          ///< linear fills: the drawn part in 0..1 fractions of the rect, y up
    float startDegrees = 0.0f;  ///< radial fills: where the wedge starts, counter-clockwise from +x (y up)
    float sweepDegrees = 0.0f;  ///< radial fills: the wedge's extent; negative runs clockwise
};

/// Answers the alpha (0..1) of a sprite at a point given in 0..1 fractions of the sprite, y up; none when
/// the sprite is unknown. The renderer, which draws the sprites, installs it.
using SpriteAlphaSampler = std::function<std::optional<float>(const std::string& sprite, Vector2 uv)>;

class Image : public Graphic {
  public:
    std::string mSprite;  ///< resource path of the sprite ("UI/ItemsIcon/coin"); empty draws the shape
    ImageType mType = ImageType::Simple;
    FillMethod mFillMethod = FillMethod::Radial360;
    /// Where a fill starts: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom,
    /// 1 right, 2 top, 3 left.
    int mFillOrigin = 0;
    bool mFillClockwise = true;  ///< radial fills grow clockwise from the origin
    /// 0..1; taps on pixels whose alpha is below it pass through (0 takes the whole rectangle).
    float mAlphaHitTestMinimumThreshold = 0.0f;
    bool mPreserveAspect = false;  ///< the sprite keeps its proportions inside the rect, centred
    ImageShape mShape = ImageShape::Rect;
    float mCornerRadius = 28.0f;  ///< canvas units, for the rounded shape
    Color mOutlineColor{0.0f, 0.0f, 0.0f, 0.25f};
    float mOutlineWidth = 0.0f;  ///< canvas units; 0 draws no outline
    bool mShadow = false;        ///< a soft drop shadow under the shape, as panels have

    /// 0..1, whatever was written into it.
    float FillAmount() const;
    void SetFillAmount(float amount);
    FillRegion Fill() const;
    /// The shape's or the sprite's alpha at a point of the rect space.
    float AlphaAt(Vector2 local, Vector2 size) const;
    bool HitsAt(Vector2 local, Vector2 size) const override;

    /// Installed by the renderer; an empty function removes it.
    static void SetSpriteAlphaSampler(SpriteAlphaSampler sampler);

    void Awake() override { SetFillAmount(mFillAmount); }

    static void Describe(FieldSet<Image>& f) {
        f.Field("mColor", Member<Image>(&Image::mColor))
            .Field("mRaycastTarget", Member<Image>(&Image::mRaycastTarget))
            .Field("mSprite", &Image::mSprite)
            .Field("mType", &Image::mType)
            .Field("mFillMethod", &Image::mFillMethod)
            .Field("mFillOrigin", &Image::mFillOrigin)
            .Field("mFillClockwise", &Image::mFillClockwise)
            .Field("mFillAmount", &Image::mFillAmount)
            .Field("mAlphaHitTestMinimumThreshold", &Image::mAlphaHitTestMinimumThreshold)
            .Field("mPreserveAspect", &Image::mPreserveAspect)
            .Field("mShape", &Image::mShape)
            .Field("mCornerRadius", &Image::mCornerRadius)
            .Field("mOutlineColor", &Image::mOutlineColor)
            .Field("mOutlineWidth", &Image::mOutlineWidth)
            .Field("mShadow", &Image::mShadow);
    }

  private:
    float ShapeAlphaAt(Vector2 local, Vector2 size) const;

    float mFillAmount = 1.0f;  ///< 0..1 of the fill drawn
};

}  // namespace platform::ui
