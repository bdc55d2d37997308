#pragma once
// Draws a test lists in advance for a development twin; past the list every draw is 0 (a fill,
// a reward). It counts the draws asked for, listed or not.
#include <deque>

#include "services/devtwins/twin_draws.h"

namespace services::testing {

class ListedDraws final : public Development::TwinDraws {
public:
    explicit ListedDraws(std::deque<int>& list) : list_(list) {}
    int Draw() override {
        ++drawn;
        if (list_.empty()) return 0;
        const int r = list_.front();
        list_.pop_front();
        return r;
    }
    int drawn = 0;

private:
    std::deque<int>& list_;
};

}  // namespace services::testing
