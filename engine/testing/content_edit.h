#pragma once
// For tests that need a variant of authored content: read the authored JSON, edit a copy and
// register it under a fresh test path, so the authored file stays what every other test reads.
#include <functional>
#include <string>

#include "engine/content/content.h"

namespace engine::testing {

Json ReadContent(const std::string& path);

// The object at "A/B/C" by child names below `object`; null when a step is missing.
Json* ChildAt(Json& object, const std::string& path);

// The "fields" of the first component of `type` on `object`; fails the test when there is none.
Json& ComponentFields(Json& object, const std::string& type);

// The template at `path` with `edit` applied to its root object, registered under a test path
// of its own, which is returned.
std::string EditedTemplate(const std::string& path, const std::function<void(Json& root)>& edit);

}  // namespace engine::testing
