#pragma once
#include "lib/high/c.h"
