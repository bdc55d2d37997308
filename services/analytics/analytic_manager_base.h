#pragma once
// The two switches the production analytics hub and its development twin keep alike: enabled
// (by the calls that say so) and initialised (as each hub's own start decides).
#include "services/analytics/i_analytic_manager.h"

class AnalyticManagerBase : public IAnalyticManager {
public:
    bool IsInitialized() const override { return isInitialized; }
    void EnableAnalytics() override { isEnabled = true; }
    void DisableAnalytics() override { isEnabled = false; }
    bool IsEnabled() const override { return isEnabled; }

protected:
    bool isEnabled = false;
    bool isInitialized = false;
};
