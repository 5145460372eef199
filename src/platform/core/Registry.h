// Component types by name, with the editor-set fields a scene or template document may set.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform {

/// What field codecs need while a document is applied: where relative object paths start, and a list
/// of references to resolve once the whole tree exists.
class ApplyContext {
  public:
    ApplyContext(World& world, GameObject* root) : mWorld(world), mRoot(root) {}
    /// "." is the document's root, "A/B" a path below it (for a scene: from its root objects), "/A/B" a
    /// path from any root of the world.
    GameObject* ResolvePath(std::string_view path) const { return ResolvePathFrom(CurrentRoot(), path); }
    /// Resolves against `base` (a template copy's root) when given, else against the document's root.
    GameObject* ResolvePathFrom(GameObject* base, std::string_view path) const;
    /// References read inside a template copy are relative to that copy's root.
    void PushRoot(GameObject* root) { mRootStack.push_back(root); }
    void PopRoot() { mRootStack.pop_back(); }
    GameObject* CurrentRoot() const { return mRootStack.empty() ? nullptr : mRootStack.back(); }
    void Defer(std::function<void()> resolve) { mDeferred.push_back(std::move(resolve)); }
    void RunDeferred();
    void SetRoot(GameObject* root) { mRoot = root; }
    void AddSceneRoot(GameObject* root) { mSceneRoots.push_back(root); }
    void Fail(std::string message) {
        if (mError.empty()) mError = std::move(message);
    }
    const std::string& Error() const { return mError; }

  private:
    World& mWorld;
    GameObject* mRoot;
    std::vector<GameObject*> mSceneRoots;
    std::vector<GameObject*> mRootStack;
    std::vector<std::function<void()>> mDeferred;
    std::string mError;
};

/// Where written object paths are relative to (the root of the tree being written).
struct WriteContext {
    const GameObject* root = nullptr;
    std::string PathOf(const GameObject* target) const;
};

/// Reading and writing one field type. Specialised below for the types editor-set fields use.
template <class V, class Enable = void>
struct FieldCodec;

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> || std::is_same_v<V, std::string>>> {
    static bool Read(const nlohmann::json& j, V& out, ApplyContext&) {
        if constexpr (std::is_same_v<V, bool>) {
            if (!j.is_boolean()) return false;
        } else if constexpr (std::is_arithmetic_v<V>) {
            if (!j.is_number()) return false;
        } else {
            if (!j.is_string()) return false;
        }
        out = j.get<V>();
        return true;
    }
    static nlohmann::json Write(const V& v, const WriteContext&) { return v; }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static bool Read(const nlohmann::json& j, V& out, ApplyContext&) {
        if (!j.is_number_integer()) return false;
        out = static_cast<V>(j.get<std::underlying_type_t<V>>());
        return true;
    }
    static nlohmann::json Write(const V& v, const WriteContext&) {
        return static_cast<std::underlying_type_t<V>>(v);
    }
};

template <>
struct FieldCodec<Vector3> {
    static bool Read(const nlohmann::json& j, Vector3& out, ApplyContext&);
    static nlohmann::json Write(const Vector3& v, const WriteContext&) { return {v.x, v.y, v.z}; }
};
template <>
struct FieldCodec<Vector2> {
    static bool Read(const nlohmann::json& j, Vector2& out, ApplyContext&);
    static nlohmann::json Write(const Vector2& v, const WriteContext&) { return {v.x, v.y}; }
};
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const nlohmann::json& j, Quaternion& out, ApplyContext&);  ///< Euler degrees [x, y, z]
    static nlohmann::json Write(const Quaternion& q, const WriteContext&) {
        const Vector3 e = q.EulerAngles();
        return {e.x, e.y, e.z};
    }
};
template <>
struct FieldCodec<Color> {
    static bool Read(const nlohmann::json& j, Color& out,
                     ApplyContext&);  ///< "#RRGGBB", "#RRGGBBAA" or [r,g,b,a]
    static nlohmann::json Write(const Color& c, const WriteContext&) { return {c.r, c.g, c.b, c.a}; }
};

/// A reference to an object or to a component of an object, written as the object's path.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& j, Ref<T>& out, ApplyContext& ctx) {
        if (j.is_null()) {
            out.Reset();
            return true;
        }
        if (!j.is_string()) return false;
        std::string path = j.get<std::string>();
        Ref<T>* target = &out;
        GameObject* base = ctx.CurrentRoot();
        ctx.Defer([&ctx, target, path, base] {
            GameObject* o = ctx.ResolvePathFrom(base, path);
            if (!o) {
                ctx.Fail("reference '" + path + "' names no object");
                return;
            }
            if constexpr (std::is_same_v<T, GameObject>) {
                target->Reset(o);
            } else {
                T* c = o->GetComponent<T>();
                if (!c) ctx.Fail("object '" + path + "' has no component of the referenced type");
                target->Reset(c);
            }
        });
        return true;
    }
    static nlohmann::json Write(const Ref<T>& v, const WriteContext& ctx) {
        T* t = v.Get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            return ctx.PathOf(t);
        } else {
            return ctx.PathOf(&t->GetGameObject());
        }
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static bool Read(const nlohmann::json& j, std::vector<V>& out, ApplyContext& ctx) {
        if (!j.is_array()) return false;
        // References resolve later into the elements: size the list once so that they stay put.
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!FieldCodec<V>::Read(j[i], out[i], ctx)) return false;
        }
        return true;
    }
    static nlohmann::json Write(const std::vector<V>& v, const WriteContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (const V& e : v) a.push_back(FieldCodec<V>::Write(e, ctx));
        return a;
    }
};

/// One editor-set field of a component type.
struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const nlohmann::json&, ApplyContext&)> read;
    std::function<nlohmann::json(const Component&, const WriteContext&)> write;
};

struct TypeInfo {
    std::string name;
    std::type_index type = std::type_index(typeid(void));
    std::function<std::unique_ptr<Component>()> make;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(std::string_view field) const;
};

/// Declares the editor-set fields of T: `static void Describe(FieldSet<T>& f) { f.Field("mRange",
/// &T::mRange); }`.
template <class T>
class FieldSet {
  public:
    explicit FieldSet(TypeInfo& info) : mInfo(info) {}
    template <class V>
    FieldSet& Field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, const nlohmann::json& j, ApplyContext& ctx) {
            return FieldCodec<V>::Read(j, static_cast<T&>(c).*member, ctx);
        };
        f.write = [member](const Component& c, const WriteContext& ctx) {
            return FieldCodec<V>::Write(static_cast<const T&>(c).*member, ctx);
        };
        mInfo.fields.push_back(std::move(f));
        return *this;
    }

  private:
    TypeInfo& mInfo;
};

template <class T>
concept Describable = requires(FieldSet<T>& f) {
    T::Describe(f);
};

/// Every component type that documents can name. Registration is explicit: each subsystem has one
/// function that registers its types, called once at start-up.
class ComponentRegistry {
  public:
    static ComponentRegistry& Global();

    template <class T>
    void Register(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = std::type_index(typeid(T));
        info->make = [] { return std::make_unique<T>(); };
        if constexpr (Describable<T>) {
            FieldSet<T> fields(*info);
            T::Describe(fields);
        }
        mByType[info->type] = info.get();
        mByName[std::move(name)] = std::move(info);
    }
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;

  private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> mByName;
    std::unordered_map<std::type_index, const TypeInfo*> mByType;
};

}  // namespace platform
