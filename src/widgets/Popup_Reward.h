// One reward line of the roulette: the item's icon and its amount.
#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Registry.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class Popup_Reward : public platform::Component {
  public:
    platform::Ref<platform::ui::Image> ItemIcon;   ///< the item's icon
    platform::Ref<platform::ui::Text> NumberItem;  ///< the amount, as the caller words it

    static void Describe(platform::FieldSet<Popup_Reward>& f) {
        f.Field("ItemIcon", &Popup_Reward::ItemIcon).Field("NumberItem", &Popup_Reward::NumberItem);
    }

    /// `image` is the sprite's resource path ("UI/ItemsIcon/icon_gold").
    void SetIcon(const std::string& image);
    void SetNumberRW(const std::string& number);
};
