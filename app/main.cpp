#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"

int main() {
    engine::World world;
    for (int i = 0; i < 10; ++i) world.Tick(1.0 / 60.0);
    engine::Log::Info("ran {} frames", engine::Time::frameCount());
    return 0;
}
