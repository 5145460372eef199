// Moments of a fight worth showing (a blow landing, a death, a blast, a victory): told by the game, drawn by
// the renderer as damage numbers, sparks, puffs and cheers. Nothing here feeds back into the game.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/World.h"

namespace platform {

struct Impact {
    enum class Kind {
        Hit,    ///< a blow landed: a spark, a flash and a number of `amount`
        Death,  ///< a figure fell: a puff of dust
        Blast,  ///< an explosion, a skill or a boss's strike: a burst of sparks
        Cheer,  ///< a winner celebrating: a little burst of confetti over its head
    };
    Kind kind = Kind::Hit;
    Vector3 position;               ///< world units: where it is shown
    int amount = 0;                 ///< hit points taken, for a hit
    std::string palette;            ///< the side colours it is shown in ("player", "orc", ...)
    unsigned long long target = 0;  ///< object id of what was hit: numbers on one target merge
    float size = 1.0f;              ///< world units: the reach of a blast, the height of a figure
    double time = 0.0;              ///< game seconds when it happened
};

/// A world's list of recent impacts, newest last. Keeps at most CAPACITY, so a world nobody draws (a
/// headless run) never grows it past that.
class ImpactFeed : public WorldSystem {
  public:
    static constexpr std::size_t CAPACITY = 512;

    explicit ImpactFeed(World& world) : mWorld(world) {}

    /// Adds an impact that happens now (its time is set to the world's game time).
    void Push(Impact impact);
    /// Number of impacts pushed since the world began; `Since(n)` lists the ones after the n-th.
    std::uint64_t Count() const { return mCount; }
    /// Calls `visit` with every impact pushed after the first `seen` still kept, oldest first.
    template <class Visit>
    void Since(std::uint64_t seen, Visit&& visit) const {
        const std::uint64_t first = mCount - mImpacts.size();
        for (std::uint64_t i = std::max(seen, first); i < mCount; ++i) {
            visit(mImpacts[static_cast<std::size_t>(i - first)]);
        }
    }

  private:
    World& mWorld;
    std::deque<Impact> mImpacts;
    std::uint64_t mCount = 0;
};

}  // namespace platform
