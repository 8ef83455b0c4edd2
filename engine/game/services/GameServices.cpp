/*
 * Holds one unowned pointer, null until set; setting null withdraws it.
 */
#include "game/services/TGameServices.h"

namespace {
TGameServices* services = nullptr;
} // namespace

TGameServices* GetGameServices() {
    return services;
}

void SetGameServices(TGameServices* running) {
    services = running;
}
