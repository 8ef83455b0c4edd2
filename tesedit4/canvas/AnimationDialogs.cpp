/*
 * Holds the one set of dialog factories and makes dialogs from it; a missing factory gives null
 * and a log line.
 */
#include "canvas/AnimationDialogs.h"

#include "platform/Log.h"

namespace {

AnimationDialogFactories& Factories() {
    // Built on first use, so registration works even while other files' statics are being
    // initialised.
    static AnimationDialogFactories factories;
    return factories;
}

template <typename T> T* Make(const std::function<T*()>& factory, const wchar_t* name) {
    if (factory) return factory();
    if (GetLogLevel() >= 1) Log(1, L"No %s dialog is registered", name);
    return nullptr;
}

} // namespace

void SetAnimationDialogFactories(AnimationDialogFactories factories) {
    Factories() = std::move(factories);
}

AnimationFrameDialog* NewAnimationFrameDialog() {
    return Make(Factories().frame, L"animation frame");
}

LoadSequenceDialog* NewLoadSequenceDialog() {
    return Make(Factories().sequence, L"load sequence");
}

AnimationStudioDialog* NewAnimationStudioDialog() {
    return Make(Factories().studio, L"animation studio");
}
