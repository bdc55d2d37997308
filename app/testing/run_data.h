#pragma once
// A test fixture for runs of the app: a scratch folder whose "data" folder a run is given as its
// `--data-dir`, and readers of what the run left there, the outside-service stand-ins' records
// and the stored preferences.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/testing/scratch_dir.h"

namespace app::testing {

class RunDataTest : public ScratchDirTest {
protected:
    std::string data() const { return (dir_ / "data").string(); }
    // The records `service` wrote, in order, each with its keys in the order written; none when
    // it wrote none.
    std::vector<nlohmann::ordered_json> Records(const std::string& service) const;
    // Those of one call.
    std::vector<nlohmann::ordered_json> Calls(const std::string& service,
                                              const std::string& call) const;
    // The stored preferences, key to value, as `--print-prefs` gives them; a print that fails is
    // a test failure.
    std::map<std::string, std::string> Prefs() const;
};

}  // namespace app::testing
