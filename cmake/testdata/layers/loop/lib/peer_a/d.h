#pragma once
#include "lib/low/a.h"
#include "lib/peer_b/e.h"
