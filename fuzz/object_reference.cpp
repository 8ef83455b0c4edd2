// Object references from anywhere (scripts, command strings, the debugger):
// the text as an id pair or object path, as a script value's text, and as
// field steps from the game object, against a small game. Whatever resolves
// must name a live object whose path can be built.

#include "FuzzInputSupport.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "lua/ObjectReferences.h"
#include "lua/TScriptValue.h"
#include "platform/wxString.h"

#include <cstdlib>

namespace {

void BuildGame(TTessarlineGame& root) {
    TTesObjRef hall = root.CreateObject(eScenes, TTesObjRef(), -1, false);
    hall.SetName(TUtf8String::FromCStr("Hall"));
    for (const char* name : {"Door", "a.b", "[x]", "Door"}) {
        TTesObjRef object = root.CreateObject(eObjects, hall, xn::SceneObjects, false);
        object.SetName(TUtf8String::FromCStr(name));
    }
    root.CreateObject(eCharacters, TTesObjRef(), -1, false).SetName(TUtf8String::FromCStr("Hero"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartWithRoot();
    BuildGame(FuzzRoot());
    SetObjectPathRoot(&FuzzRoot());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    wxString text = wxString::FromUtf8(reinterpret_cast<const char*>(data), size);
    TTesObjRef found;
    if (ParseObjectReference(text, found, true) && !found.IsNull() && !found.IsEmpty() &&
        BuildObjectPath(found, true).IsEmpty())
        std::abort();
    TTesObjRef current = FuzzRoot().GetGameObject();
    ResolvePathFields(text, current, true);
    TScriptValue value;
    value.SetString(text);
    value.StringToObject();
    TScriptValue list;
    list.AppendString(text);
    list.AppendString(L"Scenes[Hall]");
    list.StringListToObjectList();
    return 0;
}
