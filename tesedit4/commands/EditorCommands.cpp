/*
 * Sets up the editor's data commands and holds what they share: the selection, the way from an id
 * to an object, and the text of undo captions. A caption is made in two steps: CaptionObjectOf
 * takes the names from the data, and CaptionText turns them into translated text without asking
 * the data again. Translations come from one replaceable function, and those used as formats pass
 * CaptionFormat before wxString::Format reads them. The object stores live from
 * RegisterDataStructCommands to ShutdownEditorCommands.
 */
#include "commands/EditorCommands.h"

#include <cwchar>
#include <string>
#include <vector>

#include "commands/CmdClearValue.h"
#include "commands/CmdMoveObject.h"
#include "commands/CmdSelectObject.h"
#include "commands/CmdSetValue.h"
#include "commands/CmdTextUpdate.h"
#include "commands/CopyPasteCommands.h"
#include "commands/FrameCopyPasteCommands.h"
#include "commands/LinkCommands.h"
#include "commands/ListValueCommands.h"
#include "commands/NameOrderCommands.h"
#include "commands/ObjectCommands.h"
#include "data/schema/GameTables.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/TTypeGroup.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "lua/CommandSystem.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaState.h"
#include "lua/SourceTextChunks.h"
#include "lua/TCommandQueue.h"
#include "platform/wxString.h"

namespace {

// Built on first use and empty until SetTranslator fills it, which tr() takes as "no translation".
TTranslator& Translator() {
    static TTranslator translator;
    return translator;
}

// The conversions of a printf format in order ("%s", "%d", ...); "%%" is none.
std::string Conversions(const wxString& format) {
    // Flags, width, precision and length letters are skipped, so "%5d of %ls" gives "ds".
    std::string out;
    const wchar_t* text = format.wc_str();
    for (size_t i = 0; i < format.Len(); ++i) {
        if (text[i] != L'%') continue;
        size_t j = i + 1;
        while (j < format.Len() && std::wcschr(L"-+ #0123456789.lhzjt", text[j])) ++j;
        // A percent sign with no conversion behind it counts as '?', so "%s 100%" gives "s?" and
        // does not match a key that gives "s".
        if (j >= format.Len()) {
            out += '?';
            break;
        }
        if (text[j] != L'%') out += static_cast<char>(text[j] < 128 ? text[j] : '?');
        // Going on behind the conversion keeps the second sign of "%%" from starting another:
        // "100%% %s" gives "s".
        i = j;
    }
    return out;
}

} // namespace

void InitEditorCommands(TTessarline* root) {
    if (InitCommandSystem(root, wxString(), wxString())) {
        KeepCModulesInProgramFolder(EngineLuaState());
        LoadSourceTextOnly(EngineLuaState());
    }
    // Undone or redone back to the saved state, the project is as saved.
    if (TCommandQueue* queue = CommandQueue())
        queue->SetSavedStateHook([] {
            // The root is asked for when the hook runs, not captured, so the hook never holds a
            // pointer to a project that is gone.
            if (TTessarline* data = GetTessarline()) data->SetModified(false);
        });
    RegisterDataStructCommands();
}

// The queued commands go first: their OnDiscard still uses the stores.
void ShutdownEditorCommands() {
    ShutdownCommandSystem();
    DeleteObjectStores();
    // The static outlives the project; a kept id could name some unrelated object of the next one.
    SelectedObject() = TObjectId();
}

void RegisterDataStructCommands() {
    // The stores come first because undone commands park their objects in them.
    CreateObjectStores();
    RegisterCmdAddLink();
    RegisterCmdChangeOrder();
    RegisterCmdClearValue();
    RegisterCmdCreateObject();
    RegisterCmdDeleteObject();
    RegisterCmdCopyObjects();
    RegisterCmdPasteObjects();
    RegisterCmdPasteObjectsFromString();
    RegisterCmdCopyValue();
    RegisterCmdPasteValue();
    RegisterCmdDuplicateObject();
    RegisterCmdRemoveLink();
    RegisterCmdSetName();
    RegisterCmdSelectObject();
    RegisterCmdInsertValue();
    RegisterCmdRemoveValue();
    RegisterCmdSetValue();
    RegisterCmdTextUpdate();
    RegisterCmdMoveObject();
    // Not among the data commands proper, but scripts need the editor's
    // translations too.
    RegisterCmdGetString();
}

// An id and not a handle: the object may be gone by the time it is used, so it has to be resolved
// each time.
TObjectId& SelectedObject() {
    static TObjectId selected;
    return selected;
}

// True comes only with a non-empty handle. Both (3,-1) and (-1,7) give the game object, and so
// would kAnyLinkId, (-2,-2). A caller for whom a negative id means "nothing" must therefore test
// for it first, as ResolveLinkedObject and ResolveLinkTarget do.
bool ResolveCommandObject(const TObjectId& id, TTesObjRef& out) {
    out.Reset();
    TTessarline* root = GetTessarline();
    if (!root) return false;
    if (id.objectId < 0 || id.tableIndex == -1) {
        out = root->GetGameObject();
        return !out.IsEmpty();
    }
    return root->LookupObject(id, out, true) && !out.IsEmpty();
}

bool ResolveLinkedObject(const TObjectId& id, TTesObjRef& out, bool emptyMeansGame) {
    if (id.objectId < 0 && !emptyMeansGame) {
        out.Reset();
        return false;
    }
    return ResolveCommandObject(id, out);
}

namespace {

// Uses the root unchecked, so a project must be open.
TCaptionObject NamedCaptionObject(int32_t table, const TTesObjRef& object) {
    TCaptionObject out;
    out.form = TCaptionObject::kNamed;
    out.table = GetTessarline()->GetSingularName(table, false);
    out.name = object.GetName();
    return out;
}

wxString TableCaption(const std::string& singular) { return tr(wxString::FromStdString(singular)); }

} // namespace

// Sprites, text languages and way points have names no author chose or sees:
// they are named by the object the author knows them by.
TCaptionObject CaptionObjectOf(const TTesObjRef& object) {
    const int32_t table = object.GetRef().tableIndex;
    if (table == -1) {
        TCaptionObject out;
        out.form = TCaptionObject::kTable;
        out.table = GetTessarline()->GetSingularName(-1, false);
        return out;
    }
    if (table == eSprites) return NamedCaptionObject(eSprites, object.GetParent());
    if (table == eTextLanguages) {
        // The language's parent is the text and the text's parent the object shown, so table and
        // name are both read two levels up.
        const TTesObjRef owner = object.GetParent().GetParent();
        return NamedCaptionObject(owner.GetRef().tableIndex, owner);
    }
    if (table == ePoints) {
        const TTesObjRef parent = object.GetParent();
        // A point under any other parent falls through to the plain named form.
        if (!parent.IsEmpty() && parent.GetRef().tableIndex == eWaySystems) {
            TCaptionObject out;
            out.form = TCaptionObject::kWayPoint;
            out.name = parent.GetParent().GetName();
            return out;
        }
    }
    return NamedCaptionObject(table, object);
}

// An id of (-1,-1) resolves to the game object, so it is captioned as the game and not as invalid.
TCaptionObject CaptionObjectOf(const TObjectId& id) {
    TTesObjRef object;
    if (!ResolveCommandObject(id, object)) return TCaptionObject();
    return CaptionObjectOf(object);
}

wxString CaptionText(const TCaptionObject& object) {
    switch (object.form) {
    case TCaptionObject::kInvalid:
        return L"<invalid object>";
    case TCaptionObject::kTable:
        return TableCaption(object.table);
    case TCaptionObject::kWayPoint:
        // The temporaries behind both wc_str() pointers last to the end of this statement, as long
        // as Format reads them.
        return wxString::Format(CaptionFormat(L"CmdSetValueWayPointLabel%s").wc_str(), object.name.ToWx().wc_str());
    case TCaptionObject::kNamed:
        break;
    }
    wxString caption = TableCaption(object.table);
    caption += L" \"";
    caption += object.name.ToWx();
    caption += L'"';
    return caption;
}

wxString ObjectCaption(const TTesObjRef& object) { return CaptionText(CaptionObjectOf(object)); }

wxString ObjectIdCaption(const TObjectId& id) { return CaptionText(CaptionObjectOf(id)); }

void SetTranslator(TTranslator translator) { Translator() = std::move(translator); }

wxString tr(const wxString& key) {
    // Calling an empty std::function throws, hence the test.
    if (!Translator()) return key;
    return Translator()(key);
}

// Every edit's caption names its field: the key is made once per field.
// Field names only ever join the registry, so a key whose name is still
// the registry's very text is still right.
wxString FieldCaption(int32_t field) {
    struct TFieldKey {
        const char* name = nullptr;
        wxString key;
    };
    // Ids outside 0 to 4095 bypass the table: a negative one is no index, and a huge one would
    // grow the vector to its size.
    constexpr int32_t kKeptFields = 4096;
    const char* name = GetXmlName(field);
    if (field < 0 || field >= kKeptFields) return tr(L"#V" + wxString::FromCStr(name));
    static std::vector<TFieldKey> keys;
    if (static_cast<size_t>(field) >= keys.size()) keys.resize(static_cast<size_t>(field) + 1);
    TFieldKey& kept = keys[static_cast<size_t>(field)];
    // Compares pointers, not characters. A new slot holds null and is filled here on its first
    // use.
    if (kept.name != name) {
        kept.name = name;
        kept.key = L"#V" + wxString::FromCStr(name);
    }
    // Only the key is kept; the translation is asked for each time, so a translator set later
    // takes effect.
    return tr(kept.key);
}

wxString CaptionFormat(const wxString& key) {
    const wxString translated = tr(key);
    // The key itself (no language file, or no entry) needs no comparing.
    if (translated == key) return key;
    // Number and order both count: "CmdSetValue%s%s" gives "ss", so a translation with a single
    // "%s" or with "%d %s" is refused for the key.
    return Conversions(translated) == Conversions(key) ? translated : key;
}

wxString SetValueCaption(const wxString& fieldText, const wxString& objectText) {
    return wxString::Format(CaptionFormat(L"CmdSetValue%s%s").wc_str(), fieldText.wc_str(),
                            objectText.wc_str());
}

bool FindFieldLinkingTo(int32_t tableIndex, int32_t targetTable, int32_t& fieldId) {
    const TTessarline* root = GetTessarline();
    const TTypeGroup* schema = root ? root->GetTableSchema(tableIndex) : nullptr;
    if (!schema) return false;
    for (const TFieldDef& def : schema->GetFields()) {
        // 16 and 17 are kLink and kLinkList of TFieldKind. The first match in schema order wins,
        // and fieldId stays untouched when there is none.
        if ((def.GetType() == 16 || def.GetType() == 17) && def.GetIndex() == targetTable) {
            fieldId = def.GetFieldId();
            return true;
        }
    }
    return false;
}
