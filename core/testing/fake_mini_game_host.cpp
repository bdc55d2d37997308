/*
 * Raises the host's static events on request, so level-flow tests can play a level without a real
 * minigame. StartMiniGame records the request and the type, and the later calls announce their
 * events for that type.
 */
#include "core/testing/fake_mini_game_host.h"

namespace core::testing {

using Host = Managers::MiniGameSystemManager;

void FakeMiniGameHost::StartMiniGame(MiniGameTypes type, int miniGameLevel, bool restarted) {
    starts.push_back({type, miniGameLevel, restarted});
    current = type;
    Host::MiniGameStarted.Raise(type);
    // With a front micro-game the play clock stays unstarted until FinishFrontMicroGame, so time
    // spent in it does not count as play.
    if (frontMicroGame) {
        Host::FrontMicroGameStarted.Raise(type);
        return;
    }
    StartPlayClock();
    Host::FrontMicroGameFinished.Raise(type);
}

void FakeMiniGameHost::FinishFrontMicroGame() {
    StartPlayClock();
    Host::FrontMicroGameFinished.Raise(current);
}

void FakeMiniGameHost::StartEndMicroGame() {
    Host::EndMicroGameStarted.Raise(current);
}

void FakeMiniGameHost::FinishEndMicroGame() {
    Host::EndMicroGameFinished.Raise(current);
}

// Sends the end micro-game notice before the result, even if StartEndMicroGame was never called.
// The result's second flag is always false here.
void FakeMiniGameHost::Finish(bool isSuccessful) {
    TakePlayTime();
    Host::EndMicroGameFinished.Raise(current);
    Host::MiniGameFinished.Raise(current, Managers::MiniGameResult{isSuccessful, false});
}

void FakeMiniGameHost::Score(int amount, const FeedbackList& feedback) {
    Host::MiniGameScored.Raise(amount, feedback);
}

void FakeMiniGameHost::SecondaryScore(int amount, const FeedbackList& feedback) {
    Host::MiniGameSecondaryScored.Raise(amount, feedback);
}

void FakeMiniGameHost::RequestRestart() {
    Host::MiniGameRestartedWithoutOwnRestartOption.Raise();
}

void FakeMiniGameHost::RequestOwnRestart() {
    Host::MiniGameRestartedWithHasOwnRestartOption.Raise();
}

}  // namespace core::testing
