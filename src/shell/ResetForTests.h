// Every mutable global of the engine and the game back to its state at start-up, for tests: one call
// between two tests leaves nothing of the first to the second.
#pragma once

/// Puts back the screen size, the text measurer, the sprite sampler, the network's forced state and link
/// opener, the vsync setting, the sound sink, the preferences, the data and resource
/// folders, the shared random source, the document and animator caches, the player's profile and its
/// listeners, the daily missions (which subscribe to coin spending again on their next use), the roulette,
/// the reward path, the tutorial manager's single instance, the shop, analytics and the social services.
/// Left alone: what registration wrote (component and hook types, layers, field roles), written once at
/// start-up, and the catalogues, read-only once loaded (fixtures load them when they are empty).
/// Call with no world alive.
void ResetForTests();
