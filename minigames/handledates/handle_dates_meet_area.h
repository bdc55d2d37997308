#pragma once
// A place for one date: a trigger zone with a sign above it and a partner waiting. The playboy's
// contact starts the date (Activate): the sign shrinks away and the shared dialogue panel opens
// with this area's exchanges; the area listens to the panel until the date is won (Deactivate
// raises OnSuccess). A lost date ends the level with the area still waiting.
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "minigames/handledates/chat_speech.h"

namespace engine {
class Transform;
}

namespace GameMechBehaviours::MiniGames {

class HandleDatesChatInteractionController;
class HandleDatesPartnerBehaviour;

class HandleDatesMeetArea : public engine::Script {
    ENGINE_COMPONENT(HandleDatesMeetArea)
public:
    static constexpr float kSignShrinkSeconds = 0.2f;

    engine::Event<> OnSuccess;
    engine::Ref<engine::GameObject> Sign;
    engine::Ref<engine::Transform> SlapViewFocusCenter;
    bool IsEnable = false;
    bool Waiting = false;
    std::vector<ChatSpeech> ChatSpeeches;
    engine::Ref<HandleDatesPartnerBehaviour> PartnerBehaviour;
    engine::Ref<HandleDatesChatInteractionController> _chatInteractionController;

    void Initialize(HandleDatesChatInteractionController* chatInteractionController);
    void Activate(bool isHavingSpecialItem);
    void Deactivate();

    void Reflect(engine::Fields& f) override;

private:
    void SubscribeChat(bool on);
    bool _chatSubscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames
