/*
 * Registers RatingSystemConfig with the engine as a settings asset type.
 */
#include "services/store/rating_system_config.h"

#include "engine/content/settings_asset.h"

ENGINE_REGISTER_SETTINGS(RatingSystemConfig);
