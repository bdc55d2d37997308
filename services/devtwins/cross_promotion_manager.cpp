/*
 * Every body here is empty, so no argument is kept and no event raised.
 */
#include "services/devtwins/cross_promotion_manager.h"

namespace Development {

void CrossPromotionManager::Initialize(RoutineHost*, CrossPromotionConfig*) {}

void CrossPromotionManager::RequestAd(int) {}

void CrossPromotionManager::ShowStorePage(int) {}

}  // namespace Development
