// Linked into the test programs that open windows. Mesa's software driver
// keeps a few allocations for the process's life; SDL_Quit unloads the driver
// before the leak check runs, and the check then names the allocations by no
// module, so the suppression of the driver cannot reach them. Holding the
// driver from the start keeps it loaded and named until the process ends.

#include <dlfcn.h>

namespace {

const bool kHeld = [] {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "swrast_dri.so"})
        if (dlopen(path, RTLD_LAZY | RTLD_NODELETE) != nullptr) return true;
    return false;
}();

} // namespace
