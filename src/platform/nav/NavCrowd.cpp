// The Detour crowd of a navigation mesh and the separation pass after each of its updates.
#include "platform/nav/NavCrowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

/// Sizes Detour's proximity grid and its placement search; larger agents still work, only their
/// neighbours are found a little less early.
constexpr float MAX_AGENT_RADIUS = 2.0f;
constexpr int AVOIDANCE_LEVELS = 4;
constexpr int SEPARATION_ITERATIONS = 3;
constexpr float MIN_SEPARATION_CELL = 0.25f;  ///< world units
constexpr float MOVED_EPSILON = 1e-6f;        ///< world units below which a push is ignored

/// Avoidance sampling from cheapest to best: the finer the sampling, the smoother a crowd flows
/// around itself, and the more each agent costs per frame.
void SetAvoidanceLevels(dtCrowd& crowd) {
    const unsigned char divs[AVOIDANCE_LEVELS] = {5, 5, 7, 7};
    const unsigned char rings[AVOIDANCE_LEVELS] = {2, 2, 2, 3};
    const unsigned char depth[AVOIDANCE_LEVELS] = {1, 2, 3, 3};
    for (int i = 0; i < AVOIDANCE_LEVELS; ++i) {
        dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(i);
        p.velBias = 0.5f;
        p.adaptiveDivs = divs[i];
        p.adaptiveRings = rings[i];
        p.adaptiveDepth = depth[i];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

unsigned Bucket(int cx, int cz, unsigned mask) {
    return ((static_cast<unsigned>(cx) * 73856093u) ^ (static_cast<unsigned>(cz) * 19349663u)) & mask;
}

int GridCell(float v, float inverseCell) {
    return static_cast<int>(std::floor(v * inverseCell));
}

}  // namespace

std::unique_ptr<NavCrowd> NavCrowd::Create(std::shared_ptr<NavMesh> mesh, int capacity) {
    if (!mesh || capacity < 1) return nullptr;
    auto crowd = std::make_unique<NavCrowd>(Key{}, std::move(mesh), capacity);
    if (!crowd->mCrowd) return nullptr;
    return crowd;
}

NavCrowd::NavCrowd(Key, std::shared_ptr<NavMesh> mesh, int capacity)
    : mMesh(std::move(mesh)), mCapacity(std::min(capacity, MAX_CAPACITY)) {
    mCrowd = MakeDetourCrowd(*mMesh, mCapacity);
    if (mCrowd) SizeScratch();
}

std::unique_ptr<dtCrowd, NavCrowd::CrowdFree> NavCrowd::MakeDetourCrowd(const NavMesh& mesh, int capacity) {
    std::unique_ptr<dtCrowd, CrowdFree> crowd(dtAllocCrowd());
    if (!crowd || !crowd->init(capacity, MAX_AGENT_RADIUS, mesh.Detour())) return nullptr;
    SetAvoidanceLevels(*crowd);
    return crowd;
}

void NavCrowd::SizeScratch() {
    const auto n = static_cast<size_t>(mCapacity);
    mSlots.resize(n);
    for (int slot = 0; slot < mCapacity; ++slot)
        mSlots[static_cast<size_t>(slot)] = mCrowd->getEditableAgent(slot);
    mPairs.reserve(n * 8);
    // Growing keeps every slot: the words already there stay as they are.
    mOccupied.resize((n + 63) / 64);
    mWalking.resize(n);
    mX.resize(n);
    mZ.resize(n);
    mR.resize(n);
    mDX.resize(n);
    mDZ.resize(n);
    mCellX.resize(n);
    mCellZ.resize(n);
    mNext.resize(n);
    size_t buckets = 64;
    while (buckets < n * 2) buckets *= 2;
    mHead.resize(buckets);
    // Room for a spread of four cells per agent; a wider one hashes its cells.
    mCellStart.resize(n * 4 + 65);
    mCellAgents.resize(n);
}

NavCrowd::~NavCrowd() = default;

bool NavCrowd::Grow(int capacity) {
    capacity = std::min(capacity, MAX_CAPACITY);
    if (capacity <= mCapacity) return capacity == mCapacity;
    std::unique_ptr<dtCrowd, CrowdFree> bigger = MakeDetourCrowd(*mMesh, capacity);
    if (!bigger) return false;
    // Detour fills the first free slot: adding every old slot in order keeps each agent's index, and the
    // slots that were free become free again afterwards.
    std::vector<int> vacant;
    for (int slot = 0; slot < mCapacity; ++slot) {
        const dtCrowdAgent& old = *mCrowd->getAgent(slot);
        const dtCrowdAgentParams params = old.active ? old.params : ToDetour({});
        // A free slot is held for a moment by a stand-in anywhere: Detour keeps it even off the mesh.
        const float nowhere[3] = {0.0f, 0.0f, 0.0f};
        const float* at = old.active ? old.npos : nowhere;
        if (bigger->addAgent(at, &params) != slot) return false;
        if (!old.active) {
            vacant.push_back(slot);
            continue;
        }
        dtCrowdAgent& ag = *bigger->getEditableAgent(slot);
        ag.state = old.state;
        ag.partial = old.partial;
        ag.corridor.reset(old.corridor.getFirstPoly(), old.npos);
        ag.corridor.setCorridor(old.corridor.getTarget(), old.corridor.getPath(),
                                old.corridor.getPathCount());
        ag.topologyOptTime = old.topologyOptTime;
        ag.desiredSpeed = old.desiredSpeed;
        dtVcopy(ag.npos, old.npos);
        dtVcopy(ag.disp, old.disp);
        dtVcopy(ag.dvel, old.dvel);
        dtVcopy(ag.nvel, old.nvel);
        dtVcopy(ag.vel, old.vel);
        ag.ncorners = old.ncorners;
        std::copy_n(old.cornerVerts, DT_CROWDAGENT_MAX_CORNERS * 3, ag.cornerVerts);
        std::copy_n(old.cornerFlags, DT_CROWDAGENT_MAX_CORNERS, ag.cornerFlags);
        std::copy_n(old.cornerPolys, DT_CROWDAGENT_MAX_CORNERS, ag.cornerPolys);
        ag.targetReplanTime = old.targetReplanTime;
        switch (old.targetState) {
            case DT_CROWDAGENT_TARGET_REQUESTING:
            case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
            case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
                // The old crowd's path queue goes with it: the search starts over in the new one.
                bigger->requestMoveTarget(slot, old.targetRef, old.targetPos);
                break;
            default:
                ag.targetState = old.targetState;
                ag.targetRef = old.targetRef;
                dtVcopy(ag.targetPos, old.targetPos);
                ag.targetReplan = old.targetReplan;
                break;
        }
    }
    for (int slot : vacant) bigger->removeAgent(slot);
    mCrowd = std::move(bigger);
    mCapacity = capacity;
    SizeScratch();
    return true;
}

dtCrowdAgentParams NavCrowd::ToDetour(const NavAgentParams& params) const {
    dtCrowdAgentParams p{};
    p.radius = std::max(params.radius, 0.05f);
    p.height = std::max(params.height, 0.1f);
    p.maxAcceleration = std::max(params.acceleration, 0.0f);
    p.maxSpeed = std::max(params.maxSpeed, 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                    DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    p.obstacleAvoidanceType =
        static_cast<unsigned char>(std::clamp(params.avoidanceQuality, 0, AVOIDANCE_LEVELS - 1));
    p.queryFilterType = 0;
    p.userData = nullptr;
    return p;
}

int NavCrowd::Add(Vector3 onMesh, const NavAgentParams& params) {
    const float pos[3] = {onMesh.x, onMesh.y, onMesh.z};
    const dtCrowdAgentParams p = ToDetour(params);
    const int slot = mCrowd->addAgent(pos, &p);
    if (slot >= 0) mOccupied[static_cast<size_t>(slot) / 64] |= std::uint64_t{1} << (slot % 64);
    return slot;
}

void NavCrowd::Remove(int slot) {
    mCrowd->removeAgent(slot);
    if (slot >= 0 && slot < mCapacity)
        mOccupied[static_cast<size_t>(slot) / 64] &= ~(std::uint64_t{1} << (slot % 64));
}

void NavCrowd::SetParams(int slot, const NavAgentParams& params) {
    const dtCrowdAgentParams p = ToDetour(params);
    mCrowd->updateAgentParameters(slot, &p);
}

bool NavCrowd::RequestMove(int slot, dtPolyRef ref, Vector3 goal) {
    const float pos[3] = {goal.x, goal.y, goal.z};
    return mCrowd->requestMoveTarget(slot, ref, pos);
}

void NavCrowd::Stop(int slot) {
    mCrowd->resetMoveTarget(slot);
    Halt(slot);
}

void NavCrowd::Halt(int slot) {
    dtCrowdAgent* ag = mSlots[static_cast<size_t>(slot)];
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->desiredSpeed = 0.0f;
}

bool NavCrowd::SlideGoal(int slot, Vector3 goal) {
    dtCrowdAgent* ag = mSlots[static_cast<size_t>(slot)];
    if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING ||
        ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial || ag->targetReplan) {
        return false;
    }
    const float pos[3] = {goal.x, goal.y, goal.z};
    if (!ag->corridor.moveTargetPosition(pos, mMesh->Query(), mMesh->Filter())) return false;
    // The crowd plans again from its own copy of the target when the corridor goes bad: keep it in step.
    dtVcopy(ag->targetPos, ag->corridor.getTarget());
    ag->targetRef = ag->corridor.getLastPoly();
    return true;
}

Vector3 NavCrowd::SlideTo(int slot, Vector3 position) {
    dtCrowdAgent* ag = mSlots[static_cast<size_t>(slot)];
    if (ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING) {
        const float pos[3] = {position.x, position.y, position.z};
        ag->corridor.movePosition(pos, mMesh->Query(), mMesh->Filter());
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
    return {ag->npos[0], ag->npos[1], ag->npos[2]};
}

void NavCrowd::Update(float dt) {
    if (dt <= 0.0f) return;
    mCrowd->update(dt, nullptr);
    Separate();
}

void NavCrowd::BuildGrid(int count, float cellSize) {
    const float inverse = 1.0f / cellSize;
    int minX = INT_MAX;
    int minZ = INT_MAX;
    int maxX = INT_MIN;
    int maxZ = INT_MIN;
    for (int i = 0; i < count; ++i) {
        mCellX[i] = GridCell(mX[i], inverse);
        mCellZ[i] = GridCell(mZ[i], inverse);
        minX = std::min(minX, mCellX[i]);
        minZ = std::min(minZ, mCellZ[i]);
        maxX = std::max(maxX, mCellX[i]);
        maxZ = std::max(maxZ, mCellZ[i]);
    }
    const long long width = static_cast<long long>(maxX) - minX + 1;
    const long long depth = static_cast<long long>(maxZ) - minZ + 1;
    mDense = width * depth < static_cast<long long>(mCellStart.size());
    if (mDense) {
        // Every cell of the crowd's spread in a row, each holding its agents in ascending order.
        mGridMinX = minX;
        mGridMinZ = minZ;
        mGridWidth = static_cast<int>(width);
        mGridDepth = static_cast<int>(depth);
        const auto cells = static_cast<std::size_t>(width * depth);
        std::fill_n(mCellStart.begin(), cells + 1, 0);
        for (int i = 0; i < count; ++i) ++mCellStart[DenseCell(mCellX[i], mCellZ[i]) + 1];
        for (std::size_t c = 0; c < cells; ++c) mCellStart[c + 1] += mCellStart[c];
        for (int i = 0; i < count; ++i) mCellAgents[mCellStart[DenseCell(mCellX[i], mCellZ[i])]++] = i;
        // Filling moved each start to the next cell's: move them back.
        for (std::size_t c = cells; c > 0; --c) mCellStart[c] = mCellStart[c - 1];
        mCellStart[0] = 0;
        return;
    }
    // A spread too wide for a row of cells: a hash of the cells instead.
    std::fill(mHead.begin(), mHead.end(), -1);
    const auto mask = static_cast<unsigned>(mHead.size() - 1);
    for (int i = 0; i < count; ++i) {
        const unsigned b = Bucket(mCellX[i], mCellZ[i], mask);
        mNext[i] = mHead[b];
        mHead[b] = i;
    }
}

template <class Fn>
void NavCrowd::ForEachNeighbour(int i, Fn fn) const {
    if (mDense) {
        // The same agents in the same order as the hash's walk below: a bucket lists its agents newest
        // (highest index) first.
        for (int ox = -1; ox <= 1; ++ox) {
            const int x = mCellX[i] + ox - mGridMinX;
            if (x < 0 || x >= mGridWidth) continue;
            for (int oz = -1; oz <= 1; ++oz) {
                const int z = mCellZ[i] + oz - mGridMinZ;
                if (z < 0 || z >= mGridDepth) continue;
                const std::size_t cell = DenseCell(x + mGridMinX, z + mGridMinZ);
                for (int k = mCellStart[cell + 1] - 1; k >= mCellStart[cell]; --k) {
                    const int j = mCellAgents[static_cast<std::size_t>(k)];
                    if (j <= i) break;
                    fn(j);
                }
            }
        }
        return;
    }
    const auto mask = static_cast<unsigned>(mHead.size() - 1);
    for (int ox = -1; ox <= 1; ++ox) {
        for (int oz = -1; oz <= 1; ++oz) {
            const int cx = mCellX[i] + ox;
            const int cz = mCellZ[i] + oz;
            for (int j = mHead[Bucket(cx, cz, mask)]; j >= 0; j = mNext[j]) {
                // Each pair once, and only from its own cell (buckets may share a hash).
                if (j <= i || mCellX[j] != cx || mCellZ[j] != cz) continue;
                fn(j);
            }
        }
    }
}

void NavCrowd::Resolve(int i, int j, float minDist) {
    float dx = mX[j] - mX[i];
    float dz = mZ[j] - mZ[i];
    const float d2 = dx * dx + dz * dz;
    if (d2 >= minDist * minDist) return;
    float d = std::sqrt(d2);
    if (d < 1e-4f) {
        // Agents on the very same spot part along a direction fixed by their order.
        const float angle = static_cast<float>(i * 7 + j * 13) * 0.618034f * 2.0f * PI;
        dx = std::cos(angle);
        dz = std::sin(angle);
        d = 1.0f;
    }
    const float push = (minDist - std::sqrt(d2)) * 0.5f / d;
    mDX[i] -= dx * push;
    mDZ[i] -= dz * push;
    mDX[j] += dx * push;
    mDZ[j] += dz * push;
}

bool NavCrowd::ListPairs(int count) {
    mPairs.clear();
    const auto agents = static_cast<std::size_t>(count);
    const std::size_t limit =
        mListedPairsPerAgent > SIZE_MAX / agents ? SIZE_MAX : agents * mListedPairsPerAgent;
    for (int i = 0; i < count; ++i) {
        bool full = false;
        ForEachNeighbour(i, [&](int j) {
            if (mPairs.size() == limit) {
                full = true;
                return;
            }
            mPairs.push_back({i, j, mR[i] + mR[j]});
        });
        if (full) return false;
    }
    return true;
}

void NavCrowd::Separate() {
    // The agents in slot order, as Detour lists its active ones, without looking at the free slots.
    int count = 0;
    float maxRadius = 0.0f;
    for (std::size_t word = 0; word < mOccupied.size(); ++word) {
        for (std::uint64_t bits = mOccupied[word]; bits != 0; bits &= bits - 1) {
            dtCrowdAgent* ag = mSlots[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))];
            if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
            mWalking[count] = ag;
            mX[count] = ag->npos[0];
            mZ[count] = ag->npos[2];
            mR[count] = ag->params.radius;
            maxRadius = std::max(maxRadius, ag->params.radius);
            ++count;
        }
    }
    if (count < 2) return;
    // Cells as wide as the largest pair distance: every overlapping pair sits in neighbouring cells.
    BuildGrid(count, std::max(maxRadius * 2.0f, MIN_SEPARATION_CELL));
    // The cells stay those of the first iteration, so the pairs to look at are the same in all three:
    // listed once, in the order the grid gives them, they are pushed apart in that order every time.
    // A crowd piled far denser than agents can stand walks the grid in each iteration instead.
    const bool listed = ListPairs(count);
    for (int iteration = 0; iteration < SEPARATION_ITERATIONS; ++iteration) {
        std::fill_n(mDX.begin(), count, 0.0f);
        std::fill_n(mDZ.begin(), count, 0.0f);
        if (listed) {
            for (const Pair& p : mPairs) Resolve(p.i, p.j, p.minDist);
        } else {
            for (int i = 0; i < count; ++i) ForEachNeighbour(i, [&](int j) { Resolve(i, j, mR[i] + mR[j]); });
        }
        for (int i = 0; i < count; ++i) {
            mX[i] += mDX[i];
            mZ[i] += mDZ[i];
        }
    }
    const NavMesh& mesh = *mMesh;
    for (int i = 0; i < count; ++i) {
        dtCrowdAgent* ag = mWalking[i];
        if (std::fabs(mX[i] - ag->npos[0]) + std::fabs(mZ[i] - ag->npos[2]) < MOVED_EPSILON) continue;
        // Through the corridor, so that a push never carries an agent off the mesh or into an obstacle.
        const float pos[3] = {mX[i], ag->npos[1], mZ[i]};
        ag->corridor.movePosition(pos, mesh.Query(), mesh.Filter());
        dtVcopy(ag->npos, ag->corridor.getPos());
    }
}

}  // namespace platform
