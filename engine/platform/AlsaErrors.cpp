#include "platform/AlsaErrors.h"

#include <dlfcn.h>

namespace {

// ALSA's snd_lib_error_handler_t.
void SayNothing(const char*, int, const char*, int, const char*, ...) {}

using TSetErrorHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));

} // namespace

void QuietAlsaErrors() {
    // Never closed, and without a word when it is not installed: there is
    // nothing to quiet then.
    static void* const library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) return;
    auto setHandler = reinterpret_cast<TSetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"));
    if (setHandler != nullptr) setHandler(SayNothing);
}
