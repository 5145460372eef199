// The field roles the game registers.
#include "platform/fx/FieldRoles.h"

namespace platform {

FieldRoles& FieldRoles::Global() {
    static FieldRoles roles;
    return roles;
}

}  // namespace platform
