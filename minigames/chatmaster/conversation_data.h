#pragma once
// The authored conversation of ChatMaster: a tree of the girl's messages, where each message
// offers a true and a false answer and each answer leads to the next message. The tree is read
// only; a conversation in play walks a copy of its current node.
//
// Authored as nested objects:
//   { "Message": "...", "LastMessage": false,
//     "Truth": { "Response": "...", "NextContext": { ... } }, "Lie": { ... } }
#include <memory>
#include <string>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace MiniGames::ChatMaster {

struct TextContext;

struct Responses {
    std::string Response;
    // Absent: the answer ends the tree.
    std::shared_ptr<const TextContext> NextContext;
};
struct Truth : Responses {};
struct Lie : Responses {};

struct TextContext {
    std::string Message;
    // Reached after the third answer, this node ends the conversation as a failure.
    bool LastMessage = false;
    // Absent when the node offers no such answer.
    std::shared_ptr<const MiniGames::ChatMaster::Truth> Truth;
    std::shared_ptr<const MiniGames::ChatMaster::Lie> Lie;
};

struct ConversationGroup {
    TextContext Data;
};

// The data asset: an object of the minigame's tree carries it.
class ConversationData : public engine::Behaviour {
    ENGINE_COMPONENT(ConversationData)
public:
    ConversationGroup Group;

    void Reflect(engine::Fields& f) override;
};

}  // namespace MiniGames::ChatMaster
