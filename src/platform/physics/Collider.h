// Sphere and box colliders on an object's layer, and the interface that hears trigger contacts.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Registry.h"
#include "platform/physics/Shapes.h"

namespace platform {

class Collider;

/// Implemented by a component that wants to hear the trigger contacts of its object's colliders. Both
/// objects of a contact hear it, each about the other's collider.
class TriggerListener {
  public:
    virtual ~TriggerListener() = default;
    /// Once per entry: a pair that stays in contact is not reported again until it has left.
    virtual void OnTriggerEnter(Collider& other) = 0;
    /// When a pair that was in contact no longer is. A collider that is disabled or destroyed leaves
    /// its contacts silently.
    virtual void OnTriggerExit(Collider& other) { (void)other; }
};

/// A shape that queries find and triggers touch. It follows its object's world position, rotation and
/// scale, and lies on its object's layer. There is no physical response: colliders never push.
class Collider : public Component {
  public:
    Vector3 mCenter;          ///< offset of the shape's centre in the object's own space (scaled, turned)
    bool mIsTrigger = false;  ///< reports contacts with every collider it touches on a layer that touches

    bool IsTrigger() const { return mIsTrigger; }
    int Layer() const;
    virtual ShapeKind Kind() const = 0;
    /// The shape where the object stands now.
    virtual WorldShape ComputeWorldShape() const = 0;
    Bounds3 WorldBounds() const { return ComputeWorldShape().Bounds(); }

    void OnEnable() override;
    void OnDisable() override;

  protected:
    template <class T>
    static void DescribeCollider(FieldSet<T>& f) {
        f.Field("mCenter", static_cast<Vector3 T::*>(&Collider::mCenter));
        f.Field("mIsTrigger", static_cast<bool T::*>(&Collider::mIsTrigger));
    }

  private:
    friend class PhysicsSystem;

    unsigned long long mSerial = 0;  ///< order of first registration in the world; 0 before it
    bool mRegistered = false;        ///< the world's physics keeps it now
};

/// A ball; the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
  public:
    float mRadius = 0.5f;  ///< world units before the object's scale

    static void Describe(FieldSet<SphereCollider>& f) {
        DescribeCollider(f);
        f.Field("mRadius", &SphereCollider::mRadius);
    }
    ShapeKind Kind() const override { return ShapeKind::Sphere; }
    WorldShape ComputeWorldShape() const override;
};

/// A box along the object's axes, scaled per axis by the object's scale.
class BoxCollider : public Collider {
  public:
    Vector3 mSize = Vector3::One();  ///< full edge lengths in the object's own space

    static void Describe(FieldSet<BoxCollider>& f) {
        DescribeCollider(f);
        f.Field("mSize", &BoxCollider::mSize);
    }
    ShapeKind Kind() const override { return ShapeKind::Box; }
    WorldShape ComputeWorldShape() const override;
};

}  // namespace platform
