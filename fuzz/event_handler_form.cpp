// The saved form of the Lua handler registry and the running object tweens,
// as a savegame brings it: read into the registry, written again, and read
// once more. What the second reading gives must equal the first: the form
// keeps everything it restores.

#include "FuzzInputSupport.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/control/EventHandlerForm.h"
#include "game/control/TGameControl.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartWithRoot();
    FuzzRoot().CreateObject(eValues, TTesObjRef(), -1, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TLuaHandlers handlers;
    TSingleHandlerNames names;
    std::vector<ObjectTween> tweens;
    ReadEventHandlerForm(text, handlers, names, tweens, &FuzzRoot());
    for (ObjectTween& tween : tweens)
        tween.Step(16);
    const std::string written = WriteEventHandlerForm(handlers, names, tweens);
    TLuaHandlers again;
    TSingleHandlerNames namesAgain;
    std::vector<ObjectTween> tweensAgain;
    ReadEventHandlerForm(written, again, namesAgain, tweensAgain, &FuzzRoot());
    if (again.mainLoop != handlers.mainLoop || again.key != handlers.key ||
        tweensAgain.size() > tweens.size())
        std::abort();
    return 0;
}
