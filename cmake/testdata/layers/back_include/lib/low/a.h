#pragma once
#include "lib/low/b.h"
#include "lib/high/c.h"
