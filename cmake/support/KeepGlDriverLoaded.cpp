// Linked into the test programs that open windows. SDL_Quit unloads Mesa's
// software driver and its EGL library (SDL loads the latter while it makes a
// window) before the leak check runs. The driver's lifelong allocations are
// then named by no module, so its suppression cannot reach them; the EGL
// library's allocations are then referenced by nothing the check scans, and
// show as leaks when a test opens several windows. Holding both from the start
// keeps them loaded, named and scanned until the process ends.

#include <dlfcn.h>

#include <initializer_list>

namespace {

bool Hold(std::initializer_list<const char*> paths) {
    for (const char* path : paths)
        if (dlopen(path, RTLD_LAZY | RTLD_NODELETE) != nullptr) return true;
    return false;
}

const bool kDriverHeld = Hold({"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"});
const bool kEglHeld = Hold({"libEGL_mesa.so.0"});

} // namespace
