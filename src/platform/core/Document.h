// Scene and template documents: JSON object trees with components and their editor-set fields.
//
// An object is {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
// "components": [{"type": "Name", "enabled": true, <field>: <value>, ...}], "children": [...]}; with
// "template": "Path/Of/Template" it is a copy of that template, the keys beside it overriding the copy
// (components of a type the copy already has get their fields set, others are added). A scene is
// {"objects": [...]}. Object references are paths: "." the document's root, "A/B" below it, "/A/B"
// from any root of the world.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"

namespace platform {

class World;

namespace document {

/// Builds an object tree under `parent` (a root when null), runs Awake/OnEnable when the whole tree is
/// built and every reference resolved. Null with *error on a bad document; nothing is left behind then.
struct Pose {
    Vector3 position;
    Quaternion rotation;
};
/// With a pose, the root is placed there (in world space) before any creation hook runs.
GameObject* Instantiate(World& world, const nlohmann::json& object, GameObject* parent, std::string* error,
                        const Pose* pose = nullptr);
/// Builds every object of a scene document as roots. False with *error on a bad document.
bool InstantiateScene(World& world, const nlohmann::json& scene, std::string* error);
/// The document of a live tree: every registered component with its editor-set fields.
nlohmann::json Serialize(const GameObject& root);
/// A copy of a live tree; references inside the tree point into the copy, others stay as they were.
GameObject* Clone(const GameObject& original, GameObject* parent);
/// The parsed template at a resource path, cached after the first load; null when missing or bad.
const nlohmann::json* LoadTemplate(std::string_view resourcePath, std::string* error = nullptr);
/// Forgets cached templates (tests that rewrite them).
void ClearTemplateCache();

}  // namespace document
}  // namespace platform
