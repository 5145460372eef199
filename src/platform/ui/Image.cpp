// Images: fill amounts and regions, and the alpha of shapes and sprites for taps.
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform::ui {
namespace {

// Works out which part of an image is drawn and how opaque it is at a point, for taps. HitsAt
// compares the threshold with AlphaAt, which asks the sprite sampler first and falls back on the
// plain shape. The sampler returned here is one static shared by all images; it starts empty and
// is set through SetSpriteAlphaSampler.
SpriteAlphaSampler& Sampler() {
    static SpriteAlphaSampler sampler;
    return sampler;
}

float Clamp01OrZero(float v) {
    // std::clamp would pass NaN through, so it is turned into 0 first.
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

/// Start of a radial fill for each origin: bottom, right, top, left.
constexpr float RADIAL_START_DEGREES[4] = {270.0f, 0.0f, 90.0f, 180.0f};

}  // namespace

float Image::FillAmount() const {
    return Clamp01OrZero(mFillAmount);
}

void Image::SetFillAmount(float amount) {
    mFillAmount = Clamp01OrZero(amount);
}

FillRegion Image::Fill() const {
    FillRegion region;
    if (mType != ImageType::Filled) return region;
    const float f = FillAmount();
    const bool fromFarEnd = mFillOrigin == 1;
    switch (mFillMethod) {
        case FillMethod::Horizontal:
            // Filled to 0.25 from the far end, the region starts at x = 0.75 and is 0.25 wide.
            // Origins other than 1 fill from the near end.
            region.rect = {fromFarEnd ? 1.0f - f : 0.0f, 0.0f, f, 1.0f};
            break;
        case FillMethod::Vertical:
            region.rect = {0.0f, fromFarEnd ? 1.0f - f : 0.0f, 1.0f, f};
            break;
        case FillMethod::Radial360:
            region.radial = true;
            // The remainder of a negative number is negative in C++, so 4 is added before the
            // second one: origin -1 becomes 3 and starts at 180 degrees.
            region.startDegrees = RADIAL_START_DEGREES[((mFillOrigin % 4) + 4) % 4];
            // Clockwise sweeps are negative: a quarter fill from the top runs from 90 by -90
            // degrees, to the right.
            region.sweepDegrees = f * 360.0f * (mFillClockwise ? -1.0f : 1.0f);
            break;
    }
    return region;
}

float Image::ShapeAlphaAt(Vector2 local, Vector2 size) const {
    if (local.x < 0.0f || local.y < 0.0f || local.x > size.x || local.y > size.y) return 0.0f;
    switch (mShape) {
        case ImageShape::Circle: {
            if (!(size.x > 0.0f) || !(size.y > 0.0f)) return 0.0f;
            // Each axis is scaled by its own half size, so an element that is not square gets an
            // ellipse.
            const float nx = (local.x - size.x * 0.5f) / (size.x * 0.5f);
            const float ny = (local.y - size.y * 0.5f) / (size.y * 0.5f);
            return nx * nx + ny * ny <= 1.0f ? 1.0f : 0.0f;
        }
        case ImageShape::Rounded: {
            // Capped at half of each side, so that the clamps below keep their lower bound at or
            // under the upper one.
            const float r = std::min({mCornerRadius, size.x * 0.5f, size.y * 0.5f});
            if (!(r > 0.0f)) return 1.0f;
            // The nearest point of the rect inset by r. With r = 10, the point (2, 2) has (10, 10)
            // as nearest, about 11.3 away, and so misses the corner.
            const Vector2 nearest{std::clamp(local.x, r, size.x - r), std::clamp(local.y, r, size.y - r)};
            return (local - nearest).Magnitude() <= r ? 1.0f : 0.0f;
        }
        case ImageShape::Rect:
            break;
    }
    return 1.0f;
}

float Image::AlphaAt(Vector2 local, Vector2 size) const {
    const SpriteAlphaSampler& sampler = Sampler();
    if (!mSprite.empty() && sampler && size.x > 0.0f && size.y > 0.0f) {
        // The sampler takes fractions of the size; when it gives no alpha for the sprite, the
        // shape decides.
        if (auto alpha = sampler(mSprite, {local.x / size.x, local.y / size.y})) return Clamp01OrZero(*alpha);
    }
    return ShapeAlphaAt(local, size);
}

bool Image::HitsAt(Vector2 local, Vector2 size) const {
    // Without a positive threshold the whole rect takes taps, corners included.
    if (!(mAlphaHitTestMinimumThreshold > 0.0f)) return true;
    return AlphaAt(local, size) >= mAlphaHitTestMinimumThreshold;
}

void Image::SetSpriteAlphaSampler(SpriteAlphaSampler sampler) {
    Sampler() = std::move(sampler);
}

}  // namespace platform::ui
