#include "lib/peer_a/d.h"
