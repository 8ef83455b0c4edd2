/*
 * Converts between object handles and two text forms: an id pair such as (3,12), table first, and
 * a path such as Objects[Door] with further field steps. ParseObjectReference chooses the form by
 * the outer parentheses. For a path, ResolveObjectPath finds the starting object and
 * ResolvePathFields follows the rest, each step moving a shared text position forward. Lookups use
 * the root given to SetObjectPathRoot, so it has to be set first. BuildObjectPath goes the other
 * way, climbing through the parents.
 */
#include "lua/ObjectReferences.h"

#include <array>
#include <cwchar>

#include "data/store/TTable.h"
#include "data/store/TTessarline.h"
#include "data/store/XmlNames.h"
#include "platform/Log.h"
#include "platform/TUtf8String.h"

namespace {

// Held, not owned: nothing here deletes it, so it must be replaced or cleared before the root is
// destroyed.
TTessarline* g_pathRoot = nullptr;

// Each type has its own ring of eight slots, so a returned reference keeps its text through the
// next seven calls; the eighth overwrites it. That allows several formatted ids in one expression.
template <class T> T& NextSlot() {
    static std::array<T, 8> ring;
    static size_t next = 0;
    T& slot = ring[next];
    next = (next + 1) % ring.size();
    return slot;
}

// Errors in the form of a path are logged at level 0 whatever warn says. The messages about a name
// that isn't found are at level 1 and depend on warn.
void PathError(const wchar_t* message) {
    if (GetLogLevel() >= 0) Log(0, L"%s", message);
}

bool IsNameEnd(wchar_t c) {
    return c == L'[' || c == L'.';
}

// The name that starts at pos, up to "[", "." or the end; pos moves behind it.
wxString TakeName(const wxString& text, size_t& pos) {
    // For "Objects[Door]" from 0 this gives "Objects" and leaves pos at 7. If pos is already on a
    // stop character, the name is empty.
    size_t start = pos;
    while (pos < text.Len() && !IsNameEnd(text.GetChar(static_cast<int>(pos))))
        ++pos;
    return text.Mid(static_cast<int>(start), static_cast<int>(pos - start));
}

// The bracketed name at pos (which holds "["), up to the first "]"; false
// when the bracket is not closed.
bool TakeBracketed(const wxString& text, size_t& pos, wxString& name) {
    const wchar_t* chars = text.wc_str();
    // Only "]" ends the name, so it may contain dots: "[Door.1]" gives "Door.1".
    const wchar_t* close = std::wcschr(chars + pos + 1, L']');
    if (!close) {
        PathError(L"Missing closing bracket.");
        return false;
    }
    // For "[Door]" at 0 the bracket closes at 5, so the length is 5 - 0 - 1 = 4 and pos becomes 6.
    name = wxString(chars + pos + 1, static_cast<size_t>(close - chars) - pos - 1);
    pos = static_cast<size_t>(close - chars) + 1;
    return true;
}

bool At(const wxString& text, size_t pos, wchar_t c) {
    return pos < text.Len() && text.GetChar(static_cast<int>(pos)) == c;
}

// The -1 test comes first, so an unknown name never reaches the schema.
bool HasFieldOf(TTessarline* root, int32_t tableIndex, int32_t fieldId) {
    return fieldId != -1 && root->GetTableSchema(tableIndex)->HasField(fieldId);
}

// One field step from current; pos is behind the step afterwards.
bool ResolveFieldStep(const wxString& steps, size_t& pos, TTesObjRef& current, bool warn) {
    if (!At(steps, pos, L'.')) {
        PathError(L"Expecting '.' before next field-name in path.");
        return false;
    }
    ++pos;
    wxString field = TakeName(steps, pos);
    std::string utf8 = field.ToUtf8();
    int32_t table = current.GetRef().tableIndex;
    int32_t fieldId = LuaFieldIdByName(g_pathRoot, table, utf8.data(), utf8.size());
    if (fieldId == -1) {
        if (GetLogLevel() >= 0) Log(0, L"Unknown data-field \"%s\".", field.wc_str());
        return false;
    }
    int32_t type = g_pathRoot->GetTableSchema(table)->GetFieldType(fieldId, false);
    if (type == kTypeLink) {
        // A single link has just one target, so an index is refused; a link list, below, requires
        // one.
        if (At(steps, pos, L'[')) {
            if (GetLogLevel() >= 0) Log(0, L"Field \"%s\" must not be indexed.", field.wc_str());
            return false;
        }
        current = current.GetLink(fieldId);
        return true;
    }
    if (type != kTypeLinkList) {
        if (GetLogLevel() >= 0) Log(0, L"Field \"%s\" is not a link-field.", field.wc_str());
        return false;
    }
    if (!At(steps, pos, L'[')) {
        PathError(
            L"Field is missing \"index\". You must give an object-name or a number in square-brackets.");
        return false;
    }
    wxString name;
    if (!TakeBracketed(steps, pos, name)) return false;
    // The search writes to a separate handle, and current changes only when the name is found.
    TTesObjRef found;
    if (!current.FindLinkedByNameUtf8(TUtf8String(name), fieldId, found)) {
        if (warn && GetLogLevel() > 0)
            Log(1, L"Can't find object \"%s\" in field \"%s\".", name.wc_str(), field.wc_str());
        return false;
    }
    current = found;
    return true;
}

// One number of at most nine digits and an optional minus, then the stop
// unit: the form the editor writes, read without the scanner.
// Wide units end at a 0; bytes end at their end.
template <class Unit> bool ReadPlainNumber(const Unit*& p, const Unit* end, Unit stop, int& value) {
    // The wide caller passes a null end, which p never equals; there the closing 0 stops the loop
    // because it isn't a digit.
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    int digits = 0;
    int number = 0;
    for (; p != end && *p >= '0' && *p <= '9'; ++p) {
        // Nine digits reach at most 999999999, which fits a 32-bit int, so the multiplication
        // can't overflow.
        if (++digits > 9) return false;
        number = number * 10 + (*p - '0');
    }
    // Also steps over the stop unit, so the next read begins right behind it. The end test must
    // precede the dereference for byte text, which needs no closing 0.
    if (digits == 0 || p == end || *p++ != stop) return false;
    value = negative ? -number : number;
    return true;
}

bool ReadPlainIdPair(const wxString& text, int& table, int& object) {
    const wchar_t* p = text.wc_str();
    // The parts run left to right and stop at the first mismatch, and the last test refuses
    // trailing text. "(3,12)" gives table 3 and object 12.
    return *p++ == L'(' && ReadPlainNumber<wchar_t>(p, nullptr, L',', table) &&
           ReadPlainNumber<wchar_t>(p, nullptr, L')', object) && *p == 0;
}

bool ResolveIdPairValues(int table, int object, TTesObjRef& out, bool warn) {
    if (object == -1 && table == -1) return true;
    // Table -1 stands for the game object whatever the object number: (-1,5) gives it too.
    if (table == -1 || TObjectId(object, table) == g_pathRoot->GetGameObject().GetRef()) {
        out = g_pathRoot->GetGameObject();
        return true;
    }
    TTable* found = g_pathRoot->GetTable(table);
    return found && found->GetObjectRef(TObjectId(object, table), out, !warn);
}

bool ResolveIdPair(const wxString& text, TTesObjRef& out, bool warn) {
    int table = -1, object = -1;
    if (!ReadPlainIdPair(text, table, object)) {
        // The plain reader may have stored the table before failing on the object, so both are
        // reset. swscanf then accepts looser forms such as "( 3, 12)", since %d skips leading
        // blanks.
        table = object = -1;
        std::swscanf(text.wc_str(), L"(%d,%d)", &table, &object);
    }
    return ResolveIdPairValues(table, object, out, warn);
}

} // namespace

// Works within the view's bounds and has no fallback to the scanner, so "( 3,12)" is refused here.
bool ReadPlainIdPairUtf8(std::string_view bytes, int& table, int& object) {
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    return p != end && *p++ == '(' && ReadPlainNumber(p, end, ',', table) && ReadPlainNumber(p, end, ')', object) &&
           p == end;
}

bool ResolvePlainIdPair(int table, int object, TTesObjRef& out, bool warn) {
    const bool ok = g_pathRoot && ResolveIdPairValues(table, object, out, warn);
    // A failed lookup, or one without a root, clears the handle so that no earlier object remains
    // in it.
    if (!ok) out.Reset();
    return ok;
}

void SetObjectPathRoot(TTessarline* root) {
    g_pathRoot = root;
}
TTessarline* GetObjectPathRoot() {
    return g_pathRoot;
}

// The text has the table first, as the readers above expect, while TObjectId's constructor takes
// the object first.
const wxString& FormatIdPair(const TObjectId& id) {
    wxString& slot = NextSlot<wxString>();
    slot = wxString::Format(L"(%d,%d)", id.tableIndex, id.objectId);
    return slot;
}

const std::string& FormatIdPairUtf8(const TObjectId& id) {
    std::string& slot = NextSlot<std::string>();
    slot = "(" + std::to_string(id.tableIndex) + "," + std::to_string(id.objectId) + ")";
    return slot;
}

bool ParseObjectReference(const wxString& text, TTesObjRef& out, bool warn) {
    // Empty text must leave here, because the test below looks at the last character.
    if (text.IsEmpty()) return false;
    bool ok = false;
    if (!g_pathRoot)
        ok = false;
    else if (text.GetChar(0) == L'(' && text.GetChar(static_cast<int>(text.Len()) - 1) == L')')
        ok = ResolveIdPair(text, out, warn);
    else
        ok = ResolveObjectPath(text, out, warn);
    if (!ok) out.Reset();
    return ok;
}

bool ResolveObjectPath(const wxString& path, TTesObjRef& out, bool warn) {
    if (!g_pathRoot) return false;
    size_t pos = 0;
    wxString tableName = TakeName(path, pos);
    // Tested before the table names, as the game object takes no index. "Game.Objects[Door]"
    // leaves ".Objects[Door]" for the field steps, and "Game" alone leaves nothing and gives the
    // game object.
    if (tableName == L"Game") {
        if (At(path, pos, L'[')) {
            PathError(L"Table \"Game\" must not be indexed. There is only one game-object.");
            return false;
        }
        out = g_pathRoot->GetGameObject();
        return ResolvePathFields(path.Mid(static_cast<int>(pos)), out, warn);
    }
    int32_t table = g_pathRoot->GetTableIndexByPluralName(tableName, true);
    if (table < 0) {
        PathError(L"Path must start with a valid table-name.");
        return false;
    }
    if (!At(path, pos, L'[')) {
        PathError(
            L"Table is missing \"index\". You must give an object-name or a number in square-brackets.");
        return false;
    }
    wxString name;
    if (!TakeBracketed(path, pos, name)) return false;
    TTable* found = g_pathRoot->GetTable(table);
    // out becomes the start of the field steps. If a later step fails, it may hold an object from
    // halfway; ParseObjectReference clears it, and a direct caller has to do so itself.
    if (!found || !found->FindObjectByName(name, out)) {
        if (warn && GetLogLevel() > 0)
            Log(1, L"Can't find object \"%s\" in table \"%s\".", name.wc_str(), tableName.wc_str());
        return false;
    }
    return ResolvePathFields(path.Mid(static_cast<int>(pos)), out, warn);
}

bool ResolvePathFields(const wxString& steps, TTesObjRef& current, bool warn) {
    if (!g_pathRoot) return steps.IsEmpty();
    size_t pos = 0;
    // A successful step consumes at least its dot, so the loop comes to an end.
    while (pos < steps.Len())
        if (!ResolveFieldStep(steps, pos, current, warn)) return false;
    return true;
}

wxString BuildObjectPath(const TTesObjRef& object, bool wholeChain) {
    if (object.IsEmpty() || !g_pathRoot) return wxString();
    TTesObjRef game = g_pathRoot->GetGameObject();
    std::vector<TTesObjRef> chain{object};
    bool reachedGame = object == game;
    // Climbs until the game object or an object without a parent, which then starts the path as a
    // table entry. Without wholeChain the object itself is that entry.
    while (wholeChain && !reachedGame) {
        TTesObjRef parent = chain.back().GetParent();
        if (parent.IsEmpty()) break;
        if (parent == game) {
            reachedGame = true;
            chain.push_back(parent);
            break;
        }
        chain.push_back(parent);
    }
    const TTesObjRef& top = chain.back();
    wxString path = top == game ? wxString(L"Game")
                                : g_pathRoot->GetTableNameWx(top.GetRef().tableIndex) + L"[" +
                                      top.GetName().ToWx() + L"]";
    // The top is already written, so the elements below it follow: with three in the chain, i is 1
    // and then 0. With one, the body doesn't run.
    for (size_t i = chain.size() - 1; i-- > 0;) {
        const TTesObjRef& element = chain[i];
        int32_t field = element.GetParentField();
        path += L".";
        path += GetXmlNameString(field);
        // The owner is the next element of the chain. Only a list field gets an index, matching
        // what ResolveFieldStep accepts.
        if (chain[i + 1].GetFieldType(field) == kTypeLinkList) path += L"[" + element.GetName().ToWx() + L"]";
    }
    return path;
}

int32_t FieldIdFromTaggedName(const wxString& name) {
    // The first character is dropped whatever it is, so at least one more is needed to form a
    // name.
    if (name.Len() < 2) return -1;
    std::string rest = name.Mid(1).ToUtf8();
    return LookupXmlNameId(rest.data(), rest.size());
}

void DropFieldPrefix(const char*& name, size_t& length) {
    // The capital after the V is what marks a prefix: "VName" becomes "Name", but "Visible" stays
    // whole. Only the pointer and length move; no text is copied.
    if (length >= 2 && name[0] == 'V' && name[1] >= 'A' && name[1] <= 'Z') {
        ++name;
        --length;
    }
}

int32_t LuaFieldIdByName(TTessarline* root, int32_t tableIndex, const char* name, size_t length) {
    if (!root) return -1;
    DropFieldPrefix(name, length);
    // Kept between calls so its capacity is reused, one per thread.
    thread_local std::string combined;
    combined = root->GetSingularName(tableIndex, false);
    combined.append(name, length);
    // The name with the table's singular in front wins over the bare one: "Name" in a table whose
    // singular is "Object" is tried as "ObjectName" first. The name lookup knows nothing of
    // tables, so each id must also be a field of this one.
    int32_t id = LookupXmlNameId(combined.data(), combined.size());
    if (HasFieldOf(root, tableIndex, id)) return id;
    id = LookupXmlNameId(name, length);
    return HasFieldOf(root, tableIndex, id) ? id : -1;
}
