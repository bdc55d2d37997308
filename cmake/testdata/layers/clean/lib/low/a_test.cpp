#include "lib/low/a.h"
#include "lib/testing/kit.h"
