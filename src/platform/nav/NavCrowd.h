// One Detour crowd over a navigation mesh, with the separation pass that keeps its agents from piling up.
#pragma once

#include <DetourCrowd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/nav/NavMesh.h"

namespace platform {

/// Steering settings of one crowd agent, in the engine's terms.
struct NavAgentParams {
    float radius = 0.5f;        ///< world units
    float height = 2.0f;        ///< world units
    float maxSpeed = 3.5f;      ///< world units per second; 0 holds the agent where it stands
    float acceleration = 8.0f;  ///< world units per second squared
    int avoidanceQuality = 0;   ///< 0 (cheapest) .. 3 (best) sampling of the avoidance velocities
};

/// The crowd runs Detour's steering and avoidance; Detour resolves only a few neighbours per agent, so
/// a dense head-on crowd still overlaps, and Separate() pushes every overlapping pair apart afterwards
/// through a uniform grid over the ground plane.
class NavCrowd {
  public:
    /// Null when Detour cannot make a crowd of that size on the mesh.
    static std::unique_ptr<NavCrowd> Create(std::shared_ptr<NavMesh> mesh, int capacity);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    const NavMesh& Mesh() const { return *mMesh; }
    int Capacity() const { return mCapacity; }

    /// The most agents a crowd can hold: Detour numbers the items of its neighbour grid, four per agent,
    /// in 16 bits.
    static constexpr int MAX_CAPACITY = 16383;

    /// Places an agent at a point of the mesh (snap it first); its slot, or −1 when the crowd is full.
    int Add(Vector3 onMesh, const NavAgentParams& params);
    /// Makes room for `capacity` agents (at most MAX_CAPACITY). Every agent keeps its slot, place, speed,
    /// path and target; a path still being searched is asked for again. False, changing nothing, when
    /// Detour cannot make a crowd that large.
    bool Grow(int capacity);
    void Remove(int slot);
    void SetParams(int slot, const NavAgentParams& params);
    const dtCrowdAgent& Agent(int slot) const { return *mSlots[static_cast<std::size_t>(slot)]; }

    /// Plans a new path to a point of polygon `ref`; the crowd searches during its next update.
    bool RequestMove(int slot, dtPolyRef ref, Vector3 goal);
    /// Drops the move request and halts the agent at once.
    void Stop(int slot);
    /// Zeroes the agent's velocity without touching its request.
    void Halt(int slot);
    /// Slides the end of a live path to a nearby point without planning again; false when the agent has
    /// no complete path to slide (plan instead).
    bool SlideGoal(int slot, Vector3 goal);
    /// Moves the agent across the mesh surface toward `position` (stopped by edges), keeping its path.
    Vector3 SlideTo(int slot, Vector3 position);

    /// Advances every agent by dt seconds of game time, then separates them.
    void Update(float dt);

    /// Neighbouring pairs per agent that the separation lists once a frame; a denser pile walks the
    /// grid in every iteration instead. Either way the pushes are the same, bit for bit.
    void SetListedPairsPerAgent(std::size_t pairs) { mListedPairsPerAgent = pairs; }

  private:
    struct CrowdFree {
        void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
    };
    struct Key {
        explicit Key() = default;
    };

  public:
    NavCrowd(Key, std::shared_ptr<NavMesh> mesh, int capacity);

  private:
    dtCrowdAgentParams ToDetour(const NavAgentParams& params) const;
    static std::unique_ptr<dtCrowd, CrowdFree> MakeDetourCrowd(const NavMesh& mesh, int capacity);
    void SizeScratch();
    void Separate();
    void BuildGrid(int count, float cellSize);
    /// The index of a cell in the row of cells of a dense grid.
    std::size_t DenseCell(int cx, int cz) const {
        return static_cast<std::size_t>(cx - mGridMinX) * static_cast<std::size_t>(mGridDepth) +
               static_cast<std::size_t>(cz - mGridMinZ);
    }
    /// Calls fn(j) for every agent j > i in the cells around agent i, in the grid's order.
    template <class Fn>
    void ForEachNeighbour(int i, Fn fn) const;
    /// Adds the push that parts agents i and j, when closer than minDist, to both.
    void Resolve(int i, int j, float minDist);
    /// Lists every neighbouring pair; false when there are more than mListedPairsPerAgent per agent.
    bool ListPairs(int count);

    /// Two agents that share or neighbour a cell, and the distance they keep (world units).
    struct Pair {
        int i = 0;
        int j = 0;
        float minDist = 0.0f;
    };
    /// Far more than agents standing apart ever have: the pile-up of a whole army on one spot walks the
    /// grid instead of listing millions of pairs.
    static constexpr std::size_t LISTED_PAIRS_PER_AGENT = 32;

    std::shared_ptr<NavMesh> mMesh;
    std::unique_ptr<dtCrowd, CrowdFree> mCrowd;
    int mCapacity = 0;
    /// Detour's agent of each slot, fixed while the crowd lasts: the frame's passes read them often.
    std::vector<dtCrowdAgent*> mSlots;

    // Scratch of the separation pass, sized once to the capacity so that a frame allocates nothing.
    std::vector<std::uint64_t> mOccupied;  ///< one bit per slot that holds an agent
    std::vector<dtCrowdAgent*> mWalking;
    std::vector<float> mX;   ///< world x, moved by the pass
    std::vector<float> mZ;   ///< world z, moved by the pass
    std::vector<float> mR;   ///< radius, world units
    std::vector<float> mDX;  ///< push of the current iteration along x
    std::vector<float> mDZ;  ///< push of the current iteration along z
    std::vector<int> mCellX;
    std::vector<int> mCellZ;
    std::vector<int> mNext;  ///< next agent of the same grid bucket, −1 at the end
    std::vector<int> mHead;  ///< first agent of each bucket, −1 when empty; a power of two long
    /// The grid of this frame's pass is dense (every cell of the spread in a row, mCellStart and
    /// mCellAgents) when the spread is small enough, else hashed (mHead and mNext).
    bool mDense = false;
    int mGridMinX = 0;  ///< cells
    int mGridMinZ = 0;
    int mGridWidth = 0;
    int mGridDepth = 0;
    std::vector<int> mCellStart;   ///< first place in mCellAgents of each dense cell, then the count
    std::vector<int> mCellAgents;  ///< agents by dense cell, ascending within one
    std::vector<Pair> mPairs;      ///< the neighbouring pairs of this frame's pass; keeps its room
    std::size_t mListedPairsPerAgent = LISTED_PAIRS_PER_AGENT;
};

}  // namespace platform
