// Component types by name, with the editor-set fields a scene or template document may set.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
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

/// Small non-template steps on a JSON value, so that the codec templates below need only the forward
/// declaration of the JSON type; each does what the same-named member of the value does.
namespace field {
bool IsNull(const nlohmann::json& j);
bool IsArray(const nlohmann::json& j);
std::size_t Size(const nlohmann::json& j);  ///< elements of an array
const nlohmann::json& At(const nlohmann::json& array, std::size_t i);
/// The text of a string value; null for any other value.
const std::string* StringOf(const nlohmann::json& j);
/// The value of an integer (signed or not); false for any other value.
bool IntegerOf(const nlohmann::json& j, long long& out);
void SetNull(nlohmann::json& out);
void SetString(nlohmann::json& out, std::string text);
void SetInteger(nlohmann::json& out, long long value);
void SetUnsigned(nlohmann::json& out, unsigned long long value);
void SetEmptyArray(nlohmann::json& out);
/// Appends a null element to an array and hands it back to be filled.
nlohmann::json& Append(nlohmann::json& array);
}  // namespace field

/// Reading and writing one field type. Specialised below for the types editor-set fields use. `Write`
/// replaces `out` with the value's JSON.
template <class V, class Enable = void>
struct FieldCodec;

/// Booleans, numbers and strings, read only from a JSON value of the same kind. Defined in Registry.cpp
/// for every standard arithmetic type and std::string.
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> || std::is_same_v<V, std::string>>> {
    static bool Read(const nlohmann::json& j, V& out, ApplyContext&);
    static void Write(const V& v, nlohmann::json& out, const WriteContext&);
};

/// An enum without names, kept as its underlying integer.
template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static bool Read(const nlohmann::json& j, V& out, ApplyContext&) {
        long long value = 0;
        if (!field::IntegerOf(j, value)) return false;
        out = static_cast<V>(static_cast<std::underlying_type_t<V>>(value));
        return true;
    }
    static void Write(const V& v, nlohmann::json& out, const WriteContext&) {
        using U = std::underlying_type_t<V>;
        if constexpr (std::is_signed_v<U>) {
            field::SetInteger(out, static_cast<U>(v));
        } else {
            field::SetUnsigned(out, static_cast<U>(v));
        }
    }
};

template <>
struct FieldCodec<Vector3> {
    static bool Read(const nlohmann::json& j, Vector3& out, ApplyContext&);
    static void Write(const Vector3& v, nlohmann::json& out, const WriteContext&);  ///< [x, y, z]
};
template <>
struct FieldCodec<Vector2> {
    static bool Read(const nlohmann::json& j, Vector2& out, ApplyContext&);
    static void Write(const Vector2& v, nlohmann::json& out, const WriteContext&);  ///< [x, y]
};
template <>
struct FieldCodec<Quaternion> {
    static bool Read(const nlohmann::json& j, Quaternion& out, ApplyContext&);  ///< Euler degrees [x, y, z]
    static void Write(const Quaternion& q, nlohmann::json& out, const WriteContext&);
};
template <>
struct FieldCodec<Color> {
    static bool Read(const nlohmann::json& j, Color& out,
                     ApplyContext&);  ///< "#RRGGBB", "#RRGGBBAA" or [r,g,b,a]
    static void Write(const Color& c, nlohmann::json& out, const WriteContext&);  ///< [r, g, b, a]
};

/// Reads a reference field's path now and resolves it once the whole tree exists; false unless the value
/// is a path or null (which clears the reference at once).
bool ReadReferencePath(const nlohmann::json& j, ApplyContext& ctx,
                       std::function<void(GameObject*, const std::string& path)> resolve,
                       const std::function<void()>& clear);

/// A reference to an object or to a component of an object, written as the object's path.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const nlohmann::json& j, Ref<T>& out, ApplyContext& ctx) {
        Ref<T>* target = &out;
        return ReadReferencePath(
            j, ctx,
            [&ctx, target](GameObject* o, const std::string& path) {
                if constexpr (std::is_same_v<T, GameObject>) {
                    (void)ctx;
                    (void)path;
                    target->Reset(o);
                } else {
                    T* c = o->GetComponent<T>();
                    if (!c) ctx.Fail("object '" + path + "' has no component of the referenced type");
                    target->Reset(c);
                }
            },
            [target] { target->Reset(); });
    }
    static void Write(const Ref<T>& v, nlohmann::json& out, const WriteContext& ctx) {
        T* t = v.Get();
        if (!t) {
            field::SetNull(out);
        } else if constexpr (std::is_same_v<T, GameObject>) {
            field::SetString(out, ctx.PathOf(t));
        } else {
            field::SetString(out, ctx.PathOf(&t->GetGameObject()));
        }
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static bool Read(const nlohmann::json& j, std::vector<V>& out, ApplyContext& ctx) {
        if (!field::IsArray(j)) return false;
        // References resolve later into the elements: size the list once so that they stay put.
        const std::size_t size = field::Size(j);
        out.clear();
        out.resize(size);
        for (std::size_t i = 0; i < size; ++i) {
            if (!FieldCodec<V>::Read(field::At(j, i), out[i], ctx)) return false;
        }
        return true;
    }
    static void Write(const std::vector<V>& v, nlohmann::json& out, const WriteContext& ctx) {
        field::SetEmptyArray(out);
        for (const V& e : v) FieldCodec<V>::Write(e, field::Append(out), ctx);
    }
};

/// One editor-set field of a component type.
struct FieldInfo {
    std::string name;
    std::function<bool(Component&, const nlohmann::json&, ApplyContext&)> read;
    std::function<void(const Component&, nlohmann::json& out, const WriteContext&)> write;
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
        f.write = [member](const Component& c, nlohmann::json& out, const WriteContext& ctx) {
            FieldCodec<V>::Write(static_cast<const T&>(c).*member, out, ctx);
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
