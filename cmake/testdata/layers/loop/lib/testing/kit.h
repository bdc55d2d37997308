#pragma once
#include "lib/peer_a/d.h"
