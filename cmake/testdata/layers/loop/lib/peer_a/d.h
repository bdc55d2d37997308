#pragma once
#include "lib/peer_b/e.h"
#include "lib/low/a.h"
