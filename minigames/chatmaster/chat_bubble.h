#pragma once
// One message bubble of the chat, a 3D text on its background. It starts hidden (scale zero)
// and pops to its authored size when it gets a text; an empty text hides it shortly after.
#include <string>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/render/text_mesh.h"

namespace MiniGames::ChatMaster {

class ChatBubble : public engine::Script {
    ENGINE_COMPONENT(ChatBubble)
public:
    static constexpr float kPopSeconds = 0.25f;
    static constexpr float kHideDelay = 0.5f;

    void SetText(const std::string& text);
    void Pop();

    engine::TextMesh* message() const { return _message.get(); }
    const std::string& text() const;

    void Start() override;

private:
    // What Start does, once: a bubble given a text before its first frame needs it too.
    void Init();

    engine::Ref<engine::TextMesh> _message;
    engine::Vector3 _scale{1, 1, 1};
    bool _initialized = false;
};

}  // namespace MiniGames::ChatMaster
