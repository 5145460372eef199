// Every mutable global of the engine and the game back to its state at start-up, for tests: one call
// between two tests leaves nothing of the first to the second.
#pragma once

/// Puts back the screen size, the text measurer, the sprite sampler, the network's forced state and link
/// opener, the vsync setting, the sound sink and its source ids, the clock, the analytics file sink, the
/// local stand-ins of the leaderboard, remote configuration, messaging and rewarded videos, the once-only
/// note of a failed save, the preferences, the data and resource folders, the shared random source, the
/// document and animator caches, the player's profile and its listeners, the daily missions (which
/// subscribe to coin spending again on their next use), the roulette and the seeds of its screens, the
/// reward path, the tutorial manager's single instance, the shop, analytics and the social services.
/// The media layer (fonts, icons), which the game's folders do not link, has its own
/// `platform::render::RestoreMediaCaches()`; the test main calls both.
/// Left alone: what registration wrote (component and hook types, layers, field roles), written once at
/// start-up, and the catalogues, read-only once loaded (fixtures load them when they are empty).
/// Call with no world alive.
void ResetForTests();
