#pragma once
#include "lib/low/b.h"
