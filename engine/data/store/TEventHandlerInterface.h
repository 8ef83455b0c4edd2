// The change listener of data objects. Running instances register themselves
// to follow their data object and must remove themselves before they die;
// compiled-script objects register with the script flag and are held.
#pragma once

#include <cstdint>

class TTessarlineObject;

class TEventHandlerInterface {
public:
    // A native listener gets the linked object of a changed link (or null), a
    // script listener the changed object itself.
    virtual void HandleEvent(int32_t fieldId, TTessarlineObject* object) = 0;

protected:
    ~TEventHandlerInterface() = default;
};
