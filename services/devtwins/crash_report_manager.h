#pragma once
// The crash-report twin: it keeps its own collection switch (on from the start) and sends
// nothing anywhere.
#include "services/boot/i_crash_report_manager.h"

namespace Development {

class CrashReportManager final : public ICrashReportManager {
public:
    bool IsCrashReportCollectionEnabled() const override { return isCrashReportCollectionEnabled; }
    void SetCrashReportCollectionEnabled(bool enabled) override {
        isCrashReportCollectionEnabled = enabled;
    }
    void Initialize() override {}
    void Log(const std::string&) override {}
    void LogException(const std::string&) override {}
    void SetCustomKey(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}

private:
    bool isCrashReportCollectionEnabled = true;
};

}  // namespace Development
