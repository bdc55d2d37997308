/*
 * Turns each service call into a numbered JSON line and stores it in memory or appends it to the
 * service's file, depending on whether a directory is set. Record stamps the line and picks the
 * store; Lines reads back from that same store, and Calls filters what Lines returns. The counter,
 * the directory and both stores sit in one state behind a mutex, and a static reset empties them.
 */
#include "sdk/records/service_records.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"

namespace sdk {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

struct State {
    std::mutex mutex;
    std::string directory;
    long seq = 0;
    std::map<std::string, std::vector<RecordJson>> memory;
    std::map<std::string, std::unique_ptr<std::FILE, FileCloser>> files;
};
// Built at its first use, so it is ready even for code that runs during static initialization.
State& S() {
    static State s;
    return s;
}
ENGINE_STATIC_RESET([] {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.directory.clear();
    s.seq = 0;
    s.memory.clear();
    s.files.clear();
});

std::string FileOf(const std::string& dir, const std::string& service) {
    return dir + "/" + service + ".jsonl";
}

}  // namespace

bool ServiceRecords::SetDirectory(const std::string& dir) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Open files are keyed by service name alone, so they have to be closed here or later lines
    // would still go to the old folder.
    s.files.clear();
    s.directory = dir;
    if (dir.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        engine::Log::Error("Service records: can't create the folder '{}': {}", dir, ec.message());
        // An empty directory selects the memory store, so recording goes on after the failure.
        s.directory.clear();
        return false;
    }
    return true;
}

const std::string& ServiceRecords::directory() { return S().directory; }

std::string ServiceRecords::Serialize(const RecordJson& line) {
    // An indent of -1 keeps the whole object on one line, which the line-by-line reading in Lines
    // depends on. The replace handler stops bad UTF-8 from throwing.
    return line.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

void ServiceRecords::Record(const std::string& service, const std::string& call, RecordJson args,
                            bool sent) {
    auto& s = S();
    RecordJson line;
    {
        std::lock_guard lock(s.mutex);
        // Counted up before use, so the first line gets 1.
        line["seq"] = ++s.seq;
    }
    line["frame"] = engine::Time::frameCount();
    engine::World* world = engine::World::Current();
    line["realtime"] = world ? world->time().realtimeSinceStartup : 0.0;
    line["call"] = call;
    // A call without arguments is stored with {}, so readers find an object there.
    line["args"] = args.is_null() ? RecordJson::object() : std::move(args);
    if (!sent) line["sent"] = false;

    std::lock_guard lock(s.mutex);
    if (s.directory.empty()) {
        s.memory[service].push_back(std::move(line));
        return;
    }
    auto& file = s.files[service];
    // A failed open leaves the entry null, so the next call for this service tries again. Mode
    // "ab" adds to the lines a file already has.
    if (!file) {
        file.reset(std::fopen(FileOf(s.directory, service).c_str(), "ab"));
        if (!file) {
            engine::Log::Error("Service records: can't write {}", FileOf(s.directory, service));
            return;
        }
    }
    std::string text = Serialize(line) + "\n";
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::fflush(file.get());
}

std::vector<RecordJson> ServiceRecords::Lines(const std::string& service) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.directory.empty()) {
        auto it = s.memory.find(service);
        return it == s.memory.end() ? std::vector<RecordJson>{} : it->second;
    }
    std::vector<RecordJson> out;
    std::ifstream in(FileOf(s.directory, service));
    std::string text;
    while (std::getline(in, text)) {
        auto j = RecordJson::parse(text, nullptr, false);
        // A line that doesn't parse is skipped, and a missing file gives an empty list.
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

std::vector<RecordJson> ServiceRecords::Calls(const std::string& service, const std::string& call) {
    std::vector<RecordJson> out;
    for (auto& line : Lines(service))
        if (line.value("call", "") == call) out.push_back(line);
    return out;
}

}  // namespace sdk
