// Small helpers the infinite mode's screens share: buttons, texts, the message popup, the currency counters
// and the rewarded video.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/ButtonActions.h"
#include "services/AdsServiceMng.h"

namespace platform {
class GameObject;
class World;
namespace ui {
class Text;
}
}  // namespace platform

class Fx_Collect;

namespace infiniteScreens {

inline constexpr const char* NO_ADS = "No Ads available.";

using platform::ui::OnClick;
using platform::ui::SetInteractable;
void SetText(platform::ui::Text* text, const std::string& value);
/// The text on the object or its first text below it.
platform::ui::Text* TextOn(platform::GameObject* object);
/// The confirm popup of object "PopupMng"; only logged when the scene has none.
void ShowConfirm(platform::World& world, const std::string& text);
/// The currency counters roll by `change` of an item, if the widget is there.
void CountUp(platform::GameObject* counters, int itemId, int change);
/// The currency counters of the scene: the given widget, else the object tagged "PlayerInventory".
platform::GameObject* Counters(platform::World& world, const platform::Ref<platform::GameObject>& given);
void PlayCollect(Fx_Collect* effect);
/// Asks for a rewarded video; false (with the "No Ads available." popup) when none is ready. `grant` runs
/// as a call of `owner` on the main thread once the video ended, with whether it pays (the advertising
/// wrapper's one rule); nothing runs when the owner is gone by then.
bool PlayRewardedVideo(platform::Component& owner, GameFeatures::RewardGrant grant);

}  // namespace infiniteScreens
