#pragma once
// What every fuzz target shares: a quiet log, clean class-wide state per input, and a scratch
// folder for targets that go through files.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Once per process: log lines off the console (they would drown the fuzzer's output).
void Quiet();
// A folder of this process's own, made once.
const std::string& ScratchDir();
// Writes bytes to a file under the scratch folder; returns its path.
std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size);

}  // namespace fuzz
