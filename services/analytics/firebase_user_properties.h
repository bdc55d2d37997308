#pragma once
// The services' "BC_" user properties. Every change is sent at once as a user property through
// the analytics facade (so to Firebase only); the ad counters, the undisclosed-revenue counts and
// the estimated revenue parts are stored at every change and read back when the class is first
// used. Revenue texts are "{0:F6}"; a stored revenue part is the general text of the double.
#include <string>

#include "engine/core/event.h"

class FirebaseUserProperties {
public:
    static void SetBC_Tracker(const std::string& value);
    static void SetBC_TrackerName(const std::string& value);
    static void SetBC_UID(const std::string& value);
    static void SetBC_ConfigApplied(const std::string& value);
    static void SetBC_ConfigInCache(const std::string& value);
    static void SetBC_VXI(int value);
    static void SetBC_ConversionValue(int value);

    static void SetBC_count_INT(int value);
    static void SetBC_count_RV(int value);
    static void SetBC_count_Banner(int value);
    // Any sign.
    static void Increase_BC_count_INT(int amount);
    static void Increase_BC_count_RV(int amount);
    static void Increase_BC_count_Banner(int amount);

    static void SetBC_estLTV_INT(double value);
    static void SetBC_estLTV_RV(double value);
    static void SetBC_estLTV_Banner(double value);
    // A negative or non-finite amount changes nothing.
    static void Increase_BC_estLTV_INT(double amount);
    static void Increase_BC_estLTV_RV(double amount);
    static void Increase_BC_estLTV_Banner(double amount);

    static void SetBC_undisclosed_INT(int value);
    static void SetBC_undisclosed_RV(int value);
    static void SetBC_undisclosed_Banner(int value);
    // Any sign.
    static void Increase_BC_undisclosed_INT(int amount);
    static void Increase_BC_undisclosed_RV(int amount);
    static void Increase_BC_undisclosed_Banner(int amount);

    // The texts sent.
    static std::string BC_Tracker();
    static std::string BC_TrackerName();
    static std::string BC_ConfigApplied();
    static std::string BC_ConfigInCache();
    static std::string BC_UID();
    static std::string BC_count_INT();
    static std::string BC_count_RV();
    static std::string BC_count_Banner();
    static std::string BC_VXI();
    static std::string BC_ConversionValue();
    static std::string BC_estLTV_ALL();
    static std::string BC_estLTV_INT();
    static std::string BC_estLTV_RV();
    static std::string BC_estLTV_Banner();
    static std::string BC_undisclosed_ALL();
    static std::string BC_undisclosed_INT();
    static std::string BC_undisclosed_RV();
    static std::string BC_undisclosed_Banner();
    // The sum of the three revenue parts.
    static double BC_estLTV_ALL_DOUBLE();

    // Sends every text property again, in the order of the getters above.
    static void ForceSetAllAgain();

    // Raised with the new total after every change of a revenue part.
    static engine::Event<double>& UserLTVChanged();
};
