// The world's physics: colliders in a ground grid, overlap and ray queries, trigger contacts, nearest by tag.
#pragma once

#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Shapes.h"
#include "platform/physics/TagIndex.h"
#include "platform/physics/UniformGrid.h"

namespace platform {

class Camera;

/// Whether a query sees trigger colliders.
enum class QueryTriggers { Collide, Ignore };

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;         ///< unit outward normal of the surface hit
    float distance = 0.0f;  ///< world units from the ray's origin
};

/// Keeps every enabled collider of the active objects and answers queries about them.
///
/// When positions are read: queries look at the colliders (and tagged objects) as they stood at the
/// first query of the current frame phase, and the physics phase reads them afresh for the trigger pass.
/// Code that moves or creates objects and queries about them within the same phase calls SyncTransforms
/// first. Collider and object pointers handed out are for immediate use; keep a Ref across frames.
class PhysicsSystem : public WorldSystem {
  public:
    static constexpr SystemSlot SLOT = SystemSlot::Physics;
    static constexpr float DEFAULT_CELL_SIZE = 4.0f;  ///< world units; side of a collider-grid cell

    /// Starts with the registered layer names and collision rules (LayerSetup).
    explicit PhysicsSystem(World& world);

    // ---- Settings ---------------------------------------------------------------------------------
    LayerTable& Layers() { return mLayers; }
    const LayerTable& Layers() const { return mLayers; }
    /// Which layers report trigger contacts; every pair touches until told otherwise.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const { return mMatrix.Collide(a, b); }
    /// World units; about the size of the largest query. Larger colliders than 8 cells are checked apart.
    void SetCellSize(float worldUnits);
    float CellSize() const { return mCellSize; }
    /// World units of a nearest-by-tag cell; 0 (the default) fits the cells to the spread of the objects.
    void SetTagCellSize(float worldUnits);

    // ---- Queries ----------------------------------------------------------------------------------
    /// Colliders on the mask's layers whose shape meets the sphere (touching included), in the creation
    /// order of their objects (then of the colliders on one object). Fills `out`; allocates nothing once
    /// `out` has grown to size.
    void OverlapSphere(Vector3 center, float radius, LayerMask mask, std::vector<Collider*>& out,
                       QueryTriggers triggers = QueryTriggers::Collide);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    /// The nearest collider on the mask's layers that the ray enters within `maxDistance`; among equals
    /// the earliest created. A collider the ray starts inside is not hit.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance, LayerMask mask,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    /// Where the ray meets the ground plane y = 0 ahead of its origin, within `maxDistance`.
    static std::optional<Vector3> RaycastGround(const Ray& ray,
                                                float maxDistance = std::numeric_limits<float>::infinity());
    /// The active object with the tag nearest to `point` that passes `filter`: exactly the answer of
    /// FindNearestWithTagByScan (squared distances compared with strict <, ties to the earliest created).
    /// `hint` only speeds the search (see TagIndex::FindNearest): pass the last answer.
    GameObject* FindNearestWithTag(std::string_view tag, Vector3 point, ObjectFilter filter = {},
                                   const GameObject* hint = nullptr);
    /// Makes the next query read every position, activation and tag again.
    void SyncTransforms();

    // ---- Trigger contacts -------------------------------------------------------------------------
    /// The trigger pass: finds the pairs in contact and tells the listeners of new and ended contacts.
    /// The frame runs it in the physics phase.
    void UpdateContacts();
    std::size_t ContactCount() const { return mContacts.size(); }

    // ---- Members ----------------------------------------------------------------------------------
    void Add(Collider& collider);
    void Remove(Collider& collider);
    /// Enabled colliders, in the creation order of their objects.
    std::span<Collider* const> Colliders() const { return mColliders; }
    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    /// The camera on the object tagged "MainCamera", else on the object named "Main Camera", else the
    /// first enabled one; null without cameras.
    Camera* MainCamera() const;

    void OnPhase(Phase phase, World& world) override;
    void OnObjectDestroyed(GameObject& object) override;

  private:
    struct Proxy {
        WorldShape shape;
        Bounds3 bounds;
        Collider* collider = nullptr;
        const GameObject* object = nullptr;
    };
    /// What queries filter on first, packed small.
    struct ProxyFilter {
        std::uint32_t layerBit = 0;  ///< 1 << layer; 0 for a layer outside 0..31
        bool trigger = false;
    };
    /// A pair in contact, the lower registration serial first.
    struct Contact {
        unsigned long long serialA = 0;
        unsigned long long serialB = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool operator<(const Contact& o) const {
            return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
        }
    };
    /// The moment a snapshot was taken; a snapshot is fresh while all three stay the same.
    struct Moment {
        long long frame = -1;
        Phase phase = Phase::Input;
        unsigned long long epoch = 0;
        bool operator==(const Moment&) const = default;
    };
    struct TagSlot {
        std::unique_ptr<TagIndex> index;
        Moment taken;
    };
    struct Listener {
        Ref<Component> component;
        TriggerListener* listener = nullptr;
    };

    Moment Now(unsigned long long epoch) const;
    void EnsureGrid();
    void RebuildGrid();
    template <class Fn>
    void ForEachCandidate(const Bounds3& bounds, Fn fn);
    /// Whether any enabled collider is a trigger now.
    bool AnyTrigger() const;
    void FindContacts();
    void Deliver();
    bool InContact(const Contact& c) const;
    void Tell(GameObject& object, Collider& other, bool entered);
    static Contact MakeContact(Collider& x, Collider& y);

    World& mWorld;
    LayerTable mLayers;
    LayerCollisionMatrix mMatrix;
    float mCellSize = DEFAULT_CELL_SIZE;
    float mTagCellSize = 0.0f;  ///< world units; 0 fits the cells to the spread

    std::vector<Collider*> mColliders;  ///< by (object id, serial)
    unsigned long long mNextSerial = 0;
    unsigned long long mColliderEpoch = 0;  ///< bumped when colliders or settings change
    Moment mGridTaken;

    std::vector<Proxy> mProxies;  ///< the snapshot, in mColliders order
    /// Per proxy: what queries filter on, apart from the shapes so that skipping reads little memory.
    std::vector<ProxyFilter> mFilters;
    std::vector<std::uint32_t> mGridIds;
    std::vector<std::uint32_t> mOversized;  ///< proxies too large for the grid, checked by every query
    UniformGrid mGrid;
    std::vector<std::uint32_t> mSeen;  ///< per proxy: the query stamp that last visited it
    std::uint32_t mQueryStamp = 0;
    std::vector<std::uint32_t> mScratch;

    std::vector<Contact> mContacts;  ///< sorted
    std::vector<Contact> mFound;
    std::vector<Contact> mEntered;
    std::vector<Contact> mExited;
    std::vector<Listener> mListeners;
    bool mDelivering = false;

    std::vector<TagSlot> mTagSlots;
    unsigned long long mTagEpoch = 0;  ///< bumped when an object is destroyed or on SyncTransforms

    std::vector<Camera*> mCameras;  ///< by object id
};

/// The world's physics answer for the nearest object with the tag (see PhysicsSystem::FindNearestWithTag).
GameObject* FindNearestWithTag(World& world, std::string_view tag, Vector3 point, ObjectFilter filter = {},
                               const GameObject* hint = nullptr);
/// The reference answer: a full scan of World::ForEachWithTag in creation order, keeping the first
/// object of the smallest finite squared distance that passes the filter.
GameObject* FindNearestWithTagByScan(const World& world, std::string_view tag, Vector3 point,
                                     ObjectFilter filter = {});

}  // namespace platform
