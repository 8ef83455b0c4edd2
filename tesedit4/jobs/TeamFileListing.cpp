#include "jobs/TeamFileListing.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorTranslation.h"

#include <array>
#include <string_view>
#include <unordered_set>

namespace {

constexpr int32_t kPathDepth = 3;

bool IsTextTable(int32_t table) {
    return table == eTexts || table == eTextLanguages;
}

std::string FieldWord(int32_t fieldId) {
    return tr("V" + std::string(GetXmlName(fieldId)));
}

// One name of a listed path: a view of the stored name, which is UTF-8
// already, or a translated word kept here. A listing of thousands of changed
// objects then copies each name once, into the finished path.
class TPathPart {
public:
    TPathPart() = default;
    TPathPart(const TPathPart&) = delete; // the view may point into the word
    TPathPart& operator=(const TPathPart&) = delete;

    void SetName(const TTessarlineObject& object) { m_text = object.GetName().c_str(); }
    void SetWord(std::string word) {
        m_word = std::move(word);
        m_text = m_word;
    }
    std::string_view Text() const { return m_text; }

private:
    std::string m_word;
    std::string_view m_text;
};

void SetOwnName(const TTessarlineObject& object, TPathPart& part) {
    if (object.GetTableIndex() == -1) return part.SetWord(tr("Game"));
    if (object.GetTableIndex() == eSprites) return part.SetWord(FieldWord(object.GetParentField()));
    part.SetName(object);
}

// An action held through a single link (a verb's or an item's action) has
// no name of its own worth showing: the field says what it is.
void SetActionName(const TTessarlineObject& action, TPathPart& part) {
    const TTessarlineObject* holder = action.GetParent();
    const int32_t field = action.GetParentField();
    if (holder != nullptr && holder->GetFieldType(field) == kTypeLink && field != xn::AreaActionAction)
        return part.SetWord(FieldWord(field));
    part.SetName(action);
}

bool EndsPath(const TTessarlineObject* parent) {
    return parent == nullptr || parent->GetObjectId() == -1 || parent->GetTableIndex() == -1;
}

// An object and its parents up to kPathDepth of them, null after the end.
using TPath = std::array<const TTessarlineObject*, kPathDepth + 1>;

// The next object up a path; null at the end and after it. An empty
// object has no parent.
const TTessarlineObject* NextOnPath(const TTessarlineObject* current) {
    if (current == nullptr) return nullptr;
    const TTessarlineObject* parent = current->GetParent();
    return EndsPath(parent) ? nullptr : parent;
}

std::string PathText(const TPath& path) {
    // The object's own name first, its parents' after it.
    TPathPart parts[kPathDepth + 1];
    SetOwnName(*path[0], parts[0]);
    int32_t count = 1;
    for (; count <= kPathDepth && path[count] != nullptr; ++count) {
        if (count == 1 && path[0]->GetTableIndex() == eActionParts)
            SetActionName(*path[1], parts[1]);
        else
            SetOwnName(*path[count], parts[count]);
    }
    size_t size = 0;
    for (int32_t n = 0; n < count; ++n)
        size += parts[n].Text().size() + 2;
    std::string text;
    text.reserve(size);
    for (int32_t n = count - 1; n > 0; --n)
        text.append(parts[n].Text()).append(": ");
    return text.append(parts[0].Text());
}

// The names of many objects. Their paths are followed a level at a time
// across all of them: the parent lookups of one level do not wait on each
// other, so the processor overlaps their reads of memory, where a path at a
// time waits for every object in turn (thousands of changed objects spread
// over the whole project).
std::vector<std::string> ListingNames(const std::vector<const TTessarlineObject*>& objects) {
    std::vector<TPath> paths(objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        paths[i][0] = objects[i];
    for (size_t level = 1; level <= kPathDepth; ++level)
        for (TPath& path : paths)
            path[level] = NextOnPath(path[level - 1]);
    std::vector<std::string> names;
    names.reserve(paths.size());
    for (const TPath& path : paths)
        names.push_back(PathText(path));
    return names;
}

} // namespace

std::string TeamListingName(const TTessarlineObject& object) {
    TPath path{&object};
    for (size_t level = 1; level <= kPathDepth; ++level)
        path[level] = NextOnPath(path[level - 1]);
    return PathText(path);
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
    std::vector<const TTessarlineObject*> listed;
    for (const TTesObjRef& object : created)
        if (object.Get() != nullptr && !IsTextTable(object->GetTableIndex())) listed.push_back(object.Get());
    lists.newObjects = ListingNames(listed);

    imported.CollectDeletedObjects(master, lists.deleted);
    std::unordered_set<TTessarlineObject*> deletedSet;
    for (const TTesObjRef& object : lists.deleted)
        deletedSet.insert(object.Get());
    listed.clear();
    for (const TTesObjRef& object : lists.deleted) {
        if (object.Get() == nullptr || IsTextTable(object->GetTableIndex())) continue;
        if (deletedSet.count(object->GetParent()) != 0) continue;
        listed.push_back(object.Get());
    }
    lists.deletedObjects = ListingNames(listed);

    TObjectVector changed;
    imported.CollectChangedObjects(changed);
    listed.clear();
    for (const TTesObjRef& object : changed) {
        if (object.Get() == nullptr) continue;
        const TTessarlineObject* mine =
            object->GetTableIndex() == -1 ? master.GetGameObjectPtr() : master.FindObject(object->GetRef());
        if (mine != nullptr) listed.push_back(mine);
    }
    lists.changedObjects = ListingNames(listed);
    return lists;
}
