/*
 * Registers RoutineHost as an engine component; it needs no other code.
 */
#include "services/boot/routine_host.h"

ENGINE_REGISTER_COMPONENT(RoutineHost);
