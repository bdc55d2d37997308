#pragma once
// What the outside services were asked to do: one JSON line per call, in a file per service
// under the records folder ("firebase.jsonl", "gameanalytics.jsonl"...), written through at once
// so a killed run leaves whole lines. A line holds
//   {"seq": 12, "frame": 340, "realtime": 5.67, "call": "Event", "args": {...}}
// and "sent": false when the service dropped the call (its collection switched off). seq counts
// every service's lines together, so the files can be merged in call order.
//
// Text that is not valid UTF-8 is written with replacement characters; a value marked
// Redacted() is written as "<redacted>". Without a folder (tests) the lines are kept in memory.
// Records are made on the main thread, where the frame and the clock are read; a stand-in that
// answers on a worker thread records its answer before handing it over.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sdk {

using RecordJson = nlohmann::ordered_json;

class ServiceRecords {
public:
    static constexpr const char* kRedacted = "<redacted>";

    // Lines go to files in `dir` (created when missing); empty: kept in memory.
    static bool SetDirectory(const std::string& dir);
    static const std::string& directory();

    static void Record(const std::string& service, const std::string& call, RecordJson args,
                       bool sent = true);
    // The value a secret stands for in a record.
    static RecordJson Redacted() { return kRedacted; }

    // The lines of one service, as written (memory or file).
    static std::vector<RecordJson> Lines(const std::string& service);
    // Only the lines of that call.
    static std::vector<RecordJson> Calls(const std::string& service, const std::string& call);
    // The text of one line as it is written.
    static std::string Serialize(const RecordJson& line);
};

}  // namespace sdk
