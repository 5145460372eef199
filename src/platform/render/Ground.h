// The battlefield's ground: the grass gradient, the trampled path, and the rocks and tufts on it.
#pragma once

#include <SDL2/SDL.h>

#include <string_view>
#include <vector>

#include "platform/render/Painter.h"
#include "platform/render/Sketch.h"
#include "platform/render/View.h"

namespace platform::render {

/// Draws the ground under everything else. The scattered decoration is placed once from a fixed
/// seed, so every frame and every run shows the same field.
class Ground {
  public:
    static constexpr float FIELD_HALF_WIDTH = 19.0f;  ///< world units from the middle to the field's edge
    static constexpr float PATH_HALF_WIDTH = 2.6f;    ///< world units: the trampled path down the middle
    static constexpr float FIELD_NEAR_Z = -40.0f;     ///< world units: the ground drawn from here...
    static constexpr float FIELD_FAR_Z = 190.0f;      ///< ...to here

    Ground();
    ~Ground();
    Ground(const Ground&) = delete;
    Ground& operator=(const Ground&) = delete;
    /// Paints the whole target with the ground; a camera that has not moved since the last frame gets
    /// the picture kept from then.
    void Draw(Painter& painter, const View& view);

  private:
    struct Decoration {
        Vector3 position;
        float size = 1.0f;  ///< world units
        int kind = 0;       ///< 0 tuft, 1 rock, 2 flowers
        unsigned seed = 0;
    };

    bool SameView(const Painter& painter, const View& view) const;
    void Keep(Painter& painter, const View& view);
    void DrawBands(Painter& painter, const View& view);
    void DrawDecorations(Painter& painter, const View& view);
    Rgba GrassAt(float distance) const;

    std::vector<Decoration> mDecorations;
    std::vector<Vector3> mQuad;    ///< world corners of the patch being drawn
    std::vector<Vector2> mScreen;  ///< its clipped screen outline
    float mNearDistance = 0.0f;    ///< world units from the camera to the ground at the bottom of the screen
    float mFarDistance = 1.0f;     ///< ... at the top
    Vector3 mEye;
    SDL_Texture* mKept = nullptr;  ///< the last picture, for a camera standing still
    SDL_Renderer* mKeptFor = nullptr;
    int mKeptWidth = 0;  ///< pixels
    int mKeptHeight = 0;
    CameraRig mKeptRig;
};

/// Props of the field that are scene objects of their own: "rock", "boulder", "tree", "bush", "tuft", and
/// the treasure chest "chest" / "chest_open".
bool IsProp(std::string_view kind);
void DrawProp(Sketch& sketch, std::string_view kind, unsigned seed);

}  // namespace platform::render
