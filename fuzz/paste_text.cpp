// Pastes untrusted clipboard text into a project: the text is read into a
// scratch clipboard root, and its listed objects are duplicated into a game
// root under the game object's field that takes their table, or, for an
// animation, as frames into an animation of the game root. The duplication
// walks the text's owning links, which may form cycles, long chains or name
// objects the text does not hold.

#include "FuzzInputSupport.h"
#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineClipboard.h"
#include "files/ProjectFiles.h"
#include "platform/wxString.h"

namespace {

// A link-list field of the game object whose objects live in the table.
int32_t GameFieldFor(TTessarline& root, int32_t tableIndex) {
    for (const TFieldDef& def : root.GetGameTypeGroup()->GetFields())
        if (def.type == kTypeLinkList && def.linkTable == tableIndex) return def.fieldId;
    return -1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    InstallProjectFormatHooks();
    return FuzzStartWithRoot();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TTessarlineGame& target = FuzzRoot();
    {
        TTessarlineClipboard scratch;
        if (scratch.PasteFromText(wxString::FromUtf8(reinterpret_cast<const char*>(data), size))) {
            TObjectVector listed, out;
            scratch.GetGameObject().GetLinks(TTessarlineClipboard::kClipboardObjects, 0, listed);
            int32_t table = listed.empty() ? eScenes : listed[0]->GetTableIndex();
            if (table == eAnimations) {
                TTesObjRef animation = target.CreateObject(eAnimations, TTesObjRef(), -1, false);
                scratch.PasteAnimationFramesInto(target, animation, out, static_cast<int32_t>(size % 3));
            } else {
                scratch.PasteObjectsInto(target, target.GetGameObject(), GameFieldFor(target, table), out);
            }
        }
    }
    target.ResetToNewGame();
    return 0;
}
