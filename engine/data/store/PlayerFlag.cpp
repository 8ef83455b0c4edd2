#include "data/store/PlayerFlag.h"

#include <atomic>

namespace {

std::atomic<bool> playerFlag{false};

} // namespace

void SetPlayerFlag(bool on) {
    playerFlag.store(on);
}

bool GetPlayerFlag() {
    return playerFlag.load();
}
