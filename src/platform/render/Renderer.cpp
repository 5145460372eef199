// The frame's picture.
#include "platform/render/Renderer.h"

#include "platform/render/FieldCamera.h"
#include "platform/render/Fonts.h"
#include "platform/render/Icons.h"
#include "platform/render/ImpactRenderer.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/View.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace platform::render {

/// World points on the screen through the field camera, for hit-point bars and world canvases.
class FieldProjector : public ui::WorldProjector {
  public:
    // Only a pointer is kept, so the world has to outlive any projection made through this object.
    explicit FieldProjector(World& world) : mWorld(&world) {}
    std::optional<Vector2> WorldToScreen(Vector3 world) const override {
        const Vector2 screen = Screen::Size();
        // The view is built anew for each point, so it follows the camera and the screen size as
        // they are now.
        const View view(mWorld->System<FieldCamera>().Rig(screen), screen);
        const std::optional<ScreenPoint> p = view.Project(world);
        if (!p) return std::nullopt;
        return p->pixel;
    }
    const World* Target() const { return mWorld; }

  private:
    World* mWorld;
};

Renderer::Renderer(SDL_Renderer* target)
    : mPainter(target),
      mUi(std::make_unique<UiRenderer>(target)),
      mImpacts(std::make_unique<ImpactRenderer>(target)) {
    InstallFontMeasurer();
    ui::Image::SetSpriteAlphaSampler(
        [](const std::string& sprite, Vector2 uv) { return IconLibrary::Shared().AlphaAt(sprite, uv); });
}

Renderer::~Renderer() {
    // The sampler belongs to the Image class and not to this object, so it would stay in place
    // after the renderer is gone.
    ui::Image::SetSpriteAlphaSampler({});
}

void Renderer::Attach(World& world) {
    mPainter.RefreshSize();
    Screen::SetSize(mPainter.Width(), mPainter.Height());
    world.System<FieldCamera>();
    ui::UiSystem& ui = world.System<ui::UiSystem>();
    // A new projector is made when there is none, when the world is a different one, or when the
    // UI system holds another projector. Otherwise the old one stays, so calling this every frame
    // is cheap.
    if (!mProjector || mProjector->Target() != &world || ui.Projector() != mProjector.get()) {
        mProjector = std::make_shared<FieldProjector>(world);
        ui.SetWorldProjector(mProjector);
    }
}

void Renderer::Render(World& world) {
    // Attaching comes first, so that a resize or a change of world is taken in before the view is
    // worked out.
    Attach(world);
    const Vector2 screen{static_cast<float>(mPainter.Width()), static_cast<float>(mPainter.Height())};
    const View view(world.System<FieldCamera>().Rig(screen), screen);
    // The order sets the layers: impacts go over the field, and the UI goes over both.
    mField.Draw(mPainter, world, view);
    mImpacts->Draw(mPainter, world, view);
    mUi->Draw(mPainter, world);
}

}  // namespace platform::render
