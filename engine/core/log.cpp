/*
 * Passes each line to stderr and then to the registered sinks while holding one process-wide
 * mutex, which also guards the settings and the sink map. LogCapture is such a sink: it registers
 * when built, keeps lines in state shared with its callback and unregisters when destroyed.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    // Ids only rise and the map is sorted by them, so sinks are called in the order they were
    // added.
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    LogLevel minimum = LogLevel::Debug;
    bool console = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // Held while the sinks run, and std::mutex can't be locked twice by one thread, so a sink must
    // not call back into Log.
    std::lock_guard lock(s.mutex);
    if (level < s.minimum) return;
    // The copy ends in a null for fprintf, which a string_view doesn't promise.
    std::string line(message);
    if (s.console) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
    for (auto& [id, sink] : s.sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::SetMinimumLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.minimum = level;
}

void Log::SetConsole(bool on) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = on;
}

struct LogCapture::State {
    // Separate from the log's mutex, because readers of a capture don't take that one.
    std::mutex mutex;
    std::vector<Line> lines;
};

LogCapture::LogCapture() : state_(std::make_shared<State>()) {
    auto state = state_;
    sink_ = Log::AddSink([state](LogLevel level, const std::string& text) {
        std::lock_guard lock(state->mutex);
        state->lines.push_back({level, text});
    });
}

// Waits for a line in delivery to finish, since removal needs the same lock as Write.
LogCapture::~LogCapture() { Log::RemoveSink(sink_); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    int n = 0;
    for (auto& l : state_->lines)
        if (l.text.find(text) != std::string::npos) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace engine
