#include "services/boot/crash_report_manager.h"

#include "services/boot/bramblecast_logger.h"
#include "sdk/firebase/firebase.h"

bool CrashReportManager::IsCrashReportCollectionEnabled() const {
    return sdk::Crashlytics::IsCrashlyticsCollectionEnabled();
}
void CrashReportManager::SetCrashReportCollectionEnabled(bool enabled) {
    sdk::Crashlytics::SetCrashlyticsCollectionEnabled(enabled);
}
void CrashReportManager::Log(const std::string& message) {
    BC_LOG("CrashReportManager", message);
    sdk::Crashlytics::Log(message);
}
void CrashReportManager::LogException(const std::string& exception) {
    BC_LOG("CrashReportManager", exception);
    sdk::Crashlytics::LogException(exception);
}
void CrashReportManager::SetCustomKey(const std::string& key, const std::string& value) {
    sdk::Crashlytics::SetCustomKey(key, value);
}
void CrashReportManager::SetUserId(const std::string& identifier) {
    sdk::Crashlytics::SetUserId(identifier);
}
