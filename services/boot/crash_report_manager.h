/*
 * Adapts the crash-report interface to the SDK without state of its own, so callers can work
 * through ICrashReportManager alone.
 */
#pragma once
// Passes crash-report calls to CrashReports unchanged. The services only create it.
#include "services/boot/i_crash_report_manager.h"

class CrashReportManager final : public ICrashReportManager {
public:
    bool IsCrashReportCollectionEnabled() const override;
    void SetCrashReportCollectionEnabled(bool enabled) override;
    // Empty because there is nothing to set up: the other methods do not depend on it.
    void Initialize() override {}
    void Log(const std::string& message) override;
    void LogException(const std::string& exception) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;
    void SetUserId(const std::string& identifier) override;
};
