// Object filter texts from definition files, plug-ins and projects: any text
// parses or is refused without harm, a parsed filter is walked over a small
// game, and the text it writes reads back as the same filter.

#include "FuzzInputSupport.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorData.h"
#include "datalayer/TTesObjFilter.h"

#include <cstdlib>
#include <string>

namespace {

void BuildGame(TTessarlineGame& root) {
    TTesObjRef hall = root.CreateObject(eScenes, root.GetGameObject(), xn::GameSceneLinks, false);
    root.CreateObject(eObjects, hall, xn::SceneObjects, false);
    TTesObjRef outer = root.CreateObject(eConditions, TTesObjRef(), -1, false);
    root.CreateObject(eConditions, outer, xn::ConditionConditions, false);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartWithRoot();
    BuildGame(FuzzRoot());
    SetTessarline(&FuzzRoot());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    TTesObjFilter filter;
    if (!filter.Parse(&FuzzRoot(), text)) return 0;
    TObjectVector found;
    filter.CollectObjects(found, 1, true);
    filter.CollectObjects(found, 0, false);
    filter.HasTargets(FuzzRoot().GetGameObject());
    for (const TTesObjRef& object : found) filter.Matches(object);
    const std::string written = filter.PathTextUtf8();
    TTesObjFilter again;
    if (!again.Parse(&FuzzRoot(), written) || again.PathTextUtf8() != written) std::abort();
    TTesObjFilter copy = filter;
    if (!TTesObjFilter::SamePath(copy, filter)) std::abort();
    return 0;
}
