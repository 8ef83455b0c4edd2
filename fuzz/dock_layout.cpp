// Dock layout texts from the editor's settings: any text restores a tree or
// is refused without harm, the tree lays out, and what it writes restores to
// the same text again.

#include "platform/Log.h"
#include "ui/toolkit/Component.h"
#include "window/DockManager.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetLogLevel(-1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DockManager manager;
    for (const char* id : {"tree", "game", "a", "b", "sp"})
        manager.RegisterWindow(id, id, new Component(""));
    manager.SetContent(new Component(""));
    manager.SetRect({0, 0, 1000, 700});
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!manager.RestoreLayout(text)) return 0;
    manager.UpdateSize();
    const std::string saved = manager.SaveLayout();
    if (!manager.RestoreLayout(saved) || manager.SaveLayout() != saved) std::abort();
    return 0;
}
