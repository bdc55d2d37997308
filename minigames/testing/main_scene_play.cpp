/*
 * Drives the main scene through the same input path a player uses: gestures are written as script
 * text, and Play shifts their times to the current clock, parses them and feeds them in frame by
 * frame. StartAt must succeed before the other calls mean anything, because it fills the saved
 * data, builds the scene and so creates the level session the queries read. Time moves only when
 * Play, Tap or StepUntil step the test world, so the state read between calls stands still.
 */
#include "minigames/testing/main_scene_play.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "core/game/game_config.h"
#include "core/game/game_data_base.h"
#include "core/game/game_data_manager.h"
#include "core/levels/level_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/ui/ui_manager.h"
#include "engine/backend/input_replay.h"
#include "engine/content/content.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "minigames/testing/main_scene_template.h"

namespace minigames::testing {

using engine::Json;

namespace {

Json MainScene() {
    std::ifstream in(engine::Content::FilePath("scenes/main.json"));
    return Json::parse(in);
}

void Visit(Json& o, const std::function<void(Json&)>& fn) {
    fn(o);
    if (o.contains("children"))
        for (auto& c : o["children"]) Visit(c, fn);
}

}  // namespace

int PlayListPosition(const std::string& code) {
    std::set<std::string> recorded;
    // A copy is needed, as the parsed document is a temporary that is gone after this statement.
    Json root = MainScene()["objects"][0];
    Visit(root, [&](Json& o) {
        if (!o.contains("components")) return;
        for (auto& c : o["components"]) {
            if (c.value("type", "") != "GameManager") continue;
            // Gathered as a set, so several records with the same ID count once.
            for (auto& level : c["fields"]["LevelManagerLevelList"]["Levels"])
                recorded.insert(level.value("_levelID", ""));
        }
    });
    int position = 0;
    // The scene starts on the built-in order: the remote configuration has nothing to serve.
    for (const std::string& name : GameConfig::LocalLevelOrderArray()) {
        // Codes without a record take no position: with the order A, B, C and no record for B, C
        // is at 1.
        if (!recorded.count(name)) continue;
        if (name == code) return position;
        ++position;
    }
    return -1;
}

bool MainScenePlay::StartAt(const std::string& code, const std::function<void()>& saved) {
    // Comes before anything is saved, so that the callback and the level key below both write to
    // the in-memory store.
    engine::PlayerPrefs::UseInMemory();
    if (saved) saved();
    const int position = PlayListPosition(code);
    EXPECT_GE(position, 0) << code << " has no place in the play list";
    if (position < 0) return false;
    // Set after the callback has run, so this level wins over one the callback may have stored,
    // and before the scene is built, which starts from it.
    engine::PlayerPrefs::SetInt(GameDataBase::LEVELKEY, position);
    // No kinds are given, so every level record stays and the position counted above still fits
    // the scene.
    const std::string path = MainSceneTemplate({});
    if (path.empty() || !engine::Content::Instantiate(engine::TemplateRef{path})) return false;
    return LevelId() == ParseLevelIDs(code).value_or(LevelIDs::Aa);
}

void MainScenePlay::Play(const std::string& script) {
    // Times in the script count from the next frame.
    const double now = engine::Time::unscaledTime();
    std::string shifted, line;
    std::istringstream in(script);
    double last = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string at, rest;
        double t = 0;
        // Lines that do not begin with "at" and a number, blank ones among them, are skipped
        // without a failure.
        if (!(words >> at >> t) || at != "at") continue;
        // The rest keeps its leading space, so it can be joined straight onto the new time.
        std::getline(words, rest);
        last = std::max(last, t);
        shifted += "at " + std::to_string(now + t) + rest + "\n";
    }
    std::string error;
    auto events = engine::ParseInputScript(shifted, error);
    ASSERT_TRUE(events) << error;
    engine::InputReplay replay(std::move(*events));
    // Two frames past the last event leave room for it to be injected and then handled by the
    // game.
    const double end = now + last + 2 * tw_.dt();
    // The small margin absorbs rounding in the summed frame times.
    while (engine::Time::unscaledTime() < end + 1e-9) {
        // Events are injected up to the time the coming frame will have, before that frame runs,
        // so it sees them as its own input.
        replay.Inject(tw_.world(), engine::Time::unscaledTime() + tw_.dt());
        tw_.StepFrame();
    }
}

void MainScenePlay::Tap(const std::string& target) {
    ASSERT_NE(engine::FindByNameOrPath(tw_.world(), target), nullptr) << target;
    Play("at 0 tap " + target + "\n");
    // Gives the game two more frames to react before the caller looks at the result.
    tw_.StepFrames(2);
}

void MainScenePlay::Swipe(const engine::Vector2& from, const engine::Vector2& to, int steps,
                          double hold) {
    Hold(from, to, hold, steps);
}

void MainScenePlay::Hold(const engine::Vector2& at, const engine::Vector2& to, double hold,
                         int steps) {
    const double dt = tw_.dt();
    std::string script = "at 0 down " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
    for (int i = 1; i <= steps; ++i) {
        const engine::Vector2 p =
            at + (to - at) * (static_cast<float>(i) / static_cast<float>(steps));
        script += "at " + std::to_string(i * dt) + " drag " + std::to_string(p.x) + " " +
                  std::to_string(p.y) + "\n";
    }
    // The lift comes one frame after the last move plus the hold: 10 steps and no hold put it at
    // frame 11.
    script += "at " + std::to_string((steps + 1) * dt + hold) + " up " + std::to_string(to.x) +
              " " + std::to_string(to.y) + "\n";
    Play(script);
}

// Relative handles may swallow the movement that first crosses the drag threshold. The two opening
// moves of 12 pixels cancel out, so the finger ends at exactly `at` plus `pixels`. `pixels` must
// not be zero, because its direction is needed.
void MainScenePlay::DragBy(const engine::Vector2& at, const engine::Vector2& pixels) {
    const double dt = tw_.dt();
    std::string script = "at 0 down " + std::to_string(at.x) + " " + std::to_string(at.y) + "\n";
    engine::Vector2 p = at;
    double t = 0;
    auto move = [&](const engine::Vector2& d) {
        p += d;
        t += dt;
        script += "at " + std::to_string(t) + " drag " + std::to_string(p.x) + " " +
                  std::to_string(p.y) + "\n";
    };
    // Out and back past the drag threshold first, so that every later move counts in full.
    const engine::Vector2 dir = glm::normalize(pixels);
    move(dir * 12.f);
    move(-dir * 12.f);
    // Adding one after cutting off the fraction keeps each move within 15 pixels: 40 pixels give 3
    // moves of about 13.3, and 30 give 3 of 10.
    const int steps = std::max(1, static_cast<int>(glm::length(pixels) / 15.f) + 1);
    for (int i = 0; i < steps; ++i) move(pixels / static_cast<float>(steps));
    script += "at " + std::to_string(t + dt) + " up " + std::to_string(p.x) + " " +
              std::to_string(p.y) + "\n";
    Play(script);
}

bool MainScenePlay::StepUntil(const std::function<bool()>& done, double maxSeconds) {
    for (double t = 0; t < maxSeconds; t += tw_.dt()) {
        if (done()) return true;
        tw_.StepFrame();
    }
    // Looks once more, so a condition met by the very last frame still counts; with a limit of 0
    // this is the only look.
    return done();
}

bool MainScenePlay::PopupOpen(PopupTypes type) const {
    return Managers::UIManager::ActivePopupType() == type;
}

GameMechBehaviours::MiniGames::MiniGameManager* MainScenePlay::Game() const {
    return Managers::MiniGameSystemManager::CurrentMiniGameManager();
}

LevelIDs MainScenePlay::LevelId() const {
    auto* s = Managers::LevelManager::Session();
    return s ? s->CurrentLevelID() : LevelIDs::Aa;
}

int MainScenePlay::LevelIndex() const {
    auto* s = Managers::LevelManager::Session();
    return s ? s->CurrentLevelIndex() : -1;
}

int MainScenePlay::SavedLevel() const {
    return Managers::GameDataManager::CurrentLevel();
}

}  // namespace minigames::testing
