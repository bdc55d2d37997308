/*
 * Maps feedback kinds to their names for reflection and text; a value outside the table is printed
 * as its number.
 */
#include "core/levels/feedback_type.h"

const engine::EnumTable& engine::EnumNames<FeedbackType>::Get() {
    static const EnumTable table{{
        {"None", 0},
        {"TextFeedback", 1},
        {"ImageParticleFeedback", 2},
        {"EmojiFeedback", 3},
        {"ParticleFeedback", 4},
    }};
    return table;
}

std::string ToString(FeedbackType type) {
    if (auto* n = engine::EnumNames<FeedbackType>::Get().NameOf(static_cast<int>(type))) return *n;
    return std::to_string(static_cast<int>(type));
}
