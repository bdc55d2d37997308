/*
 * Lets callers switch collection, log messages and exceptions, and attach keys or a user id
 * without knowing the implementation. Exceptions arrive as text, and owners may delete through
 * this base.
 */
#pragma once
// Crash reports, in the slot order the services use.
#include <string>

class ICrashReportManager {
public:
    virtual ~ICrashReportManager() = default;
    virtual bool IsCrashReportCollectionEnabled() const = 0;
    virtual void SetCrashReportCollectionEnabled(bool enabled) = 0;
    virtual void Initialize() = 0;
    virtual void Log(const std::string& message) = 0;
    virtual void LogException(const std::string& exception) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void SetUserId(const std::string& identifier) = 0;
};
