/*
 * Passes the stored consent decision through to the global GDPRManager, so both classes read and
 * write one value.
 */
#include "services/devtwins/gdpr_manager.h"

#include "services/boot/gdpr_manager.h"

namespace Development {

bool GDPRManager::BC_GDPR_CONSENT() {
    // The leading :: picks the global class; without it the name would mean this class and the
    // call would recurse.
    return ::GDPRManager::BC_GDPR_CONSENT();
}

void GDPRManager::set_BC_GDPR_CONSENT(bool value) {
    ::GDPRManager::set_BC_GDPR_CONSENT(value);
}

}  // namespace Development
