#pragma once
// The estimated-value step events: as the estimated ad revenue grows, every step of a grid it
// passes is sent to Firebase once per install as "BC_conv_est_" + the step with its decimal point
// written as 'f' (0.005 is BC_conv_est_0f005). The grid is thousandths up to 0.05, even
// thousandths up to 0.1, multiples of 0.005 up to 0.6 and hundredths above. The last step sent
// ("LastSentEstLTV") is stored and flushed with each step, also when the hub drops the event.
//
// One call sends at most kMaxStepsPerCall steps; the rest follow at later calls, so a large jump
// never holds up the frame and no step is lost. A total that is negative or not finite sends
// nothing.
#include <string>

class FirebaseUserAnalytics {
public:
    static constexpr double _0_001_TILL = 0.05;
    static constexpr double _0_002_TILL = 0.1;
    static constexpr double _0_005_TILL = 0.6;
    static constexpr const char* kEventPrefix = "BC_conv_est_";
    static constexpr int kMaxStepsPerCall = 100;

    static void SendEstLTVUpdatedEvents(double estLTV);
    static void SendAnalyticEstLTVEventAndUpdateLastSent(double value);
    // The grid step at or below `value`.
    static double ProcessDouble(double value);
    // The grid's step size at `value`.
    static double IncreaseAmount(double value);

    // Read from "LastSentEstLTV" (default -0.001) when first used, rounded to three decimals.
    static double LastSentEstLTV();
    static void SetLastSentEstLTV(double value);
};
