#pragma once
// A stand-in for the game's level session, read by the services by name. Install() registers it
// once per test program (unless the game itself is linked in and registered the real one); each
// test sets the fields it needs, and the statics reset clears them (no session).
#include <string>

namespace services::testing {

struct FakeLevelSession {
    static inline bool present = false;
    static inline int index = 0;
    static inline std::string tag;

    static void Install();
    static void Start(int levelIndex, std::string levelTag) {
        present = true;
        index = levelIndex;
        tag = std::move(levelTag);
    }
};

}  // namespace services::testing
