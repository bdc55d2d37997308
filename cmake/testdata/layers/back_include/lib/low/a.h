#pragma once
#include "lib/high/c.h"
#include "lib/low/b.h"
