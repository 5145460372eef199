// How the renderer draws an object of the battlefield: a figure kind, a palette and a size.
#pragma once

#include <string>

#include "platform/core/Registry.h"

namespace platform {

/// The look of a unit, boss, portal or projectile. The renderer picks the drawing by kind and poses it
/// from the object's animator; game code never reads it.
class Figure : public Component {
  public:
    std::string mKind = "spearman";   ///< drawing: "spearman", "archer", "orc_grunt", "portal", "arrow", ...
    std::string mPalette = "player";  ///< side colours: "player", "orc", "dead", "jungle", "neutral"
    float mHeight = 1.7f;             ///< world units from the ground to the top of the head
    float mHover = 0.0f;              ///< world units above the ground (flyers)
    bool mShadow = true;              ///< a soft ellipse under the figure

    static void Describe(FieldSet<Figure>& f) {
        f.Field("mKind", &Figure::mKind)
            .Field("mPalette", &Figure::mPalette)
            .Field("mHeight", &Figure::mHeight)
            .Field("mHover", &Figure::mHover)
            .Field("mShadow", &Figure::mShadow);
    }
};

inline void RegisterFigureComponents(ComponentRegistry& registry) {
    registry.Register<Figure>("Figure");
}

}  // namespace platform
