// A highlight frame that grows into place each time it is shown.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"

class TutorialHighlighter : public platform::Component {
  public:
    static constexpr float GROW_SECONDS = 0.5f;

    platform::Vector2 initialScale{0.6f, 0.6f};  ///< scale when shown
    platform::Vector2 targetScale{1.0f, 1.0f};   ///< scale reached GROW_SECONDS later

    static void Describe(platform::FieldSet<TutorialHighlighter>& f) {
        f.Field("initialScale", &TutorialHighlighter::initialScale)
            .Field("targetScale", &TutorialHighlighter::targetScale);
    }

    void OnEnable() override;
};
