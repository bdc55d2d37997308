#pragma once
// The shipped main scene for a minigame's scripted-tap tests, as a template to instantiate under
// a TestWorld: the scene's game tree with the second-chance popups put in when the scene does not
// carry them yet, and its level records narrowed to the kinds a test plays, so that the play
// order is that kind's own records in the configured order whatever other kinds the scene holds.
#include <string>
#include <vector>

namespace minigames::testing {

// Registers the template and returns its path; empty (with a test failure) when the scene lacks
// what it needs. `kinds` empty keeps every record.
std::string MainSceneTemplate(const std::vector<std::string>& kinds);

}  // namespace minigames::testing
