#pragma once

// Scripts' change listeners of data objects: a script object implementing
// TessarlineListener is registered on a data object through an adapter, one
// per script object, which holds one strong reference of it and is found
// again from it. The data object's listener entry holds the adapter (the
// store counts it through its hooks); the adapter's last release drops the
// script object. A change calls the script's OnEvent(field, object) under a
// script guard. Main thread.

#include <cstddef>
#include <cstdint>

// The members of TesObj: listener is the script's TessarlineListener view.
// A null wrapper or listener does nothing; adding a listener again replaces
// its entry; removing one that is not listed does nothing.
void TesObjAddListener(void* self, void* listener);
void TesObjRemoveListener(void* self, void* listener);

// The object store's hooks for the adapters it holds, and its guard for the
// script calls it makes; set once when the engine API is registered.
void InstallScriptStoreHooks();

// The adapters alive (tests).
size_t ScriptListenerCount();
