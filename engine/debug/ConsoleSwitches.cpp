/*
 * Each switch is a function-local static returned by reference, so callers read and assign it in
 * place.
 */
#include "debug/ConsoleSwitches.h"

bool& ShowPhysicsDebug() {
    static bool on = false;
    return on;
}

bool& ShowAabbs() {
    static bool on = false;
    return on;
}

bool& ConsoleCurrentSceneOnly() {
    static bool on = true;
    return on;
}

int32_t& ConsoleListedSceneId() {
    static int32_t id = -1;
    return id;
}
