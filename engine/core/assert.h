#pragma once
// ENGINE_ASSERT guards invariants whose breach is a programming error (a dead handle
// dereferenced, a type registered twice), never problems in authored data: those are ordinary
// log lines and the operation is skipped.
//
//     ENGINE_ASSERT(target, nullptr);   // in a function returning a pointer
//     ENGINE_ASSERT(index < size);      // in a void function
//
// A failed assertion writes the error line "Assertion failed: <condition> (<file>:<line>)". In a
// debug build it then traps, so a debugger stops at the breach. Everywhere else it returns from
// the enclosing function with the value given after the condition (nothing for void), and the
// program goes on. A debug build is one without NDEBUG: CMake's Debug configuration. The default
// RelWithDebInfo build, the sanitizer build and CI define NDEBUG, so there assertions log and
// return; in tests that error line fails the test unless the test declared it.
#include <string_view>

namespace engine::detail {
void AssertionFailed(std::string_view condition, std::string_view file, int line);
}  // namespace engine::detail

#ifdef NDEBUG
#define ENGINE_ASSERT_BREAK() ((void)0)
#else
#define ENGINE_ASSERT_BREAK() __builtin_trap()
#endif

#define ENGINE_ASSERT(condition, ...)                                          \
    do {                                                                       \
        if (!(condition)) [[unlikely]] {                                       \
            ::engine::detail::AssertionFailed(#condition, __FILE__, __LINE__); \
            ENGINE_ASSERT_BREAK();                                             \
            return __VA_ARGS__;                                                \
        }                                                                      \
    } while (false)
