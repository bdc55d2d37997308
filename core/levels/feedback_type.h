#pragma once
// The visual feedback that travels with every money change.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/reflect.h"

enum class FeedbackType : int32_t {
    None = 0,
    TextFeedback = 1,
    ImageParticleFeedback = 2,
    EmojiFeedback = 3,
    ParticleFeedback = 4,
};

// A score's feedback list; empty stands for none.
using FeedbackList = std::vector<FeedbackType>;

std::string ToString(FeedbackType type);

template <>
struct engine::EnumNames<FeedbackType> {
    static const EnumTable& Get();
};
