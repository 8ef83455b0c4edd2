// Settings files of any shape, read from disk as the programs read them and
// from text, must load without faults, and every entry they yield must
// answer its getters consistently with its kind. The first byte chooses
// whether every value is taken as a string.

#include "FuzzInputSupport.h"
#include "platform/TConfigFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void CheckEntries(const TConfigFile& config, bool allStrings) {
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SetLogLevel(-1);
    bool allStrings = data[0] & 1;
    static const std::string path = FuzzInputPath("config_file", ".ini");
    if (FuzzWriteInput(path, data + 1, size - 1))
        CheckEntries(TConfigFile(wxString::FromStdString(path), allStrings), allStrings);
    CheckEntries(TConfigFile::ParseText(reinterpret_cast<const char*>(data + 1), size - 1, allStrings),
                 allStrings);
    return 0;
}
