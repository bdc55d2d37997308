#include "services/testing/boot_fixture.h"

#include "engine/content/content.h"
#include "sdk/core/delivery.h"
#include "services/boot/game_type_registry.h"

namespace services::testing {
namespace {
engine::Event<int> s_miniGameStarted;
constexpr const char* kHost = "Managers.MiniGameSystemManager";
}  // namespace

BootFixture::BootFixture() {
    // The first function tells which scene names exist, the second builds one. "other" loads
    // successfully with nothing in it.
    world.world().SetSceneSource({[](const std::string& name) {
                                      return name == "boot" || name == "main" || name == "other";
                                  },
                                  [this](const std::string& name) {
                                      if (name == "boot")
                                          return engine::Content::LoadSceneFile("scenes/boot.json");
                                      if (name == "main") {
                                          // Counted before the hook runs, so buildMain already
                                          // sees this build included.
                                          ++mainBuilds;
                                          if (buildMain) buildMain();
                                      }
                                      return true;
                                  }});
}

BootFixture::~BootFixture() {
    s_miniGameStarted.Clear();
    // Only a type registered by this fixture is removed; a real host stays.
    if (ownsHost_) GameTypeRegistry::RemoveType(kHost);
}

void BootFixture::LoadBoot() {
    world.world().LoadScene("boot");
    world.StepFrame();
}

void BootFixture::StandInMiniGameHost() {
    // A program with the game linked in has the real one.
    if (GameTypeRegistry::HasType(kHost)) return;
    ownsHost_ = true;
    GameTypeRegistry::RegisterStaticEvent(
        kHost, "MiniGameStarted",
        GameTypeRegistry::StaticEvent{
            [](GameTypeRegistry::Handler handler) {
                // The registry's handlers take a list of arguments, so the int is wrapped as a
                // list of one.
                return s_miniGameStarted.Add([handler](int kind) { handler({kind}); });
            },
            [](engine::EventToken token) { return s_miniGameStarted.Remove(token); }});
}

void BootFixture::RaiseMiniGameStarted(int kind) {
    s_miniGameStarted.Raise(kind);
}

int BootFixture::StepUntilMainBuilt(int maxFrames) {
    int frames = 0;
    while (mainBuilds == 0 && frames < maxFrames) {
        world.StepFrame();
        sdk::JoinWorkers();
        ++frames;
    }
    // Gives 0 if "main" was already built. A result of maxFrames can also mean it was built on the
    // last frame, so check mainBuilds to tell.
    return frames;
}

}  // namespace services::testing
