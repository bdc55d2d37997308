/*
 * Loads and saves one tool's icon and pieces, turning the sprite into its name and back.
 */
#include "meta/toolset/rewarded_object.h"

#include <string>

void RewardedObject::Reflect(engine::Fields& f) {
    std::string icon;
    if (f.reading()) {
        f.Field("Icon", icon);
        // If the data has no such key, the icon already set is kept.
        if (f.Raw("Icon")) Icon = icon.empty() ? nullptr : engine::Sprite::Load(icon);
    } else {
        icon = Icon ? Icon->name() : std::string();
        f.Field("Icon", icon);
    }
    f.Field("ObjectPieces", ObjectPieces);
}
