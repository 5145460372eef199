// Physics layers: the layer bit mask, the table of layer names, and which layers can touch.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/Registry.h"

namespace platform {

inline constexpr int LAYER_COUNT = 32;

/// Names of the 32 layers. A new table names only the engine's built-in layers: 0 "Default",
/// 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"; the game names its own (LayerSetup).
class LayerTable {
  public:
    LayerTable();

    /// The layer with that name, or -1.
    int NameToLayer(std::string_view name) const;
    /// The layer's name; empty for an unnamed or out-of-range layer.
    std::string_view LayerToName(int layer) const;
    /// Renames a layer; an empty name clears it. Out-of-range layers are ignored.
    void SetName(int layer, std::string name);

  private:
    std::array<std::string, LAYER_COUNT> mNames;
};

/// A set of layers as bits (bit n = layer n), as documents and queries use it.
struct LayerMask {
    std::uint32_t mBits = 0;  ///< bit n set: layer n is included

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : mBits(bits) {}
    constexpr bool operator==(const LayerMask&) const = default;

    static constexpr LayerMask None() { return LayerMask(0u); }
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    /// The mask of the listed layers; layers outside 0..31 are left out.
    static constexpr LayerMask Of(std::initializer_list<int> layers) {
        std::uint32_t bits = 0;
        for (int layer : layers) {
            if (layer >= 0 && layer < LAYER_COUNT) bits |= 1u << layer;
        }
        return LayerMask(bits);
    }
    /// The mask of the named layers, by the current world's layer table; unknown names are left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    /// The layer of that name in the current world's table (the default table without a world), or -1.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);

    /// False for layers outside 0..31: no mask can name them.
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < LAYER_COUNT && (mBits & (1u << layer)) != 0;
    }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(mBits | o.mBits); }
    constexpr LayerMask operator&(LayerMask o) const { return LayerMask(mBits & o.mBits); }
};

/// Which pairs of layers report trigger contacts. Symmetric; every pair touches by default.
class LayerCollisionMatrix {
  public:
    LayerCollisionMatrix() { mRows.fill(0xFFFFFFFFu); }

    void SetCollision(int a, int b, bool collide);
    /// False when either layer is outside 0..31.
    bool Collide(int a, int b) const {
        if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return false;
        return (mRows[static_cast<std::size_t>(a)] & (1u << b)) != 0;
    }
    /// The layers that touch `layer`.
    LayerMask Row(int layer) const;

  private:
    std::array<std::uint32_t, LAYER_COUNT> mRows;  ///< bit b of row a: layers a and b touch
};

/// The layer names and collision rules every new world's physics starts with: the engine's built-in names
/// and every pair touching, until the game registers its layers and rules at start-up. Written once by
/// registration, before any world is made, and only read afterwards.
struct LayerSetup {
    LayerTable names;
    LayerCollisionMatrix collisions;

    static LayerSetup& Global();
};

/// A mask field in a document: an integer of bits (-1 is every layer), a layer name, or a list of layer
/// names and numbers (["Enemy", "EnemyTower"], [9, 11]). Written back as the integer.
template <>
struct FieldCodec<LayerMask> {
    static bool Read(const nlohmann::json& j, LayerMask& out, ApplyContext& ctx);
    static void Write(const LayerMask& v, nlohmann::json& out, const WriteContext&) {
        field::SetUnsigned(out, v.mBits);
    }
};

}  // namespace platform
