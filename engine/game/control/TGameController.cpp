/*
 * Opening answers 0 for every pad id, and neither call touches the stored axis settings.
 */
#include "game/control/TGameController.h"

uint16_t TGameController::OpenPad(int32_t) {
    return 0;
}

void TGameController::ClosePad(int32_t) {}
