// What the battlefield's camera and renderer are told of the game's pieces: the tags of the two sides and
// the figure kind of a side's standing structure. The engine knows none of them until the game says.
#pragma once

#include <string>

namespace platform {

struct FieldRoles {
    std::string playerTag;      ///< tag of the player's pieces; they face up the field
    std::string enemyTag;       ///< tag of the other side's pieces; they face down the field
    std::string structureKind;  ///< figure kind of a standing structure: drawn as it is, neither turned nor
                                ///< tilted, and followed by the camera only while its side has no unit out

    /// The roles the game registered at start-up (all empty before: no side, no structure). Written once by
    /// registration, before any world is made, and only read afterwards.
    static FieldRoles& Global();

    bool IsPlayerTag(const std::string& tag) const { return !playerTag.empty() && tag == playerTag; }
    bool IsEnemyTag(const std::string& tag) const { return !enemyTag.empty() && tag == enemyTag; }
    bool IsStructure(const std::string& kind) const {
        return !structureKind.empty() && kind == structureKind;
    }
};

}  // namespace platform
