#include "jobs/TeamFileListing.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorTranslation.h"

#include <unordered_set>

namespace {

constexpr int32_t kPathDepth = 3;

bool IsTextTable(int32_t table) {
    return table == eTexts || table == eTextLanguages;
}

std::string FieldWord(int32_t fieldId) {
    return tr("V" + std::string(GetXmlName(fieldId)));
}

// The stored name is UTF-8 already: a listing of thousands of changed
// objects needs no round trip through wide text.
std::string NameText(const TTessarlineObject& object) {
    return object.GetName().c_str();
}

std::string OwnName(const TTessarlineObject& object) {
    if (object.GetTableIndex() == -1) return tr("Game");
    if (object.GetTableIndex() == eSprites) return FieldWord(object.GetParentField());
    return NameText(object);
}

// An action held through a single link (a verb's or an item's action) has
// no name of its own worth showing: the field says what it is.
std::string ActionName(const TTessarlineObject& action) {
    const TTessarlineObject* holder = action.GetParent();
    const int32_t field = action.GetParentField();
    if (holder != nullptr && holder->GetFieldType(field) == kTypeLink && field != xn::AreaActionAction)
        return FieldWord(field);
    return NameText(action);
}

bool EndsPath(const TTessarlineObject* parent) {
    return parent == nullptr || parent->GetObjectId() == -1 || parent->GetTableIndex() == -1;
}

std::string Text(const TTesObjRef& object) {
    return object.Get() != nullptr ? TeamListingName(*object.Get()) : std::string();
}

} // namespace

std::string TeamListingName(const TTessarlineObject& object) {
    std::string path = OwnName(object);
    if (object.IsEmpty()) return path;
    const TTessarlineObject* current = &object;
    for (int32_t n = 0; n < kPathDepth; ++n) {
        const TTessarlineObject* parent = current->GetParent();
        if (EndsPath(parent)) break;
        const bool action = n == 0 && object.GetTableIndex() == eActionParts;
        path = (action ? ActionName(*parent) : OwnName(*parent)) + ": " + path;
        current = parent;
    }
    return path;
}

std::string TeamFieldLabel(int32_t fieldId) {
    const std::string name = GetXmlName(fieldId);
    return tr("V" + name) + " (" + name + ")";
}

std::string FormatConflictValue(const std::string& text, int32_t fieldType) {
    if (fieldType == kTypeBool) return tr(text);
    if (fieldType != kTypeLink) return text;
    if (text == "[empty]") return tr("EmptyLink");
    if (text == "[any]") return tr("AnyLink");
    return text;
}

TeamFileLists AnalyseTeamFile(TTessarline& master, TTessarline& imported) {
    TeamFileLists lists;
    // What the master deleted after the split must not come back with the
    // team file's copy of it.
    TObjectVector goneInMaster;
    master.CollectDeletedObjects(imported, goneInMaster);
    for (const TTesObjRef& object : goneInMaster) {
        TTessarlineObject* doomed = object.Get();
        if (doomed == nullptr || imported.FindObject(doomed->GetRef()) != doomed) continue;
        imported.DeleteObject(doomed, true, true);
    }

    TObjectVector created;
    imported.CollectNewObjects(created);
    for (const TTesObjRef& object : created)
        if (object.Get() != nullptr && !IsTextTable(object->GetTableIndex()))
            lists.newObjects.push_back(Text(object));

    imported.CollectDeletedObjects(master, lists.deleted);
    std::unordered_set<TTessarlineObject*> deletedSet;
    for (const TTesObjRef& object : lists.deleted)
        deletedSet.insert(object.Get());
    for (const TTesObjRef& object : lists.deleted) {
        if (object.Get() == nullptr || IsTextTable(object->GetTableIndex())) continue;
        if (deletedSet.count(object->GetParent()) != 0) continue;
        lists.deletedObjects.push_back(Text(object));
    }

    TObjectVector changed;
    imported.CollectChangedObjects(changed);
    for (const TTesObjRef& object : changed) {
        if (object.Get() == nullptr) continue;
        TTessarlineObject* mine =
            object->GetTableIndex() == -1 ? master.GetGameObjectPtr() : master.FindObject(object->GetRef());
        if (mine != nullptr) lists.changedObjects.push_back(TeamListingName(*mine));
    }
    return lists;
}
