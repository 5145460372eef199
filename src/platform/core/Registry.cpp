// Component types by name and the codecs of their editor-set fields.
#include "platform/core/Registry.h"

#include <nlohmann/json.hpp>

#include "platform/core/World.h"

namespace platform {

// ---- steps on a JSON value ----------------------------------------------------------------------

namespace field {

// Converts component fields to and from JSON and looks up the component types that documents name.
// The small steps at the top let codec templates work on a JSON value they know only by forward
// declaration. Plain values are read at once, while a path to another object is queued in the
// ApplyContext for RunDeferred, which must run after the tree is built and while the context and
// the fields being filled still exist. Writing goes the other way, with WriteContext producing
// paths in the forms ResolvePathFrom accepts.
bool IsNull(const nlohmann::json& j) {
    return j.is_null();
}
bool IsArray(const nlohmann::json& j) {
    return j.is_array();
}
std::size_t Size(const nlohmann::json& j) {
    return j.size();
}
// The index must be below Size(array), since the const subscript does no bounds check.
const nlohmann::json& At(const nlohmann::json& array, std::size_t i) {
    return array[i];
}

// The pointer leads into `j` itself, so it holds only while that value lives unchanged.
const std::string* StringOf(const nlohmann::json& j) {
    return j.is_string() ? &j.get_ref<const std::string&>() : nullptr;
}

// A number stored as floating point, such as 3.0, is refused too, and `out` is then left alone.
bool IntegerOf(const nlohmann::json& j, long long& out) {
    if (!j.is_number_integer()) return false;
    out = j.get<long long>();
    return true;
}

void SetNull(nlohmann::json& out) {
    out = nullptr;
}
void SetString(nlohmann::json& out, std::string text) {
    out = std::move(text);
}
void SetInteger(nlohmann::json& out, long long value) {
    out = value;
}
void SetUnsigned(nlohmann::json& out, unsigned long long value) {
    out = value;
}
// An empty list has to be written as [] and not null, because the vector codec reads only arrays.
void SetEmptyArray(nlohmann::json& out) {
    out = nlohmann::json::array();
}

// The returned reference is good until the next append, which may move the elements, so fill each
// one before adding another.
nlohmann::json& Append(nlohmann::json& array) {
    array.push_back(nullptr);
    return array.back();
}

}  // namespace field

// ---- field codecs ------------------------------------------------------------------

namespace {

// Takes an array of exactly `n` numbers, or an object with the first `n` of the keys x, y, z, w,
// whose other keys are ignored. `n` may be at most 4. A failure can leave `out` partly filled, so
// callers pass a local array and touch the field only on success.
bool ReadFloats(const nlohmann::json& j, float* out, std::size_t n) {
    if (j.is_array()) {
        if (j.size() != n) return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        static const char* KEYS[] = {"x", "y", "z", "w"};
        for (std::size_t i = 0; i < n; ++i) {
            auto it = j.find(KEYS[i]);
            if (it == j.end() || !it->is_number()) return false;
            out[i] = it->get<float>();
        }
        return true;
    }
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool FieldCodec<Vector3>::Read(const nlohmann::json& j, Vector3& out, ApplyContext&) {
    float v[3];
    if (!ReadFloats(j, v, 3)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool FieldCodec<Vector2>::Read(const nlohmann::json& j, Vector2& out, ApplyContext&) {
    float v[2];
    if (!ReadFloats(j, v, 2)) return false;
    out = {v[0], v[1]};
    return true;
}

bool FieldCodec<Quaternion>::Read(const nlohmann::json& j, Quaternion& out, ApplyContext&) {
    float v[3];
    if (!ReadFloats(j, v, 3)) return false;
    out = Quaternion::Euler(v[0], v[1], v[2]);
    return true;
}

bool FieldCodec<Color>::Read(const nlohmann::json& j, Color& out, ApplyContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float c[4] = {1, 1, 1, 1};
        // Each pass takes two digits after the '#': "#FF8000" gives 255, 128 and 0, so about (1,
        // 0.5, 0), and the loop ends at i = 3 because 7 < 7 fails. Alpha then keeps its preset 1;
        // nine characters allow a fourth pass that sets it.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = HexDigit(s[1 + i * 2]);
            const int lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return false;
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Three elements leave alpha at 1. Numbers are taken as they are, with no scaling or
        // clamping to 0..1.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return false;
            c[i] = j[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

// The header only declares these members, so other source files link against the explicit
// instantiations below; a further type needs its own line there.
template <class V>
bool FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> || std::is_same_v<V, std::string>>>::Read(
    const nlohmann::json& j, V& out, ApplyContext&) {
    // bool counts as arithmetic, so it must be tested first or it would demand a JSON number.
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

template <class V>
void FieldCodec<V, std::enable_if_t<std::is_arithmetic_v<V> || std::is_same_v<V, std::string>>>::Write(
    const V& v, nlohmann::json& out, const WriteContext&) {
    out = v;
}

// Every type the template above covers that a field may hold.
template struct FieldCodec<bool>;
template struct FieldCodec<char>;
template struct FieldCodec<signed char>;
template struct FieldCodec<unsigned char>;
template struct FieldCodec<short>;
template struct FieldCodec<unsigned short>;
template struct FieldCodec<int>;
template struct FieldCodec<unsigned int>;
template struct FieldCodec<long>;
template struct FieldCodec<unsigned long>;
template struct FieldCodec<long long>;
template struct FieldCodec<unsigned long long>;
template struct FieldCodec<float>;
template struct FieldCodec<double>;
template struct FieldCodec<long double>;
template struct FieldCodec<std::string>;

void FieldCodec<Vector3>::Write(const Vector3& v, nlohmann::json& out, const WriteContext&) {
    out = {v.x, v.y, v.z};
}

void FieldCodec<Vector2>::Write(const Vector2& v, nlohmann::json& out, const WriteContext&) {
    out = {v.x, v.y};
}

// Stored as Euler angles to match Read, which rebuilds the rotation with Quaternion::Euler.
void FieldCodec<Quaternion>::Write(const Quaternion& q, nlohmann::json& out, const WriteContext&) {
    const Vector3 e = q.EulerAngles();
    out = {e.x, e.y, e.z};
}

void FieldCodec<Color>::Write(const Color& c, nlohmann::json& out, const WriteContext&) {
    out = {c.r, c.g, c.b, c.a};
}

// True for a string means only that the path was queued; a path that finds nothing is reported
// later through ctx.Fail.
bool ReadReferencePath(const nlohmann::json& j, ApplyContext& ctx,
                       std::function<void(GameObject*, const std::string& path)> resolve,
                       const std::function<void()>& clear) {
    if (j.is_null()) {
        clear();
        return true;
    }
    if (!j.is_string()) return false;
    std::string path = j.get<std::string>();
    // The current root is taken now because the root stack may have changed by the time the
    // callback runs. Outside a template copy it is null, and the document's root is then looked up
    // at resolve time.
    GameObject* base = ctx.CurrentRoot();
    ctx.Defer([&ctx, resolve = std::move(resolve), path, base] {
        GameObject* o = ctx.ResolvePathFrom(base, path);
        if (!o) {
            ctx.Fail("reference '" + path + "' names no object");
            return;
        }
        resolve(o, path);
    });
    return true;
}

// A null result means nothing was found. Without any root, "." also gives null, and a relative
// path is matched against the scene's root objects.
GameObject* ApplyContext::ResolvePathFrom(GameObject* base, std::string_view path) const {
    GameObject* root = base ? base : mRoot;
    if (path == ".") return root;
    if (!path.empty() && path.front() == '/') return mWorld.FindIncludingInactive(path.substr(1));
    if (root) {
        Transform* t = root->GetTransform().Find(path);
        return t ? &t->GetGameObject() : nullptr;
    }
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // For "Lamp/Bulb" this looks for a root named "Lamp" and then "Bulb" below it. Roots may share
    // a name, so a failed search below one goes on to the next.
    for (GameObject* sceneRoot : mSceneRoots) {
        if (sceneRoot->Name() != first) continue;
        if (slash == std::string_view::npos) return sceneRoot;
        Transform* t = sceneRoot->GetTransform().Find(path.substr(slash + 1));
        if (t) return &t->GetGameObject();
    }
    return nullptr;
}

// Callbacks run in the order they were queued. They must not call Defer, since growing the list
// would break this loop.
void ApplyContext::RunDeferred() {
    for (auto& fn : mDeferred) fn();
    mDeferred.clear();
}

// A null target gives an empty string, and a target outside the root's tree gets a leading '/',
// which makes the path absolute.
std::string WriteContext::PathOf(const GameObject* target) const {
    if (!target) return {};
    if (target == root) return ".";
    if (root && target->GetTransform().IsChildOf(root->GetTransform())) {
        std::string path = target->Name();
        // Climbs from the parent and stops before the root, whose name is left out: for B under A
        // under the root, "B" becomes "A/B".
        for (const Transform* p = target->GetTransform().Parent(); p && &p->GetGameObject() != root;
             p = p->Parent()) {
            path = p->GetGameObject().Name() + "/" + path;
        }
        return path;
    }
    return "/" + target->Path();
}

// Scans in declaration order, so the first of two equal names wins; null when there is none.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

const TypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = mByName.find(std::string(name));
    return it == mByName.end() ? nullptr : it->second.get();
}

// This map holds plain pointers to the TypeInfo objects that mByName owns.
const TypeInfo* ComponentRegistry::Find(std::type_index type) const {
    auto it = mByType.find(type);
    return it == mByType.end() ? nullptr : it->second;
}

}  // namespace platform
