// The editor's valid-link table: any text is read or refused without harm,
// and the rules it leaves can be looked up and cleared.

#include "FuzzInputSupport.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/ValidLinks.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartWithRoot();
    SetTessarline(&FuzzRoot());
    RegisterNameId(L"ActionPartLink", xn::ActionPartLink);
    RegisterNameId(L"GameSceneLinks", xn::GameSceneLinks);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    LoadValidLinksText(text.data());
    GetValidLinkRule(FuzzRoot().GetGameObject(), xn::GameSceneLinks);
    GetValidTargetTables(FuzzRoot().GetGameObject(), xn::GameSceneLinks);
    ClearValidLinks();
    return 0;
}
