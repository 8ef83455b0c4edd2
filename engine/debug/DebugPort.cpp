/*
 * Accepts one to five digits, too few to overflow the sum, and writes port only on success.
 */
#include "debug/DebugPort.h"

bool ParseDebugPort(const std::string& text, int32_t& port) {
    if (text.empty() || text.size() > 5) return false;
    int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) return false;
    port = value;
    return true;
}
