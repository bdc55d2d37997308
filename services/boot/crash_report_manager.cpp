/*
 * Forwards crash-report calls to sdk::CrashReports, handing messages and exceptions to BC_LOG
 * first. It keeps no state, so the collection flag is whatever the SDK reports.
 */
#include "services/boot/crash_report_manager.h"

#include "services/boot/bramblecast_logger.h"
#include "sdk/firebase/firebase.h"

bool CrashReportManager::IsCrashReportCollectionEnabled() const {
    return sdk::CrashReports::collectionOn();
}
void CrashReportManager::SetCrashReportCollectionEnabled(bool enabled) {
    sdk::CrashReports::SetCollection(enabled);
}
// BC_LOG runs whatever the collection flag says, so a message still reaches it while collection is
// off.
void CrashReportManager::Log(const std::string& message) {
    BC_LOG("CrashReportManager", message);
    sdk::CrashReports::Log(message);
}
void CrashReportManager::LogException(const std::string& exception) {
    BC_LOG("CrashReportManager", exception);
    sdk::CrashReports::Exception(exception);
}
void CrashReportManager::SetCustomKey(const std::string& key, const std::string& value) {
    sdk::CrashReports::Key(key, value);
}
void CrashReportManager::SetUserId(const std::string& identifier) {
    sdk::CrashReports::User(identifier);
}
