// Layer names, masks by name, the collision matrix, and layer masks in documents.
#include "platform/physics/Layers.h"

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/World.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {
namespace {

/// The table of the current world's physics, or the registered one when there is none yet.
const LayerTable& CurrentLayers() {
    // A world's physics copies the registered names when it is built, so a name changed in
    // LayerSetup::Global() after that is not seen here.
    if (World* world = World::CurrentOrNull()) {
        if (const PhysicsSystem* physics = world->FindSystem<PhysicsSystem>()) return physics->Layers();
    }
    return LayerSetup::Global().names;
}

bool ReadMaskBits(const nlohmann::json& j, std::uint32_t& bits) {
    // nlohmann stores a parsed non-negative number as unsigned, so ordinary masks take this
    // branch: 4294967295 passes as every layer, and 4294967296 is refused with bits untouched.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > std::numeric_limits<std::uint32_t>::max()) return false;
        bits = static_cast<std::uint32_t>(v);
        return true;
    }
    // Negative masks are the 32-bit pattern written as a signed number (-1 is every layer).
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<std::int32_t>::min()) return false;
    // For example, -2 becomes 0xFFFFFFFE, every layer but 0.
    bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
    return true;
}

// Callers shift by layer only after a true result, which keeps the shift within 0..31. Unknown
// names, numbers out of range and other types all end as -1.
bool ReadLayer(const nlohmann::json& j, int& layer) {
    if (j.is_string()) {
        layer = CurrentLayers().NameToLayer(j.get<std::string>());
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        layer = v >= 0 && v < LAYER_COUNT ? static_cast<int>(v) : -1;
    } else {
        layer = -1;
    }
    return layer >= 0;
}

}  // namespace

LayerTable::LayerTable() {
    mNames[0] = "Default";
    mNames[1] = "TransparentFX";
    mNames[2] = "Ignore Raycast";
    mNames[4] = "Water";
    mNames[5] = "UI";
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings; without this test an empty name would match layer 3 of a
    // new table.
    if (name.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i) {
        if (mNames[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

std::string_view LayerTable::LayerToName(int layer) const {
    if (layer < 0 || layer >= LAYER_COUNT) return {};
    // The view points into the table's own string, so it must not be kept past a rename of this
    // layer or the end of the table.
    return mNames[static_cast<std::size_t>(layer)];
}

void LayerTable::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= LAYER_COUNT) return;
    mNames[static_cast<std::size_t>(layer)] = std::move(name);
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    const LayerTable& table = CurrentLayers();
    std::uint32_t bits = 0;
    for (std::string_view name : names) {
        const int layer = table.NameToLayer(name);
        if (layer >= 0) bits |= 1u << layer;
    }
    return LayerMask(bits);
}

int LayerMask::NameToLayer(std::string_view name) {
    return CurrentLayers().NameToLayer(name);
}

std::string_view LayerMask::LayerToName(int layer) {
    return CurrentLayers().LayerToName(layer);
}

void LayerCollisionMatrix::SetCollision(int a, int b, bool collide) {
    if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return;
    // Both rows change together to keep the matrix symmetric: SetCollision(9, 11, false) clears
    // bit 11 of row 9 and bit 9 of row 11.
    auto set = [collide](std::uint32_t& row, int bit) {
        row = collide ? row | (1u << bit) : row & ~(1u << bit);
    };
    set(mRows[static_cast<std::size_t>(a)], b);
    set(mRows[static_cast<std::size_t>(b)], a);
}

LayerMask LayerCollisionMatrix::Row(int layer) const {
    if (layer < 0 || layer >= LAYER_COUNT) return LayerMask::None();
    return LayerMask(mRows[static_cast<std::size_t>(layer)]);
}

LayerSetup& LayerSetup::Global() {
    static LayerSetup setup;
    return setup;
}

bool FieldCodec<LayerMask>::Read(const nlohmann::json& j, LayerMask& out, ApplyContext&) {
    // A bare number is a bit pattern, while a number inside a list is a layer: 9 selects layers 0
    // and 3, [9] selects layer 9 alone.
    if (j.is_number_integer()) return ReadMaskBits(j, out.mBits);
    int layer = -1;
    if (j.is_string()) {
        if (!ReadLayer(j, layer)) return false;
        out = LayerMask(1u << layer);
        return true;
    }
    if (!j.is_array()) return false;
    // Bits gather in a local so that one bad element leaves out unchanged. An empty list succeeds
    // with no layers.
    std::uint32_t bits = 0;
    for (const auto& element : j) {
        if (!ReadLayer(element, layer)) return false;
        bits |= 1u << layer;
    }
    out = LayerMask(bits);
    return true;
}

}  // namespace platform
