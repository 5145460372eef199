// Code-drawn pictures of the reward screens: the battle chests, the card frames by rarity and the card packs.
#pragma once

namespace platform::render {

class IconLibrary;
class Sketch;

/// A chest of kind 0 (plain wood, iron bands), 1 (dark wood, gold bands) or 2 (violet, glowing), drawn in the
/// unit square with y up, its foot at y = 0.1.
void DrawChest(Sketch& sketch, int kind);

/// Registers the chest ("UI/Chest/chest_normal", "UI/Chest/chest_big", "UI/Chest/chest_epic"), card frame
/// ("UI/CardFrames/frame_common|rare|epic|legend"), pack ("UI/CardPacks/pack_small|big|mega") and prize
/// wheel ("UI/Roulette/wheel") pictures.
void RegisterRewardIcons(IconLibrary& library);

}  // namespace platform::render
