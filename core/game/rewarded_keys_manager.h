#pragma once
// Keys and the chest room. For now it carries the events saved progress books from and resets
// the per-level key count when a level completes; the bubble, the slots and the chest room come
// with the meta game.
#include <any>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Managers {

class RewardedKeysManager : public engine::Script {
    ENGINE_COMPONENT(RewardedKeysManager)
public:
    static constexpr const char* kThisLevelCollectedKeyCountKey = "THISLEVELCOLLECTEDKEYCOUNT";

    static engine::Event<> BubblePopped;
    static engine::Event<> RewardedGameOpening;
    static engine::Event<> RewardedGameOpened;
    static engine::Event<> RewardedGameClosed;

    static RewardedKeysManager* Instance();

    virtual void Initialize();
    void OnLevelSessionCompleted(const std::any& obj);
};

}  // namespace Managers
