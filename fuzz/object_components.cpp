// A scene object's component list comes from game files: whatever kind and
// settings text a component holds, building the running object from it must
// never crash, and its fixtures must stay within what its settings name.
// (Tile maps read a file the settings name and are left to the TMX harness.)
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/objects/TObject.h"
#include "game/scenes/SceneSystems.h"
#include "platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Every kind but the tile map, and one that is no kind.
constexpr int32_t kKinds[] = {0, 1, 2, 3, 7, 8, 9, 100, 101, 102, 55};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TTessarlineGame root;
    static const bool ready = [] {
        SetLogLevel(-1);
        RegisterComponentHooks();
        return true;
    }();
    (void)ready;
    TTesObjRef object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
    object.SetFloat(xn::ObjectScaleX, 1.0f, kSetQuiet);
    object.SetFloat(xn::ObjectScaleY, 1.0f, kSetQuiet);
    // Each component: a kind byte, a length byte, then that much settings text.
    for (size_t at = 0; at + 2 <= size;) {
        const int32_t kind = kKinds[data[at] % (sizeof kKinds / sizeof kKinds[0])];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const std::string settings(reinterpret_cast<const char*>(data) + at + 2, length);
        at += 2 + length;
        TTesObjRef component = root.CreateObject(eComponents, object, xn::ObjectComponents, true);
        component.SetInt(xn::ComponentType, kind, kSetQuiet);
        component.SetStringUtf8(xn::ComponentData, TUtf8String::FromCStr(settings.c_str()), kSetQuiet);
    }
    {
        TObject running(object);
        object.SetFloat(xn::ObjectScale, 3.0f, kSetChanged);
    }
    root.DeleteObject(object.Get(), false, true);
    return 0;
}
