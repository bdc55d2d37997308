#pragma once
// A reward a rewarded ad offers.
#include <string>

struct Reward {
    std::string Label;
    int Amount = 0;

    // The amount, a space and the label, between double quotes.
    std::string ToString() const;
    bool IsValid() const { return !Label.empty() && Amount > 0; }
};
