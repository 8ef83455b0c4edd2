// Colour theme files of any shape: the reader either takes the colours it
// recognises or leaves the script colours as they were, and always ends.

#include "platform/Log.h"
#include "platform/wxString.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Skin.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetLogLevel(-1);
    static Skin* skin = [] {
        auto* s = new Skin;
        s->directory = "/nonexistent";
        LoadSkin(*s);
        return s;
    }();
    static const std::string path = "/tmp/tes-theme-fuzz-" + std::to_string(::getpid()) + ".tmTheme";
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    skin->scriptColors.clear();
    ScriptEditor::LoadStyle(wxString::FromStdString(path));
    // Only the names the theme format knows are ever written.
    if (skin->scriptColors.size() > 20) std::abort();
    return 0;
}
