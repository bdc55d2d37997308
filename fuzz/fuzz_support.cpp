/*
 * Gives fuzz targets their per-process setup and a way to put input bytes on disk. The setup hangs
 * on function-local statics, so calling it for every input does the work once.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace fuzz {

void Quiet() {
    static bool done = [] {
        engine::Log::SetConsole(false);
        return true;
    }();
    (void)done;
}

const std::string& ScratchDir() {
    static const std::string dir = [] {
        std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        // The process id keeps fuzzers running side by side out of each other's files.
        std::string d = base + "/bramble-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
    std::string path = ScratchDir() + "/" + name;
    // The name may contain folders, which opening a stream does not create.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}

}  // namespace fuzz
