// Code-drawn pictures of the reward screens: the battle chests, the card frames by rarity and the card packs.
#pragma once

namespace platform::render {

class IconLibrary;

/// Registers the chest ("UI/Chest/chest_normal", "UI/Chest/chest_big"), card frame
/// ("UI/CardFrames/frame_common|rare|epic|legend"), pack ("UI/CardPacks/pack_small|big|mega") and prize
/// wheel ("UI/Roulette/wheel") pictures.
void RegisterRewardIcons(IconLibrary& library);

}  // namespace platform::render
