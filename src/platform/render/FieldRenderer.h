// The battlefield pass of a frame: ground, shadows, then every figure and effect from far to near.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/FigureSprites.h"
#include "platform/render/Ground.h"
#include "platform/render/Painter.h"
#include "platform/render/View.h"

namespace platform {
class Figure;
class ParticleEffect;
}  // namespace platform

namespace platform::render {

class FieldRenderer {
  public:
    FieldRenderer();
    ~FieldRenderer();
    FieldRenderer(const FieldRenderer&) = delete;
    FieldRenderer& operator=(const FieldRenderer&) = delete;
    void Draw(Painter& painter, World& world, const View& view);
    /// Figures and effects drawn by the last Draw (the rest was off screen).
    int DrawnCount() const { return mDrawn; }

  private:
    struct Item {
        float depth = 0.0f;            ///< world units along the camera's forward
        unsigned long long order = 0;  ///< object id: equal depths keep one order
        const Figure* figure = nullptr;
        const ParticleEffect* effect = nullptr;
    };

    void Collect(World& world, const View& view);
    void DrawShadows(Painter& painter, const View& view);
    void DrawItem(Painter& painter, const View& view, const Item& item, double now);
    void DrawOneFigure(Painter& painter, const View& view, const Figure& figure, double now);

    Ground mGround;
    std::unique_ptr<FigureSprites> mSprites;  ///< made on the first frame, for the painter's renderer
    std::vector<Item> mItems;                 ///< reused every frame
    int mDrawn = 0;
};

/// Which way a figure faces on the screen: +1 right, −1 left, from its forward; straight up or down
/// the screen keeps its side's default (the player's right, the enemies' left).
float ScreenFacing(const View& view, Vector3 position, Vector3 forward, bool enemy);

}  // namespace platform::render
