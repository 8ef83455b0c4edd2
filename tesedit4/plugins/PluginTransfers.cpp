#include "plugins/PluginTransfers.h"

#include <utility>

namespace {

PluginTransfers& Installed() {
    static PluginTransfers transfers;
    return transfers;
}

} // namespace

void SetPluginTransfers(PluginTransfers transfers) { Installed() = std::move(transfers); }

const PluginTransfers& GetPluginTransfers() { return Installed(); }
