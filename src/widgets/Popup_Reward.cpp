// One reward line of the roulette: sets its icon and its amount.
#include "widgets/Popup_Reward.h"

void Popup_Reward::SetIcon(const std::string& image) {
    if (platform::ui::Image* icon = ItemIcon.Get()) icon->mSprite = image;
}

void Popup_Reward::SetNumberRW(const std::string& number) {
    if (platform::ui::Text* text = NumberItem.Get()) text->mText = number;
}
