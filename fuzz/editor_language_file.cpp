// The editor's language files: any text is read or refused without harm, and
// every key the table then holds translates to its stored text.

#include "FuzzInputSupport.h"
#include "application/GuiLanguageTable.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    GuiTexts().Clear();
    LoadLanguageText(text.data());
    std::vector<std::string> keys;
    GetAllTextKeys(keys);
    for (const std::string& key : keys) {
        const std::string* stored = GuiTexts().Find(key);
        if (!stored) std::abort();
        const std::string expected = !stored->empty() && (*stored)[0] == '~' ? stored->substr(1) : *stored;
        if (TranslateText("#" + key) != expected) std::abort();
    }
    return 0;
}
