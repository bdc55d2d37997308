/*
 * Stores sprites as names: reading loads each sprite by name, and writing gives a null one an
 * empty name.
 */
#include "core/levels/hideable_lists.h"

#include <string>

void HideableSpriteList::Reflect(engine::Fields& f) {
    std::vector<std::string> names;
    if (f.reading()) {
        f.Field("Object", names);
        // An absent key leaves the current list untouched.
        if (!f.Raw("Object")) return;
        Object.clear();
        for (auto& name : names) Object.emplace_back(engine::Sprite::Load(name));
        return;
    }
    for (auto& sprite : Object) names.push_back(sprite ? sprite->name() : std::string());
    f.Field("Object", names);
}
