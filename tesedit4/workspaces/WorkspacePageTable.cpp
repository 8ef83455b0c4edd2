/*
 * Chooses the builder for a workspace id and guarantees that the tab's search slot is filled
 * whichever way the choice ends. The Game page's tree is asked first, then the ids are compared
 * one after another, and the chosen builder receives the slot to fill itself. Paths that call no
 * such builder put the empty search there.
 */
#include "workspaces/WorkspacePageTable.h"

#include "window/DockManager.h"
#include "workspaces/CharactersWorkspace.h"
#include "workspaces/CursorsWorkspace.h"
#include "workspaces/FontsWorkspace.h"
#include "workspaces/GamePage.h"
#include "workspaces/GameWorkspace.h"
#include "workspaces/HomePage.h"
#include "workspaces/InterfacesWorkspace.h"
#include "workspaces/ItemsWorkspace.h"
#include "workspaces/SceneWorkspace.h"
#include "workspaces/ScriptsWorkspace.h"
#include "workspaces/TextsWorkspace.h"

namespace {

constexpr int32_t kGameWorkspace = -1;
constexpr int32_t kHomeWorkspace = -2;
constexpr int32_t kScriptsWorkspacePage = 30;
constexpr int32_t kCursorsWorkspacePage = 15;
constexpr int32_t kFontsWorkspacePage = 3;

// A real function with an empty body, so the slot holds something that can be called and a caller
// needs no test for an unset search.
void ShowsNothing(const std::vector<TTesObjRef>&, const SearchInfo*, const std::string&) {}

} // namespace

Component* BuildWorkspacePage(int32_t workspace, ShowObjectsFunction& search) {
    // The home page and the tree place no found objects.
    if (Component* tree = MakeGamePage(workspace)) {
        search = ShowsNothing;
        return tree;
    }
    if (workspace == kGameWorkspace) return CreateGameWorkspace(search);
    if (workspace == kSceneWorkspace) return CreateSceneWorkspace(search);
    if (workspace == kScriptsWorkspacePage) return CreateScriptsWorkspace(search);
    if (workspace == kCursorsWorkspacePage) return CreateCursorsWorkspace(search);
    if (workspace == kFontsWorkspacePage) return CreateFontsWorkspace(search);
    if (workspace == kItemsWorkspace) return CreateItemsWorkspace(search);
    if (workspace == kCharactersWorkspace) return CreateCharactersWorkspace(search);
    if (workspace == kInterfacesWorkspace) return CreateInterfacesWorkspace(search);
    if (workspace == kTextsWorkspace) return CreateTextsWorkspace(search);
    // Stored before the home test so that an id matching nothing, which gets null back, also
    // leaves a callable search instead of whatever the slot held before.
    search = ShowsNothing;
    if (workspace == kHomeWorkspace) return CreateHomePage();
    return nullptr;
}
