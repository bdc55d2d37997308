/*
 * Reads back what a run left in the data folder: Records parses a service's file one JSON value
 * per line, Calls filters that list, and Prefs launches the app once more to print the stored
 * values, so it belongs after the run has ended.
 */
#include "app/testing/run_data.h"

#include <fstream>

#include "app/testing/run_app.h"

namespace app::testing {

std::vector<nlohmann::ordered_json> RunDataTest::Records(const std::string& service) const {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(dir_ / "data" / "service-records" / (service + ".jsonl"));
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

std::vector<nlohmann::ordered_json> RunDataTest::Calls(const std::string& service,
                                                       const std::string& call) const {
    std::vector<nlohmann::ordered_json> out;
    for (auto& r : Records(service))
        if (r["call"] == call) out.push_back(r);
    return out;
}

std::map<std::string, std::string> RunDataTest::Prefs() const {
    AppLaunch launch;
    launch.args = {"--print-prefs", "--data-dir", data()};
    const AppRun run = RunApp(launch);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::map<std::string, std::string> out;
    size_t from = 0;
    while (from < run.output.size()) {
        size_t end = run.output.find('\n', from);
        // The last line may lack its newline; `from` then passes the end and the loop stops.
        if (end == std::string::npos) end = run.output.size();
        const std::string line = run.output.substr(from, end - from);
        // Split at the first '=', so `a=b=c` gives key `a` and value `b=c`; a line without one is
        // skipped.
        const size_t eq = line.find('=');
        if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 1);
        from = end + 1;
    }
    return out;
}

}  // namespace app::testing
