/*
 * Registers the two ad configuration types with the engine's settings assets.
 */
#include "engine/content/settings_asset.h"
#include "services/ads/additional_network_config.h"
#include "services/ads/mo_pub_ad_manager_config.h"

ENGINE_REGISTER_SETTINGS(AdditionalNetworkConfig);
ENGINE_REGISTER_SETTINGS(MoPubAdManagerConfig);
