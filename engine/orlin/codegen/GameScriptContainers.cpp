#include "orlin/codegen/GameScriptContainers.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "orlin/codegen/GameScripts.h"

std::vector<TStoredScript> GameStoredScripts(const std::vector<TTesObjRef>& containers) {
    std::vector<TStoredScript> scripts;
    for (const TTesObjRef& container : containers) {
        TStoredScript script;
        script.containerId = container.GetRef().objectId;
        script.code = container.GetString(xn::BlockContainerCode).c_str();
        const TTesObjRef parent = container.GetParent();
        if (!parent.IsEmpty() && parent.GetRef().tableIndex == eActionParts) {
            script.partId = parent.GetRef().objectId;
            script.partCommand = parent.GetInt(xn::ActionPartCommand);
        }
        scripts.push_back(std::move(script));
    }
    return scripts;
}

bool LoadGameScripts(const std::vector<TTesObjRef>& containers, std::string_view source) {
    return CompileGameScripts(GameStoredScripts(containers), source);
}
