/*
 * Keeps the process-wide runner pointer, null until one is set, without ever deleting it.
 */
#include "data/schema/ConditionScript.h"

namespace {

TConditionScriptRunner* g_runner = nullptr;

} // namespace

void SetConditionScriptRunner(TConditionScriptRunner* runner) {
    g_runner = runner;
}
TConditionScriptRunner* GetConditionScriptRunner() {
    return g_runner;
}
