/*
 * Edits a JSON copy of the scene's first root object and registers the result under a path in
 * memory, leaving the scene file untouched. The popups are added first, then the level records are
 * filtered, and only then is the tree handed over, so the template holds both changes.
 */
#include "minigames/testing/main_scene_template.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <utility>

#include "engine/content/content.h"

namespace minigames::testing {

using engine::Json;

std::string MainSceneTemplate(const std::vector<std::string>& kinds) {
    std::ifstream in(engine::Content::FilePath("scenes/main.json"));
    Json scene = Json::parse(in);
    Json root = scene["objects"][0];
    Json* popupParent = nullptr;
    std::function<void(Json&)> find = [&](Json& o) {
        // The pointer leads into `root`, so `root` must not be replaced while it is in use. The
        // search does not stop at a match, and the last one found wins.
        if (o.value("name", "") == "PopupParent") popupParent = &o;
        if (o.contains("children"))
            for (auto& c : o["children"]) find(c);
    };
    find(root);
    EXPECT_NE(popupParent, nullptr);
    if (!popupParent) return "";
    auto& children = (*popupParent)["children"];
    for (auto [type, card] : {std::pair{"SecondChanceRetryPopup", "retry_card"},
                              std::pair{"SecondChanceSkipPopup", "skip_card"}}) {
        bool present = false;
        for (auto& c : children) present = present || c.value("name", "") == type;
        // Each popup is checked by itself, so a scene that carries one of them gets only the
        // other.
        if (present) continue;
        children.push_back(
            {{"name", type},
             {"active", false},
             {"layer", "UI"},
             {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}},
             {"components",
              {{{"type", "RewardedOptionPopupUI"},
                {"fields",
                 {{"_type", type},
                  {"PopupTemplates",
                   {std::string("templates/second_chance/") + card + ".json"}}}}}}}});
    }
    std::string path = "test/main_scene";
    if (!kinds.empty()) {
        for (auto& c : root["components"]) {
            if (c.value("type", "") != "GameManager") continue;
            auto& levels = c["fields"]["LevelManagerLevelList"]["Levels"];
            // Records are copied in scene order, whatever the order of `kinds`.
            Json kept = Json::array();
            for (auto& record : levels)
                if (std::find(kinds.begin(), kinds.end(), record.value("_miniGameType", "")) !=
                    kinds.end())
                    kept.push_back(record);
            EXPECT_FALSE(kept.empty())
                << "scenes/main.json has no level record of the kinds asked for";
            levels = kept;
        }
        // The kinds become part of the path, so differently narrowed scenes can be registered side
        // by side: A and B give "test/main_scene_A_B.json".
        for (const auto& k : kinds) path += "_" + k;
    }
    path += ".json";
    engine::Content::AddTemplate(path, {{"template", root}});
    return path;
}

}  // namespace minigames::testing
