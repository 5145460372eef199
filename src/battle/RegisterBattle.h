// Registers the battle's component and animator state-hook types by their class names.
#pragma once

#include "platform/core/Registry.h"

/// Components go to `registry`; the state hooks ("CharactorAtkAnimCtrl", "CharactorTakeDameAnimCtrl",
/// "BoolOperator1", "BoolOperator2", "ResetTimer") to the global hook registry that animators read; the
/// battlefield's layers and field roles to the engine (BattleLayers.h). Safe to call again: a later
/// registration replaces the earlier.
void RegisterBattleComponents(platform::ComponentRegistry& registry);
