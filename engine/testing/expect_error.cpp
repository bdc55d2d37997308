#include "engine/testing/expect_error.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "engine/core/log.h"

namespace engine::testing {

struct ExpectError::Slot {
    std::string text;
    int seen = 0;
    std::weak_ptr<ErrorWatch::State> watch;
};

struct ErrorWatch::State {
    std::vector<std::shared_ptr<ExpectError::Slot>> expectations;  // live ones, oldest first
    std::vector<std::pair<std::string, int>> unexpected;           // each text once, with its count
    std::vector<std::string> missing;
};

namespace {

// The log calls its sinks under its own lock, so this lock is only ever taken inside that one
// or alone; nothing here writes to the log while holding it.
struct Watches {
    std::mutex mutex;
    std::vector<std::shared_ptr<ErrorWatch::State>> stack;
};

Watches& TheWatches() {
    static Watches w;
    return w;
}

void OnLine(LogLevel level, const std::string& text) {
    if (level != LogLevel::Error) return;
    auto& w = TheWatches();
    std::lock_guard lock(w.mutex);
    if (w.stack.empty()) return;
    auto& state = *w.stack.back();
    // The innermost expectation that matches takes the line.
    for (auto it = state.expectations.rbegin(); it != state.expectations.rend(); ++it) {
        if (text.find((*it)->text) != std::string::npos) {
            ++(*it)->seen;
            return;
        }
    }
    for (auto& [t, n] : state.unexpected)
        if (t == text) {
            ++n;
            return;
        }
    state.unexpected.emplace_back(text, 1);
}

void InstallSinkOnce() {
    static std::once_flag once;
    std::call_once(once, [] { Log::AddSink(&OnLine); });
}

}  // namespace

ErrorWatch::ErrorWatch() : state_(std::make_shared<State>()) {
    InstallSinkOnce();
    auto& w = TheWatches();
    std::lock_guard lock(w.mutex);
    w.stack.push_back(state_);
}

ErrorWatch::~ErrorWatch() {
    auto& w = TheWatches();
    std::lock_guard lock(w.mutex);
    std::erase(w.stack, state_);
}

std::vector<std::string> ErrorWatch::Verdict() const {
    auto& w = TheWatches();
    std::lock_guard lock(w.mutex);
    std::vector<std::string> out;
    for (auto& [text, n] : state_->unexpected)
        out.push_back(n == 1 ? "unexpected error line: " + text
                             : "unexpected error line (" + std::to_string(n) + " times): " + text);
    out.insert(out.end(), state_->missing.begin(), state_->missing.end());
    return out;
}

ExpectError::ExpectError(std::string text) : slot_(std::make_shared<Slot>()) {
    slot_->text = std::move(text);
    auto& w = TheWatches();
    std::lock_guard lock(w.mutex);
    if (w.stack.empty()) return;  // nothing watches (a benchmark, say): nothing to declare
    slot_->watch = w.stack.back();
    w.stack.back()->expectations.push_back(slot_);
}

ExpectError::~ExpectError() {
    auto& w = TheWatches();
    std::lock_guard lock(w.mutex);
    auto state = slot_->watch.lock();
    if (!state) return;
    std::erase(state->expectations, slot_);
    if (slot_->seen == 0)
        state->missing.push_back("expected an error line containing \"" + slot_->text +
                                 "\"; none came");
}

int ExpectError::seen() const {
    auto& w = TheWatches();
    std::lock_guard lock(w.mutex);
    return slot_->seen;
}

}  // namespace engine::testing
