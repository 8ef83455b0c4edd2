// The crash handler writes its line and the raw frames and ends with status
// 1 without touching the allocator: a crash inside malloc must not deadlock
// in the handler. The allocator hook of the sanitizer runtime ends the
// process with status 3 when the handler allocates.

#include "application/EditorCrashHandler.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TES_HAVE_ALLOCATOR_HOOKS 1
#include <sanitizer/allocator_interface.h>
#endif
#endif

namespace {

volatile sig_atomic_t armed = 0;

#ifdef TES_HAVE_ALLOCATOR_HOOKS
void OnAllocation(const volatile void*, size_t) {
    if (armed == 0) return;
    const char text[] = "allocated while crashing\n";
    (void)!write(STDERR_FILENO, text, sizeof text - 1);
    _exit(3);
}
void OnFree(const volatile void*) {}
#endif

[[noreturn]] void CrashWith(int signal) {
#ifdef TES_HAVE_ALLOCATOR_HOOKS
    __sanitizer_install_malloc_and_free_hooks(OnAllocation, OnFree);
#endif
    InstallCrashHandler();
    armed = 1;
    if (signal == SIGSEGV) {
        // A real fault, not a raised signal.
        *static_cast<volatile int*>(nullptr) = 1;
    }
    raise(signal);
    _exit(2);
}

TEST(CrashHandlerDeathTest, SignalsEndWithTheLineAndStatusOneWithoutAllocating) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CrashWith(SIGSEGV), testing::ExitedWithCode(1), "^Error: signal 11:\n.+");
    EXPECT_EXIT(CrashWith(SIGABRT), testing::ExitedWithCode(1), "^Error: signal 6:\n.+");
}

} // namespace
