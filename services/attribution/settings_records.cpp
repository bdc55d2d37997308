/*
 * Registers the attribution and ad-goal record types with the engine's settings assets.
 */
#include "engine/content/settings_asset.h"
#include "services/attribution/app_tracking_manager_config.h"
#include "services/attribution/bc_app_tracking_config.h"

ENGINE_REGISTER_SETTINGS(AppTrackingManagerConfig);
ENGINE_REGISTER_SETTINGS(BC_AppTrackingConfig);
