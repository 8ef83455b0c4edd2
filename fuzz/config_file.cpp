// Settings text of any shape must parse without faults, and every entry it
// yields must answer its getters consistently with its kind.

#include "platform/TConfigFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    bool allStrings = data[0] & 1;
    TConfigFile config =
        TConfigFile::ParseText(reinterpret_cast<const char*>(data + 1), size - 1, allStrings);
    for (const TConfigEntry& entry : config.GetEntries()) {
        if (entry.kind < TConfigEntry::kString || entry.kind > TConfigEntry::kDouble) std::abort();
        if (allStrings && entry.kind != TConfigEntry::kString) std::abort();
        // Repeated keys answer with their first entry, which may be of another kind.
        int kind = config.HasKey(entry.key);
        if (kind == 0) std::abort();
        wxString text;
        if (!config.GetString(entry.key, text)) std::abort();
        int number = 0;
        bool flag = false;
        double real = 0;
        if (config.GetBool(entry.key, flag) != (kind == TConfigEntry::kBool)) std::abort();
        bool intKind = kind == TConfigEntry::kInt || kind == TConfigEntry::kBool;
        if (config.GetInt(entry.key, number) != intKind) std::abort();
        if (config.GetDouble(entry.key, real) != (kind == TConfigEntry::kDouble)) std::abort();
    }
    return 0;
}
