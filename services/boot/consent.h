#pragma once
// The player's consent statuses, with the mediation service's values.

struct Consent {
    enum class Status {
        Unknown = 0,
        Denied = 1,
        DoNotTrack = 2,
        PotentialWhitelist = 3,
        Consented = 4
    };
};
