// The physics system: collider snapshot and grid, queries, the trigger pass and the nearest-by-tag indices.
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

#include "platform/core/Prefetch.h"
#include "platform/physics/Camera.h"

namespace platform {
namespace {

/// Colliders wider than this many cells go in the list every query checks instead of the grid.
constexpr float OVERSIZED_CELLS = 8.0f;

// The grid lies on the x/z plane, so height is dropped here and has to be told apart later by the
// full bounds test.
GroundRect GroundOf(const Bounds3& b) {
    return {b.min.x, b.min.z, b.max.x, b.max.z};
}

}  // namespace

// Names and matrix are copies: later changes to the global setup do not reach this world, and
// changes made here stay in it.
PhysicsSystem::PhysicsSystem(World& world)
    : mWorld(world), mLayers(LayerSetup::Global().names), mMatrix(LayerSetup::Global().collisions) {}

// ---- Settings -----------------------------------------------------------------------------------

void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) {
    // No epoch is bumped, because the snapshot does not hold the matrix; FindContacts reads it
    // directly in the next trigger pass.
    mMatrix.SetCollision(a, b, collide);
}

void PhysicsSystem::SetCellSize(float worldUnits) {
    // The negated comparison also refuses NaN. A bad size keeps the old one, while SetTagCellSize
    // falls back to 0.
    if (!(worldUnits > 0.0f) || !std::isfinite(worldUnits)) return;
    mCellSize = worldUnits;
    ++mColliderEpoch;
}

void PhysicsSystem::SetTagCellSize(float worldUnits) {
    mTagCellSize = worldUnits > 0.0f && std::isfinite(worldUnits) ? worldUnits : 0.0f;
    ++mTagEpoch;
}

void PhysicsSystem::SyncTransforms() {
    // Nothing is rebuilt here. The new epochs only make the stored moments stale, so the next
    // query that needs a snapshot pays for it.
    ++mColliderEpoch;
    ++mTagEpoch;
}

// ---- Members ------------------------------------------------------------------------------------

void PhysicsSystem::Add(Collider& collider) {
    if (collider.mRegistered) return;
    // The serial is given once and survives Remove, so a collider that is enabled again returns to
    // its old place among those of its object.
    if (collider.mSerial == 0) collider.mSerial = ++mNextSerial;
    // Creation order of the objects, then of the colliders on one object.
    auto before = [](const Collider* x, const Collider* y) {
        const auto xId = x->GetGameObject().Id();
        const auto yId = y->GetGameObject().Id();
        return xId != yId ? xId < yId : x->mSerial < y->mSerial;
    };
    // Snapshot ids follow this order, and both the sorted overlap results and the tie rule of
    // Raycast depend on it.
    const auto pos = std::upper_bound(mColliders.begin(), mColliders.end(), &collider, before);
    mColliders.insert(pos, &collider);
    collider.mRegistered = true;
    ++mColliderEpoch;
}

void PhysicsSystem::Remove(Collider& collider) {
    if (!collider.mRegistered) return;
    // Deliver and Tell test this flag, so a collider removed by a listener drops out of the pass
    // already under way.
    collider.mRegistered = false;
    // Searched from the end: the newest colliders are the first to go when the world goes down.
    const auto it = std::find(mColliders.rbegin(), mColliders.rend(), &collider);
    // A reverse iterator's base() is one past its element, so stepping once first makes it point
    // at the collider itself.
    if (it != mColliders.rend()) mColliders.erase(std::next(it).base());
    // Its contacts end silently: nobody may be told about a collider that is going.
    std::erase_if(mContacts, [&collider](const Contact& c) { return c.a == &collider || c.b == &collider; });
    ++mColliderEpoch;
}

void PhysicsSystem::AddCamera(Camera& camera) {
    if (std::find(mCameras.begin(), mCameras.end(), &camera) != mCameras.end()) return;
    const auto pos = std::upper_bound(
        mCameras.begin(), mCameras.end(), &camera,
        [](const Camera* x, const Camera* y) { return x->GetGameObject().Id() < y->GetGameObject().Id(); });
    mCameras.insert(pos, &camera);
}

void PhysicsSystem::RemoveCamera(Camera& camera) {
    std::erase(mCameras, &camera);
}

// Each rule searches the whole list before the next is tried, so a tagged camera wins over an
// earlier one that only has the name.
Camera* PhysicsSystem::MainCamera() const {
    for (Camera* c : mCameras) {
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
    }
    for (Camera* c : mCameras) {
        if (c->GetGameObject().Name() == "Main Camera") return c;
    }
    return mCameras.empty() ? nullptr : mCameras.front();
}

// ---- Frame --------------------------------------------------------------------------------------

void PhysicsSystem::OnPhase(Phase phase, World&) {
    if (phase == Phase::Physics) UpdateContacts();
}

void PhysicsSystem::OnObjectDestroyed(GameObject&) {
    // The next FindNearestWithTag then rebuilds its index instead of answering from one gathered
    // before the destruction.
    ++mTagEpoch;
}

PhysicsSystem::Moment PhysicsSystem::Now(unsigned long long epoch) const {
    return {mWorld.GetTime().FrameCount(), mWorld.CurrentPhase(), epoch};
}

// ---- Collider snapshot --------------------------------------------------------------------------

void PhysicsSystem::EnsureGrid() {
    if (mGridTaken != Now(mColliderEpoch)) RebuildGrid();
}

void PhysicsSystem::RebuildGrid() {
    // An id is an index into both mProxies and mFilters, which must grow together. It is not an
    // index into mColliders, since colliders without finite bounds are left out.
    mProxies.clear();
    mFilters.clear();
    mGridIds.clear();
    mOversized.clear();
    // With the default cell of 4 units the limit is 32; a collider exactly 32 wide still goes into
    // the grid.
    const float largest = mCellSize * OVERSIZED_CELLS;
    // The inverted rectangle lets the first collider set all four sides through min and max.
    GroundRect area{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (std::size_t i = 0; i < mColliders.size(); ++i) {
        // Colliders and their objects lie scattered on the heap: ask for the ones ahead.
        if (i + PREFETCH_AHEAD < mColliders.size()) PrefetchForRead(mColliders[i + PREFETCH_AHEAD]);
        if (i + PREFETCH_AHEAD / 2 < mColliders.size())
            PrefetchForRead(&mColliders[i + PREFETCH_AHEAD / 2]->GetGameObject().GetTransform());
        Collider* c = mColliders[i];
        Proxy p;
        p.shape = c->ComputeWorldShape();
        p.bounds = p.shape.Bounds();
        if (!p.bounds.IsFinite()) continue;  // a shape nowhere meets nothing
        p.collider = c;
        p.object = &c->GetGameObject();
        const auto id = static_cast<std::uint32_t>(mProxies.size());
        mProxies.push_back(p);
        // A layer outside 0..31 gives bit 0, which no mask matches, so queries and the trigger
        // pass skip the collider.
        mFilters.push_back({LayerMask::Of({p.object->Layer()}).mBits, c->mIsTrigger});
        if (p.bounds.max.x - p.bounds.min.x > largest || p.bounds.max.z - p.bounds.min.z > largest) {
            mOversized.push_back(id);
            continue;
        }
        mGridIds.push_back(id);
        area = {std::min(area.minX, p.bounds.min.x), std::min(area.minZ, p.bounds.min.z),
                std::max(area.maxX, p.bounds.max.x), std::max(area.maxZ, p.bounds.max.z)};
    }
    // With nothing for the grid, area is still inverted and infinite, so it is reset before the
    // layout.
    if (mGridIds.empty()) area = {};
    mGrid.Layout(area, mCellSize);
    mGrid.Fill(mGridIds, [this](std::uint32_t id) { return GroundOf(mProxies[id].bounds); });
    // Stamp 0 means not visited; the first query after a rebuild uses 1.
    mSeen.assign(mProxies.size(), 0u);
    mQueryStamp = 0;
    mGridTaken = Now(mColliderEpoch);
}

// Calls fn once for each proxy that may meet the bounds; fn must do the exact tests itself. It
// must not start another candidate search, because a nested one advances mQueryStamp and this walk
// would then repeat or skip proxies.
template <class Fn>
void PhysicsSystem::ForEachCandidate(const Bounds3& bounds, Fn fn) {
    // When the counter wraps to 0, old stamps could equal new ones, so all are cleared and
    // counting restarts at 1.
    if (++mQueryStamp == 0) {
        std::fill(mSeen.begin(), mSeen.end(), 0u);
        mQueryStamp = 1;
    }
    // Oversized proxies are not in the grid, so they need no visit stamp.
    for (std::uint32_t id : mOversized) fn(id);
    if (mGridIds.empty()) return;
    const GroundRect r = GroundOf(bounds);
    const int x0 = mGrid.CellX(r.minX);
    const int x1 = mGrid.CellX(r.maxX);
    const int z0 = mGrid.CellZ(r.minZ);
    const int z1 = mGrid.CellZ(r.maxZ);
    for (int cz = z0; cz <= z1; ++cz) {
        for (int cx = x0; cx <= x1; ++cx) {
            for (std::uint32_t id : mGrid.Items(cx, cz)) {
                // A collider can be listed in several of the cells walked; the stamp lets only the
                // first meeting through.
                if (mSeen[id] == mQueryStamp) continue;
                mSeen[id] = mQueryStamp;
                fn(id);
            }
        }
    }
}

// ---- Queries ------------------------------------------------------------------------------------

void PhysicsSystem::OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Collider*>& out,
                                  QueryTriggers triggers) {
    // Cleared before the checks, so a refused query leaves an empty list and not the previous
    // answer.
    out.clear();
    const Sphere sphere{center, radius};
    const Vector3 reach{radius, radius, radius};
    const Bounds3 box{center - reach, center + reach};
    // A NaN or negative radius is refused; a radius of 0 is allowed and tests a single point.
    if (!(radius >= 0.0f) || !box.IsFinite()) return;
    EnsureGrid();
    mScratch.clear();
    ForEachCandidate(box, [&](std::uint32_t id) {
        const ProxyFilter f = mFilters[id];
        if ((f.layerBit & mask.mBits) == 0 || (f.trigger && triggers == QueryTriggers::Ignore)) return;
        const Proxy& p = mProxies[id];
        // Sharing a cell says nothing about height, so the cheap box test comes before the exact
        // shape test.
        if (p.bounds.Overlaps(box) && shapes::Overlap(p.shape, sphere)) mScratch.push_back(id);
    });
    // Candidates arrive in cell order; sorting the ids restores creation order.
    std::sort(mScratch.begin(), mScratch.end());
    for (std::uint32_t id : mScratch) out.push_back(mProxies[id].collider);
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                                    QueryTriggers triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, mask, out, triggers);
    return out;
}

std::optional<RaycastHit> PhysicsSystem::Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
    const Vector3 dir = ray.direction.Normalized();
    // The direction must have length 1 for contact distances to be world units. A zero direction
    // or a NaN distance gives no hit.
    if (dir.SqrMagnitude() == 0.0f || !(maxDistance >= 0.0f)) return std::nullopt;
    EnsureGrid();
    // A tap casts one ray: every proxy is checked, the grid would not pay for itself.
    const Ray unit{ray.origin, dir};
    std::optional<RaycastHit> best;
    for (std::size_t id = 0; id < mProxies.size(); ++id) {
        const ProxyFilter f = mFilters[id];
        if ((f.layerBit & mask.mBits) == 0 || (f.trigger && triggers == QueryTriggers::Ignore)) continue;
        const Proxy& p = mProxies[id];
        // The limit shrinks to the best hit so far. An equal distance does not replace it, so the
        // lowest id, the earliest created, wins.
        const float limit = best ? best->distance : maxDistance;
        const auto contact = shapes::Cast(unit, p.shape, limit);
        if (!contact || (best && contact->distance >= best->distance)) continue;
        best =
            RaycastHit{p.collider, unit.origin + dir * contact->distance, contact->normal, contact->distance};
    }
    return best;
}

std::optional<Vector3> PhysicsSystem::RaycastGround(const Ray& ray, float maxDistance) {
    const Vector3 dir = ray.direction.Normalized();
    if (std::fabs(dir.y) < 1e-6f) return std::nullopt;  // along the ground, or no direction at all
    // From height 10 with dir.y = -0.5, t is 20. A ray pointing away from the plane gives a
    // negative t and is refused below.
    const float t = -ray.origin.y / dir.y;
    if (!(t >= 0.0f) || t > maxDistance) return std::nullopt;
    Vector3 point = ray.origin + dir * t;
    // Rounding may leave a small height in the sum, so the point is put exactly on the plane.
    point.y = 0.0f;
    return point;
}

GameObject* PhysicsSystem::FindNearestWithTag(std::string_view tag, Vector3 point, ObjectFilter filter,
                                              const GameObject* hint) {
    auto it = std::find_if(mTagSlots.begin(), mTagSlots.end(),
                           [tag](const TagSlot& s) { return s.index->Tag() == tag; });
    if (it == mTagSlots.end()) {
        mTagSlots.push_back({std::make_unique<TagIndex>(std::string(tag)), {}});
        it = mTagSlots.end() - 1;
    }
    // The index is held by pointer: a filter may ask about another tag and grow the list meanwhile.
    TagIndex& index = *it->index;
    const Moment now = Now(mTagEpoch);
    // The slot is finished with before the search begins, since a filter that grows mTagSlots
    // would invalidate the iterator.
    if (it->taken != now) {
        index.Rebuild(mWorld, mTagCellSize);
        it->taken = now;
    }
    return index.FindNearest(point, filter, hint);
}

GameObject* FindNearestWithTag(World& world, std::string_view tag, Vector3 point, ObjectFilter filter,
                               const GameObject* hint) {
    return world.System<PhysicsSystem>().FindNearestWithTag(tag, point, filter, hint);
}

GameObject* FindNearestWithTagByScan(const World& world, std::string_view tag, Vector3 point,
                                     ObjectFilter filter) {
    GameObject* best = nullptr;
    float bestSqr = INFINITY;
    world.ForEachWithTag(tag, [&](GameObject& o) {
        const float d = SqrDistance(o.GetTransform().Position(), point);
        // The filter runs last, only for objects that would become the best. Strict < keeps the
        // first of equals.
        if (std::isfinite(d) && d < bestSqr && filter(o)) {
            best = &o;
            bestSqr = d;
        }
    });
    return best;
}

// ---- Trigger contacts ---------------------------------------------------------------------------

PhysicsSystem::Contact PhysicsSystem::MakeContact(Collider& x, Collider& y) {
    // A fixed order gives a pair the same Contact whichever side found it, which comparing one
    // pass with the next relies on.
    if (x.mSerial < y.mSerial) return {x.mSerial, y.mSerial, &x, &y};
    return {y.mSerial, x.mSerial, &y, &x};
}

void PhysicsSystem::FindContacts() {
    mFound.clear();
    for (std::uint32_t i = 0; i < mProxies.size(); ++i) {
        // Only triggers start a search, so a pair without one is never found.
        if (!mFilters[i].trigger) continue;
        const Proxy& a = mProxies[i];
        const std::uint32_t bit = mFilters[i].layerBit;
        // The layer number is recovered from its bit: 1 << 9 gives 9. Bit 0 has no layer and
        // touches nothing.
        const LayerMask touches = bit == 0 ? LayerMask::None() : mMatrix.Row(std::countr_zero(bit));
        ForEachCandidate(a.bounds, [&](std::uint32_t j) {
            const ProxyFilter f = mFilters[j];
            // A pair of triggers is found from the earlier one only.
            if ((f.layerBit & touches.mBits) == 0 || j == i || (f.trigger && j < i)) return;
            const Proxy& b = mProxies[j];
            // Colliders on the same object never form a contact with each other.
            if (b.object == a.object || !a.bounds.Overlaps(b.bounds)) return;
            if (shapes::Overlap(a.shape, b.shape)) mFound.push_back(MakeContact(*a.collider, *b.collider));
        });
    }
    // The set differences in UpdateContacts and the binary search in InContact need this order.
    std::sort(mFound.begin(), mFound.end());
}

bool PhysicsSystem::AnyTrigger() const {
    for (std::size_t i = 0; i < mColliders.size(); ++i) {
        if (i + PREFETCH_AHEAD < mColliders.size()) PrefetchForRead(mColliders[i + PREFETCH_AHEAD]);
        if (mColliders[i]->mIsTrigger) return true;
    }
    return false;
}

void PhysicsSystem::UpdateContacts() {
    // A listener that calls back into this pass would change mEntered and mExited while Deliver
    // walks them.
    if (mDelivering) return;
    // Without a trigger there is no contact to find, and with none left to end nobody is told anything:
    // the snapshot of every collider is left for the next query to take.
    if (mContacts.empty() && !AnyTrigger()) return;
    EnsureGrid();
    FindContacts();
    mEntered.clear();
    mExited.clear();
    // With old contacts {A, B} and found {B, C}, C is entered and A is exited.
    std::set_difference(mFound.begin(), mFound.end(), mContacts.begin(), mContacts.end(),
                        std::back_inserter(mEntered));
    std::set_difference(mContacts.begin(), mContacts.end(), mFound.begin(), mFound.end(),
                        std::back_inserter(mExited));
    // Swapped before delivery, so listeners see the new contacts in ContactCount and InContact
    // checks against them.
    mContacts.swap(mFound);
    Deliver();
}

bool PhysicsSystem::InContact(const Contact& c) const {
    return std::binary_search(mContacts.begin(), mContacts.end(), c);
}

void PhysicsSystem::Deliver() {
    mDelivering = true;
    // Listeners may disable or destroy colliders: each step checks the pair is still there. Colliders
    // stay in memory until the end of the frame, so the pointers of this pass remain readable.
    for (const Contact& c : mExited) {
        // Ended pairs are no longer in mContacts, so registration is tested here instead of
        // InContact.
        if (!c.a->mRegistered || !c.b->mRegistered) continue;
        Tell(c.a->GetGameObject(), *c.b, false);
        if (!c.a->mRegistered || !c.b->mRegistered) continue;
        Tell(c.b->GetGameObject(), *c.a, false);
    }
    for (const Contact& c : mEntered) {
        // Remove erases a collider's contacts, so a pair broken by an earlier listener is skipped,
        // even if the collider was enabled again since. A later pass can then report it as new.
        if (!InContact(c)) continue;
        Tell(c.a->GetGameObject(), *c.b, true);
        if (!InContact(c)) continue;
        Tell(c.b->GetGameObject(), *c.a, true);
    }
    mDelivering = false;
}

void PhysicsSystem::Tell(GameObject& object, Collider& other, bool entered) {
    // Listeners are collected first because a callback may change the object's component list
    // during the walk. The shared buffer is enough, as mDelivering keeps passes from nesting.
    mListeners.clear();
    for (const auto& c : object.Components()) {
        if (auto* listener = dynamic_cast<TriggerListener*>(c.get()))
            mListeners.push_back({Ref<Component>(c.get()), listener});
    }
    for (const Listener& l : mListeners) {
        // Tested before each call, since the previous listener may have disabled or destroyed this
        // one or removed the other collider.
        if (!l.component || !l.component->IsActiveAndEnabled() || !other.mRegistered) continue;
        if (entered) {
            l.listener->OnTriggerEnter(other);
        } else {
            l.listener->OnTriggerExit(other);
        }
    }
}

}  // namespace platform
