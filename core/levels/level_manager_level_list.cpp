/*
 * Registers a component that has no data or behaviour of its own.
 */
#include "core/levels/level_manager_level_list.h"

ENGINE_REGISTER_COMPONENT(LevelManagerLevelList);
