// The banner that names a boss as it comes onto the field.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Registry.h"

/// On "MainUI" of the battle scene. When the battle camera turns to an arriving boss, a banner with the
/// boss's name pops up low on the screen, above the bottom bar, stays a moment and goes: the camera shows
/// the boss in the upper part and the front line in the middle, and the banner covers neither.
class BossBanner : public platform::Component {
  public:
    static constexpr float SHOW_SECONDS = 2.6f;   ///< game seconds the banner stays
    static constexpr float POP_SECONDS = 0.3f;    ///< game seconds it takes to grow in
    static constexpr float TOP_OFFSET = 1520.0f;  ///< canvas units from the canvas's top to its middle
    static constexpr float WIDTH = 760.0f;        ///< canvas units
    static constexpr float HEIGHT = 120.0f;       ///< canvas units

    /// The name shown for a boss drawn as this kind of figure.
    static std::string NameOf(std::string_view figureKind);
    /// The banner's whole text for a boss drawn as this kind of figure.
    static std::string TextFor(std::string_view figureKind);

    void Start() override;
    void OnDestroy() override;

  private:
    void Show(platform::GameObject& boss);

    platform::Ref<platform::Component> mCamera;  ///< the FrontLineCamera listened to
    platform::Event<platform::GameObject&>::Id mSubscription = 0;
};
