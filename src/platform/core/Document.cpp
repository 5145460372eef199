// Scene and template documents: building object trees from JSON and writing them back.
#include "platform/core/Document.h"

#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace platform {

// ---- building trees -----------------------------------------------------------------------------

namespace document {
namespace {

// Parsed templates by resource path. The map owns them and LoadTemplate hands out raw pointers
// into it, so an entry must outlive every build that is reading it. std::less<> lets a string_view
// be looked up without making a string first.
struct TemplateCache {
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> entries;
};

TemplateCache& Cache() {
    static TemplateCache cache;
    return cache;
}

// The test is "greater than", so 16 nested templates pass and the 17th fails. This also ends a
// template that names itself, directly or through a child, as every hop adds one.
constexpr int MAX_TEMPLATE_DEPTH = 16;
/// Objects nest at most this deep, counting children and template copies alike: building recurses
/// once per level, so a hostile document must not reach the stack's end.
constexpr int MAX_OBJECT_DEPTH = 96;
/// Objects one load may create: a few templates that each list copies of the next would otherwise
/// multiply into billions. The battle scene, the largest document, builds about 2,000.
constexpr int MAX_OBJECTS_PER_LOAD = 50000;
/// Documents are larger than data files: the battle scene alone is a third of a megabyte.
const json::Limits DOCUMENT_LIMITS{16u << 20, 256};

/// How deep the object being built sits: in template copies, and in objects overall.
struct Depth {
    // Passed by value down the recursion, so siblings start from the same depth. Entering a
    // template raises only `templates`; entering a child raises only `objects`.
    int templates = 0;
    int objects = 0;
};

// One builder serves one load. It creates objects depth first and applies each description to
// them; the first failure puts its message in the context and travels up as null or false. The
// half-built trees stay in the world until the caller runs DiscardAll.
class Builder {
  public:
    Builder(World& world, ApplyContext& ctx) : mWorld(world), mCtx(ctx) {}

    /// `templateRoot`: the object is the root of a template copy, whose own references start at it.
    GameObject* Build(const nlohmann::json& desc, GameObject* parent, Depth depth, const std::string& where,
                      bool templateRoot = false) {
        if (!desc.is_object()) return Fail(where + ": an object must be a JSON object");
        if (depth.templates > MAX_TEMPLATE_DEPTH) return Fail(where + ": templates nest too deep");
        if (depth.objects > MAX_OBJECT_DEPTH) {
            return Fail(where + ": objects nest deeper than " + std::to_string(MAX_OBJECT_DEPTH));
        }
        GameObject* object = nullptr;
        if (auto t = desc.find("template"); t != desc.end()) {
            if (!t->is_string()) return Fail(where + ": \"template\" must be a string");
            std::string err;
            const nlohmann::json* tpl = LoadTemplate(t->get<std::string>(), &err);
            if (!tpl) return Fail(where + ": " + err);
            // The template builds the object itself, and the description at hand is then applied
            // on top of it. With a template named "Orc" and "name": "Boss" beside it, the object
            // is created as "Orc" and renamed "Boss". The object depth is passed on unchanged
            // because both descriptions concern one object.
            object = Build(*tpl, parent, {depth.templates + 1, depth.objects}, t->get<std::string>(), true);
            if (!object) return nullptr;
        } else {
            std::string name = "GameObject";
            if (auto n = desc.find("name"); n != desc.end()) {
                if (!n->is_string()) return Fail(where + ": \"name\" must be a string");
                name = n->get<std::string>();
            }
            // Counted only where an object is really created, so a chain of templates leading to
            // one object counts once. The counter spans all roots of a scene.
            if (++mObjectCount > MAX_OBJECTS_PER_LOAD) {
                return Fail(where + ": more than " + std::to_string(MAX_OBJECTS_PER_LOAD) +
                            " objects in one load (templates copying each other too often?)");
            }
            object = &mWorld.CreateObject(name, parent);
            // Only parentless objects are noted, since their children go with them when DiscardAll
            // removes the tree.
            if (!parent) mTopLevel.push_back(Ref<GameObject>(object));
        }
        // The root is pushed only while the template's own description is applied. It is popped,
        // after a failure too, before the caller applies its overriding keys, so references in
        // those keys start from the outer document's root.
        if (templateRoot) mCtx.PushRoot(object);
        const bool applied = ApplyObject(*object, desc, where, depth);
        if (templateRoot) mCtx.PopRoot();
        return applied ? object : nullptr;
    }

    // Returns null so that Build can fail in one statement. The functions returning bool write
    // `Fail(...), false`, where the comma drops the pointer.
    GameObject* Fail(const std::string& message) {
        mCtx.Fail(message);
        return nullptr;
    }
    /// Removes every tree this builder started, after a failure.
    void DiscardAll() {
        // The Ref is tested because an object may be gone by the time its turn comes.
        for (auto& ref : mTopLevel) {
            if (ref) mWorld.DestroyImmediate(*ref);
        }
        mTopLevel.clear();
    }

  private:
    // Applies only the keys that are present and leaves the rest alone, which is what makes
    // overriding work: a copy whose template sets scale 2 keeps it when the outer description
    // gives just a position.
    bool ApplyObject(GameObject& object, const nlohmann::json& desc, const std::string& where, Depth depth) {
        // Taken before the name below is set, so messages about a renamed template copy show the
        // name its template gave it.
        const std::string here = where + "/" + object.Name();
        ApplyContext& ctx = mCtx;
        // A plain object already got this name at creation; the call matters for template copies.
        if (auto n = desc.find("name"); n != desc.end() && n->is_string())
            object.SetName(n->get<std::string>());
        if (auto tag = desc.find("tag"); tag != desc.end()) {
            if (!tag->is_string()) return Fail(here + ": \"tag\" must be a string"), false;
            object.SetTag(tag->get<std::string>());
        }
        if (auto layer = desc.find("layer"); layer != desc.end()) {
            if (!layer->is_number_integer()) return Fail(here + ": \"layer\" must be an integer"), false;
            object.SetLayer(layer->get<int>());
        }
        Transform& t = object.GetTransform();
        Vector3 v;
        Quaternion q;
        if (auto p = desc.find("position"); p != desc.end()) {
            if (!FieldCodec<Vector3>::Read(*p, v, ctx)) return Fail(here + ": bad \"position\""), false;
            t.SetLocalPosition(v);
        }
        if (auto r = desc.find("rotation"); r != desc.end()) {
            if (!FieldCodec<Quaternion>::Read(*r, q, ctx)) return Fail(here + ": bad \"rotation\""), false;
            t.SetLocalRotation(q);
        }
        if (auto s = desc.find("scale"); s != desc.end()) {
            if (!FieldCodec<Vector3>::Read(*s, v, ctx)) return Fail(here + ": bad \"scale\""), false;
            t.SetLocalScale(v);
        }
        if (auto comps = desc.find("components"); comps != desc.end()) {
            if (!comps->is_array()) return Fail(here + ": \"components\" must be an array"), false;
            for (const auto& c : *comps) {
                if (!ApplyComponent(object, c, here)) return false;
            }
        }
        if (auto children = desc.find("children"); children != desc.end()) {
            if (!children->is_array()) return Fail(here + ": \"children\" must be an array"), false;
            for (const auto& child : *children) {
                // Children are always added, never matched by name: a template with two children
                // and an outer description listing one gives three.
                if (!Build(child, &object, {depth.templates, depth.objects + 1}, here)) return false;
            }
        }
        // Comes last, so a single SetActive carries the flag over all the children already built.
        if (auto a = desc.find("active"); a != desc.end()) {
            if (!a->is_boolean()) return Fail(here + ": \"active\" must be true or false"), false;
            object.SetActive(a->get<bool>());
        }
        return true;
    }

    // Sets the fields of one component, attaching it first if the object has none of that type. An
    // unknown type, an unknown field or a value its reader refuses fails the whole load.
    bool ApplyComponent(GameObject& object, const nlohmann::json& desc, const std::string& here) {
        if (!desc.is_object()) return Fail(here + ": a component must be a JSON object"), false;
        auto typeIt = desc.find("type");
        if (typeIt == desc.end() || !typeIt->is_string())
            return Fail(here + ": a component needs a \"type\""), false;
        const std::string typeName = typeIt->get<std::string>();
        const TypeInfo* info = ComponentRegistry::Global().Find(typeName);
        if (!info) return Fail(here + ": unknown component type \"" + typeName + "\""), false;
        // A template copy that already has this type gets its fields overridden instead of a second one.
        Component* component = nullptr;
        // The match is on the exact class, so a component derived from the named type does not
        // count. Listing a type twice in one description therefore also gives one component, with
        // the second entry's fields set over the first's.
        for (const auto& existing : object.Components()) {
            const Component& candidate = *existing;
            if (std::type_index(typeid(candidate)) == info->type) component = existing.get();
        }
        // Awake is deferred because the fields are not set yet; AwakeTree runs it once the whole
        // document is built.
        if (!component) component = &object.AttachComponent(info->make(), true);
        // nlohmann::json keeps object keys sorted, so fields are set in key order, not in the
        // order written. A field's reader must not rely on another field being set before it.
        for (const auto& [key, value] : desc.items()) {
            if (key == "type") continue;
            // "type" and "enabled" are taken here before the field lookup, so a registered field
            // with either name could not be set from a document.
            if (key == "enabled") {
                if (!value.is_boolean())
                    return Fail(here + ": " + typeName + ".enabled must be true or false"), false;
                component->SetEnabled(value.get<bool>());
                continue;
            }
            const FieldInfo* field = info->FindField(key);
            if (!field) return Fail(here + ": " + typeName + " has no field \"" + key + "\""), false;
            if (!field->read(*component, value, mCtx)) {
                return Fail(here + ": " + typeName + "." + key + " has the wrong type"), false;
            }
        }
        return true;
    }

    World& mWorld;
    ApplyContext& mCtx;
    std::vector<Ref<GameObject>> mTopLevel;
    int mObjectCount = 0;
};

}  // namespace

// Failures are not cached, so a missing or bad template is read again at the next call. The
// returned pointer belongs to the cache and lasts until ClearTemplateCache.
const nlohmann::json* LoadTemplate(std::string_view resourcePath, std::string* error) {
    TemplateCache& cache = Cache();
    if (auto it = cache.entries.find(resourcePath); it != cache.entries.end()) return it->second.get();
    auto text = Resources::LoadText(resourcePath);
    if (!text) {
        if (error) *error = "template \"" + std::string(resourcePath) + "\" not found";
        return nullptr;
    }
    std::string tooLarge;
    // Checked on the raw text, so a document over the limits never reaches the parser.
    if (!json::WithinLimits(*text, DOCUMENT_LIMITS, &tooLarge)) {
        if (error) *error = "template \"" + std::string(resourcePath) + "\": " + tooLarge;
        return nullptr;
    }
    // The last argument turns exceptions off; a syntax error gives a discarded value, tested
    // below.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        if (error) *error = "template \"" + std::string(resourcePath) + "\" is not a JSON object";
        return nullptr;
    }
    auto stored = std::make_shared<const nlohmann::json>(std::move(parsed));
    // Taken before `stored` is moved from. Moving the shared_ptr does not move the JSON, so the
    // pointer stays good.
    const nlohmann::json* ptr = stored.get();
    cache.entries.emplace(std::string(resourcePath), std::move(stored));
    return ptr;
}

// Pointers from LoadTemplate dangle after this, so it must not run while a template is being
// built.
void ClearTemplateCache() {
    Cache().entries.clear();
}

GameObject* Instantiate(World& world, const nlohmann::json& object, GameObject* parent, std::string* error,
                        const Pose* pose) {
    // The order of steps matters: build, resolve, attach, place, then wake. Each creation hook
    // thus sees complete fields and the root's final position.
    ApplyContext ctx(world, nullptr);
    Builder builder(world, ctx);
    // Build detached so that a half-built tree is never seen under the parent.
    GameObject* root = builder.Build(object, nullptr, {}, "document");
    if (root) {
        ctx.SetRoot(root);
        // Deferred work waits for the finished tree and its root, as a reference may name an
        // object built after the component holding it.
        ctx.RunDeferred();
    }
    // Both are tested because the deferred step can fail after a root was built.
    if (!ctx.Error().empty() || !root) {
        if (error) *error = ctx.Error();
        builder.DiscardAll();
        return nullptr;
    }
    // False keeps the local values, so the document's position is relative to the parent: (1, 0,
    // 0) under an unrotated, unscaled parent at (10, 0, 0) ends at (11, 0, 0).
    if (parent) root->GetTransform().SetParent(&parent->GetTransform(), false);
    // Must follow SetParent, because the world-space setters convert through the current parent.
    // The pose replaces the document's position and rotation; its scale stays.
    if (pose) {
        root->GetTransform().SetPosition(pose->position);
        root->GetTransform().SetRotation(pose->rotation);
    }
    world.AwakeTree(*root);
    return root;
}

// All or nothing: one bad object removes the roots built before it too. No object is woken until
// every root is built and every reference resolved.
bool InstantiateScene(World& world, const nlohmann::json& scene, std::string* error) {
    auto fail = [error](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    if (!scene.is_object()) return fail("a scene must be a JSON object");
    auto objects = scene.find("objects");
    if (objects == scene.end() || !objects->is_array()) return fail("a scene needs an \"objects\" array");
    ApplyContext ctx(world, nullptr);
    Builder builder(world, ctx);
    std::vector<GameObject*> roots;
    for (const auto& desc : *objects) {
        GameObject* root = builder.Build(desc, nullptr, {}, "scene");
        if (!root) break;
        roots.push_back(root);
        // Roots are registered as they are built, and references resolve after the loop, so the
        // first object can refer to the last.
        ctx.AddSceneRoot(root);
    }
    // Skipped after a failed build, when objects that references name may not exist.
    if (ctx.Error().empty()) ctx.RunDeferred();
    if (!ctx.Error().empty()) {
        builder.DiscardAll();
        return fail(ctx.Error());
    }
    for (GameObject* root : roots) {
        Ref<GameObject> alive(root);
        if (alive) world.AwakeTree(*root);
    }
    return true;
}

namespace {

// Writes what Build reads. Default tag, layer, active and enabled values are left out, while the
// transform is always written. There is no "template" key in the result: a template copy is
// written out in full.
nlohmann::json SerializeObject(const GameObject& object, const WriteContext& ctx) {
    nlohmann::json desc;
    desc["name"] = object.Name();
    if (object.Tag() != "Untagged") desc["tag"] = object.Tag();
    if (object.Layer() != 0) desc["layer"] = object.Layer();
    // Uses the object's own flag, so a child that is inactive only through its parent is not
    // written as inactive.
    if (!object.ActiveSelf()) desc["active"] = false;
    const Transform& t = object.GetTransform();
    FieldCodec<Vector3>::Write(t.LocalPosition(), desc["position"], ctx);
    FieldCodec<Quaternion>::Write(t.LocalRotation(), desc["rotation"], ctx);
    FieldCodec<Vector3>::Write(t.LocalScale(), desc["scale"], ctx);
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : object.Components()) {
        const Component& component = *c;
        // Looked up by the object's real class, not by Component.
        const TypeInfo* info = ComponentRegistry::Global().Find(std::type_index(typeid(component)));
        if (!info) {
            log::Warn("document: " + object.Path() +
                      " has a component of an unregistered type; it is not written");
            continue;
        }
        nlohmann::json cdesc;
        cdesc["type"] = info->name;
        if (!c->Enabled()) cdesc["enabled"] = false;
        for (const FieldInfo& f : info->fields) f.write(*c, cdesc[f.name], ctx);
        comps.push_back(std::move(cdesc));
    }
    if (!comps.empty()) desc["components"] = std::move(comps);
    nlohmann::json children = nlohmann::json::array();
    for (const GameObject* child : t.Children()) {
        // Skips children waiting for destruction, which a clone would otherwise bring back to
        // life.
        if (!child->IsDestroying()) children.push_back(SerializeObject(*child, ctx));
    }
    if (!children.empty()) desc["children"] = std::move(children);
    return desc;
}

}  // namespace

nlohmann::json Serialize(const GameObject& root) {
    // The root tells field writers which references lie inside the tree, so that they can be
    // written relative to it.
    WriteContext ctx{&root};
    return SerializeObject(root, ctx);
}

// The copy goes through JSON, so it carries only registered components and their registered
// fields; other runtime state starts fresh. It keeps the original's local position, so under
// another parent it can stand elsewhere in the world.
GameObject* Clone(const GameObject& original, GameObject* parent) {
    std::string error;
    GameObject* copy = Instantiate(original.GetWorld(), Serialize(original), parent, &error);
    if (!copy) log::Error("clone of " + original.Path() + " failed: " + error);
    return copy;
}

}  // namespace document

// Position and rotation are in world space, even with a parent. Failure is logged and gives null,
// so callers must test the result.
GameObject* Resources::Instantiate(std::string_view resourcePath, const Vector3& position,
                                   const Quaternion& rotation, GameObject* parent) {
    std::string error;
    const document::Pose pose{position, rotation};
    const nlohmann::json* tpl = document::LoadTemplate(resourcePath, &error);
    GameObject* object = tpl ? document::Instantiate(World::Current(), *tpl, parent, &error, &pose) : nullptr;
    if (!object) log::Error(std::string(resourcePath) + ": " + error);
    return object;
}

// Without a pose, the root keeps the template's own position and rotation, relative to `parent`
// when there is one.
GameObject* Resources::Instantiate(std::string_view resourcePath, GameObject* parent) {
    std::string error;
    const nlohmann::json* tpl = document::LoadTemplate(resourcePath, &error);
    GameObject* object = tpl ? document::Instantiate(World::Current(), *tpl, parent, &error) : nullptr;
    if (!object) log::Error(std::string(resourcePath) + ": " + error);
    return object;
}

}  // namespace platform
