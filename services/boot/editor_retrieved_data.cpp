/*
 * Registers the build-number record with the engine's settings assets.
 */
#include "services/boot/editor_retrieved_data.h"

#include "engine/content/settings_asset.h"

ENGINE_REGISTER_SETTINGS(EditorRetrievedData);
