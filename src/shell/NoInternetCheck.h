// The internet check: once a second, a panel covers the screen while the network is unreachable.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"

namespace InternetConnection {

/// Marks itself persistent without a duplicate test, so it belongs in a scene loaded once (the loader).
class NoInternetCheck : public platform::Component {
  public:
    static constexpr float CHECK_INTERVAL = 1.0f;  ///< game seconds between two checks

    platform::Ref<platform::GameObject> noInternetConnectionPanel;  ///< covers the screen when offline

    static void Describe(platform::FieldSet<NoInternetCheck>& f) {
        f.Field("noInternetConnectionPanel", &NoInternetCheck::noInternetConnectionPanel);
    }

    void Awake() override;

  private:
    void CheckConnection();
};

}  // namespace InternetConnection
