// The object store's side of the declarations load: which containers and
// blocks take part.

#include "blocks/BlockDeclarations.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarlineObject.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"

namespace {

// Null gives -1, the same value BlockContainerInput uses for an unknown container id.
int32_t IdOf(TTessarlineObject* object) {
    return object != nullptr ? object->GetRef().objectId : -1;
}

} // namespace

// Reads each container into a temporary canvas of its own, pairs it with its stored code and hands
// the whole list over in one call. With a null container nothing is skipped. Without a game it
// returns early, and the previous load's entries stay.
void LoadBlockDeclarations(TTessarlineObject* container, TTessarlineObject* excludedBlock) {
    TTessarline* game = GetTessarline();
    if (game == nullptr) return;
    // The blocks' pins name engine classes: the engine API comes first.
    LoadScriptLibrary();
    TObjectVector containers;
    game->GetGameObject().GetLinkedObjects(xn::GameBlockContainers, containers);
    std::vector<BlockContainerInput> inputs;
    for (const TTesObjRef& other : containers) {
        if (container != nullptr && other.Get() == container) continue;
        BlockContainerInput input;
        input.editor = std::make_unique<BlocksEditor>();
        input.editor->LoadRecords(other.Get(), false);
        std::vector<BlockEditor*>& blocks = input.editor->blocks;
        // Records are matched by object id, since these were just loaded and are not the caller's.
        // The loop stops at the first match, as the erase shifts the later indexes.
        for (size_t i = 0; i < blocks.size(); ++i) {
            if (excludedBlock == nullptr || blocks[i]->ObjectId() != IdOf(excludedBlock)) continue;
            delete blocks[i];
            blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
        // The index was built with the excluded block still in the list, so it is rebuilt after
        // the erase.
        input.editor->RebuildIndex();
        input.code = other.GetString(xn::BlockContainerCode).c_str();
        input.containerId = other.GetRef().objectId;
        inputs.push_back(std::move(input));
    }
    // Registration runs at every log level; only the report of its messages depends on it.
    const std::string messages = RegisterBlockDeclarations(inputs);
    if (!messages.empty() && GetLogLevel() >= 1)
        Log(1, L"block declarations: %s", wxString::FromUtf8(messages.data(), messages.size()).wc_str());
}
