/*
 * Hands each section of a settings document to the reader registered under its name and collects
 * the problems found on the way. LoadFile turns the file's text into JSON and passes it to Load,
 * which walks the sections. A reader has to be registered before the load, or its section is
 * reported as unknown.
 */
#include "sdk/core/service_settings.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/log.h"

namespace sdk {
namespace {

// Sections describe code, not state: they are registered once and kept across resets.
std::map<std::string, std::function<void(engine::Fields&)>>& Sections() {
    // Built on first use, because sections register during static initialization, whose order
    // across source files is not fixed.
    static std::map<std::string, std::function<void(engine::Fields&)>> sections;
    return sections;
}

}  // namespace

bool ServiceSettings::RegisterSection(const std::string& name,
                                      std::function<void(engine::Fields&)> read) {
    // A second registration under the same name replaces the first.
    Sections()[name] = std::move(read);
    return true;
}

std::vector<std::string> ServiceSettings::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::string problem = path + ": can't read the service settings";
        engine::Log::Error("{}", problem);
        return {problem};
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off: malformed text comes back as a discarded value.
    auto document = engine::Json::parse(text.str(), nullptr, false);
    if (document.is_discarded()) {
        std::string problem = path + ": not valid JSON";
        engine::Log::Error("{}", problem);
        return {problem};
    }
    return Load(document, path);
}

std::vector<std::string> ServiceSettings::Load(const engine::Json& document,
                                               const std::string& display) {
    std::vector<std::string> problems;
    auto report = [&](std::string problem) {
        engine::Log::Error("{}", problem);
        problems.push_back(std::move(problem));
    };
    if (!document.is_object()) {
        report(display + ": expected an object with a section per service");
        return problems;
    }
    for (auto& [name, section] : document.items()) {
        auto it = Sections().find(name);
        if (it == Sections().end()) {
            report(display + ": " + name + ": unknown section");
            continue;
        }
        if (!section.is_object()) {
            report(display + ": " + name + ": expected an object");
            continue;
        }
        // Fields takes a mutable pointer, while the document is const.
        engine::Json copy = section;
        engine::Fields f(engine::Fields::Mode::Read, &copy, nullptr);
        it->second(f);
        for (auto& e : f.errors()) report(display + ": " + name + "." + e);
        // Asked after the reader has run, since its visits decide which keys are left over.
        for (auto& key : f.UnvisitedKeys()) report(display + ": " + name + "." + key + ": unknown key");
    }
    return problems;
}

}  // namespace sdk
