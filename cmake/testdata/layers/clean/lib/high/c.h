#pragma once
#include "lib/low/a.h"
