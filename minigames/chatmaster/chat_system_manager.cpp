/*
 * Runs the conversation from the opening message to the ending. An answer enters through
 * GetMessage, which shows it, scores it and moves the private copy to the next node before the
 * delayed reply is scheduled; the reply then reads its text and button labels from that node. The
 * third answer closes the chat and leads either to a failure or to the gallery, where
 * SendPictureFromGallery decides the result. The number of answers given also tells which old
 * bubbles to clear, so it has to be raised between showing the answer and scheduling the reply.
 */
#include "minigames/chatmaster/chat_system_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "minigames/chatmaster/chat_master_minigame_manager.h"

namespace MiniGames::ChatMaster {

ENGINE_REGISTER_COMPONENT(ChatSystemManager);

void ChatScore::Check(bool message) {
    if (message) {
        // Tested before counting, so the event comes with the fourth truth, when three are already
        // counted. The general score rises with a truth and falls with a lie: two truths and a lie
        // add 1.
        if (Truth >= 3) OnChatOver.Raise(true);
        Truth += 1;
        GeneralScore += 1;
    } else {
        if (Lie >= 4) OnChatOver.Raise(false);
        Lie += 1;
        GeneralScore -= 1;
    }
}

void ChatSystemManager::Reflect(engine::Fields& f) {
    f.Field("_truthPicture", _truthPicture);
    f.Field("_liePicture", _liePicture);
    f.Field("_statue", _statue);
    f.Field("_messageGroup", _messageGroup);
    f.Field("_slideAmount", _slideAmount);
    f.Field("ChatScreenController", ChatScreenController);
    f.Field("ConversationData", ConversationData);
}

void ChatSystemManager::RegisterOperations(engine::Operations<ChatSystemManager>& ops) {
    ops.Add("GetMessage", &ChatSystemManager::GetMessage);
    ops.Add("SendPictureFromGallery", &ChatSystemManager::SendPictureFromGallery);
    ops.Add("FinishChat", &ChatSystemManager::FinishChat);
}

void ChatSystemManager::Start() {
    // A private copy: the conversation advances through it and the asset stays as authored.
    if (auto* data = ConversationData.get()) _currentConversation.Group = data->Group;
    // Needs the copy made above, as the text comes from the current node.
    if (auto* screen = ChatScreenController.get()) screen->GetMessageFromGirl(current().Message);
    LabelButtons();
    _chatScore.OnChatOver.Add(this, &ChatSystemManager::FinishChat);
}

void ChatSystemManager::LabelButtons() {
    auto* screen = ChatScreenController.get();
    const TextContext& node = current();
    if (screen)
        screen->SetButtons(node.Lie ? node.Lie->Response : "",
                           node.Truth ? node.Truth->Response : "");
}

void ChatSystemManager::Scroll(float amount) {
    auto* group = _messageGroup.get();
    if (!group) return;
    // The target is counted from where the group is at the moment of the call.
    engine::Tween::MoveLocalZ(group, group->transform()->localPosition().z + amount,
                              kScrollSeconds);
}

void ChatSystemManager::GetMessage(bool message) {
    const TextContext& node = current();
    // A node that lacks either answer accepts neither, so an incomplete node stops the
    // conversation without changing score or screen.
    if (_gameFinished || !node.Truth || !node.Lie) return;
    const Responses& chosen = message ? static_cast<const Responses&>(*node.Truth) : *node.Lie;
    auto* screen = ChatScreenController.get();
    if (screen) screen->SendMessageToGirl(chosen.Response);
    // Holds the next node by itself, because the current node, which owns the chosen answer, is
    // overwritten below. After that, node and chosen must not be used.
    const std::shared_ptr<const TextContext> next = chosen.NextContext;
    // The first two answers fit without scrolling. At the third the count is still 2, so player
    // bubble 0 is cleared.
    if (_answersGiven > 1) {
        Scroll(_slideAmount);
        if (screen) screen->DeleteText(false, _answersGiven - 2);
    }
    _answersGiven += 1;
    _chatScore.Check(message);
    // An answer that leads nowhere gives an empty node, with no message and no answers, so the
    // conversation can't go on from it.
    _nextContext = next ? *next : TextContext{};
    _currentConversation.Group.Data = _nextContext;
    GetMessageFromGirlDelayed();
}

void ChatSystemManager::GetMessageFromGirlDelayed() {
    auto* screen = ChatScreenController.get();
    if (screen)
        if (auto* indicator = screen->AwaitingIndicator.get()) {
            indicator->gameObject()->SetActive(true);
            indicator->SetTrigger("Reset");
        }
    engine::Tween::DelayedCall(gameObject(), kTypingStartDelay, [this] {
        if (auto* s = ChatScreenController.get())
            if (auto* indicator = s->AwaitingIndicator.get()) indicator->SetTrigger("Start");
        if (auto* status = _statue.get()) status->set_text(kTypingStatus);
    });
    // Tied to this object, so it doesn't run once the object is destroyed. It reads the current
    // node when it runs, which works because the buttons stay off until after the reply.
    engine::Tween::DelayedCall(gameObject(), kReplyDelay, [this] {
        auto* s = ChatScreenController.get();
        if (s)
            if (auto* indicator = s->AwaitingIndicator.get()) indicator->SetTrigger("End");
        if (auto* status = _statue.get()) status->set_text(kChattingStatus);
        // The count already includes the answer: the second reply clears girl bubble 0, the third
        // clears girl bubble 1.
        if (_answersGiven > 1) {
            Scroll(_slideAmount);
            if (s) s->DeleteText(true, _answersGiven - 2);
        }
        if (s) s->GetMessageFromGirl(current().Message);
        LabelButtons();
    });
    // Comes after the reply is scheduled, so her reply to the third answer still appears although
    // the chat is finished.
    if (_answersGiven != kAnswers) return;
    if (screen) screen->DisposeButtons();
    _gameFinished = true;
    // This is the node the third answer led to, as the conversation has already moved on.
    if (current().LastMessage) {
        if (auto* m = ChatMasterMinigameManager::Instance())
            m->Finish(false, kLastMessageFailDelay);
    } else if (screen) {
        screen->PictureGallery.EnableImages();
    }
}

void ChatSystemManager::SendPictureFromGallery(bool truth) {
    // The first picture chosen is the one sent: a second tap must not send the other as well.
    if (_pictureSent) return;
    _pictureSent = true;
    auto* screen = ChatScreenController.get();
    if (screen) screen->PictureGallery.DisableImages();
    if (auto* picture = (truth ? _truthPicture : _liePicture).get()) picture->SetActive(true);
    Managers::VibrationManager::Vibrate(HapticKind::SoftImpact);
    Scroll(2 * _slideAmount);
    if (screen) {
        // After three answers this clears player bubble 1 and girl bubble 2; the delayed call
        // below clears the remaining player bubble 2 and girl bubble 3, just before her special
        // reply.
        screen->DeleteText(false, _answersGiven - 2);
        screen->DeleteText(true, _answersGiven - 1);
    }
    engine::Tween::DelayedCall(gameObject(), kPictureReplyDelay, [this, truth] {
        if (auto* s = ChatScreenController.get()) {
            s->DeleteText(false, _answersGiven - 1);
            s->DeleteText(true, _answersGiven);
        }
        Scroll(2 * _slideAmount);
        if (auto* s = ChatScreenController.get()) s->GetSpecialMessageFromGirl(truth);
    });
    // Negated because the fake picture wins and the true one loses. The ending comes 3 s after the
    // choice, which leaves her reply at 1.5 s time to be read.
    if (auto* m = ChatMasterMinigameManager::Instance()) m->Finish(!truth, kPictureFinishDelay);
}

void ChatSystemManager::FinishChat(bool) {}

}  // namespace MiniGames::ChatMaster
