#include "data/store/TTypeGroup.h"

#include <algorithm>
#include <type_traits>

#include "data/store/FieldValue.h"
#include "data/store/TProjectFileWriter.h"
#include "data/store/TTessarline.h"
#include "data/store/XmlNames.h"
#include "platform/Log.h"

void TFieldDef::Init(int32_t id, int32_t fieldType, int32_t from, int32_t to) {
    InitRange(id, fieldType, -2, from, to);
}

void TFieldDef::InitRange(int32_t id, int32_t fieldType, int32_t table, int32_t from, int32_t to) {
    Set(id, fieldType, kStorageProject, from, to, -1, -1, table);
}

void TFieldDef::Set(int32_t id, int32_t fieldType, int32_t storage, int32_t from, int32_t to,
                    int32_t saveFrom, int32_t saveTo, int32_t table) {
    fieldId = id;
    type = fieldType;
    storageClass = storage;
    projectFrom = from;
    projectTo = to;
    savegameFrom = saveFrom;
    savegameTo = saveTo;
    linkTable = table;
}

TTypeGroup::TTypeGroup(TTessarline* root, int32_t xmlNameId, int32_t tableIndex, int32_t storageClass,
                       int32_t projectFrom, int32_t projectTo, int32_t savegameFrom, int32_t savegameTo)
    : m_tableIndex(tableIndex), m_storageClass(storageClass), m_xmlNameId(xmlNameId),
      m_projectFrom(projectFrom), m_projectTo(projectTo), m_savegameFrom(savegameFrom),
      m_savegameTo(savegameTo), m_root(root), m_directory(nullptr) {
    m_plan.fill(fieldplan::kNotInline);
}

TTypeGroup::~TTypeGroup() {
    ReleaseDirectoryEntries();
}

void TTypeGroup::BindRoot(TTessarline* root) {
    m_root = root;
    m_directory = root ? &root->GetFieldDirectory() : nullptr;
    m_rootModified = root ? &root->ModifiedFlag() : &m_ownModified;
    BindDirectory();
}

// The directory's arrays are allocated by the first declaration.
void TTypeGroup::BindDirectory() {
    if (m_root && !m_directory) BindRoot(m_root); // a group that its root never registered
    if (!m_directory) return;
    m_entries = m_directory->entries.data();
    m_entryCount = static_cast<uint32_t>(m_directory->entries.size());
}

// The directory must not keep pointing into the list that goes now, even
// when the caller declares without clearing the directory first.
void TTypeGroup::ReleaseDirectoryEntries() {
    if (!m_directory) return;
    for (const TFieldDef& def : m_fields) {
        if (static_cast<uint32_t>(def.fieldId) >= m_directory->entries.size()) continue;
        TFieldDirectoryEntry& entry = m_directory->entries[def.fieldId];
        if (entry.holder != this) continue;
        entry.declared = 0;
        entry.holder = nullptr;
    }
}

TTypeGroup::TTypeGroup(TTessarline* root, int32_t xmlNameId, int32_t tableIndex, int32_t projectFrom,
                       int32_t projectTo)
    : TTypeGroup(root, xmlNameId, tableIndex, kStorageBoth, projectFrom, projectTo, -1, -1) {}

void TTypeGroup::Reset(int32_t schemaVersion, int32_t dataVersion) {
    BindDirectory();
    ReleaseDirectoryEntries();
    m_plan.fill(fieldplan::kNotInline);
    m_fields.clear();
    m_collected.clear();
    m_defaultImage.clear();
    m_constructed.clear();
    m_inlineSize = 0;
    m_outOfLineSize = 0;
    m_schemaVersion = schemaVersion;
    m_dataVersion = dataVersion;
    {
        // Another layout lacks other fields.
        TMutexLocker lock(&m_missingLock);
        m_missingReported.clear();
    }
    BindDirectory();
}

namespace {

// The range that places a field in the current layout: for a field of both
// kinds the wider bound of each end.
void EffectiveRange(const TFieldDef& def, int32_t& from, int32_t& to) {
    switch (def.storageClass) {
    case kStorageProject:
        from = def.projectFrom;
        to = def.projectTo;
        return;
    case kStorageSavegame:
        from = def.savegameFrom;
        to = def.savegameTo;
        return;
    default:
        from = def.projectFrom == -1 || def.savegameFrom == -1 ? -1
                                                               : std::max(def.projectFrom, def.savegameFrom);
        to = def.projectTo == -1 || def.savegameTo == -1 ? -1 : std::max(def.projectTo, def.savegameTo);
    }
}

// Whether a file of the version may hold the field. A field of both kinds is
// read by either of its ranges: a project keeps its values from the project
// range's first version on, even where savegames did not hold the field yet,
// so the value is there when its upgrade step runs.
bool IsStoredInVersion(const TFieldDef& def, int32_t version) {
    if (def.storageClass != kStorageBoth) {
        int32_t from, to;
        EffectiveRange(def, from, to);
        return IsVersionInRange(version, from, to);
    }
    return IsVersionInRange(version, def.projectFrom, def.projectTo) ||
           IsVersionInRange(version, def.savegameFrom, def.savegameTo);
}

// Values are aligned to their natural boundary so every slot can be read in
// place; the block sizes include the padding.
int32_t Place(int32_t& blockSize, uint32_t type) {
    int32_t align = static_cast<int32_t>(GetValueAlignment(type));
    int32_t offset = (blockSize + align - 1) / align * align;
    blockSize = offset + static_cast<int32_t>(GetValueSize(type));
    return offset;
}

} // namespace

void TTypeGroup::AddField(const TFieldDef& def) {
    BindDirectory();
    int32_t from, to;
    EffectiveRange(def, from, to);
    bool inSchema = IsStoredInVersion(def, m_schemaVersion);
    if (!inSchema && !IsVersionInRange(m_dataVersion, from, to)) return;
    if (!m_directory || def.fieldId < 0 || static_cast<uint32_t>(def.fieldId) >= m_entryCount) {
        if (GetLogLevel() >= 0) Log(0, L"Field id %d lies outside the field directory", def.fieldId);
        return;
    }
    TFieldDirectoryEntry& entry = m_directory->entries[def.fieldId];
    if (entry.holder && entry.holder != this) entry.holder->Unplan(def.fieldId);
    entry.owner = m_tableIndex;
    entry.position = static_cast<int32_t>(m_fields.size());
    entry.declared = 1;
    entry.holder = this;

    TFieldDef placed = def;
    if (to == -1 || m_dataVersion < to) {
        placed.outOfLine = 0;
        placed.offset = Place(m_inlineSize, def.type);
        placed.present = inSchema ? 1 : 0;
    } else {
        placed.outOfLine = 1;
        placed.offset = Place(m_outOfLineSize, def.type);
        placed.present = 1;
    }
    entry.type = static_cast<int8_t>(placed.type);
    entry.outOfLine = placed.outOfLine;
    entry.offset = placed.offset;
    Plan(placed);
    m_fields.push_back(placed);
    if (!placed.outOfLine) AddToDefaultImage(placed);
}

void TTypeGroup::Plan(const TFieldDef& placed) {
    if (static_cast<uint32_t>(placed.fieldId) >= static_cast<uint32_t>(fieldplan::kPlannedFieldIds)) return;
    bool inPlace = !placed.outOfLine && placed.offset < (1 << 24); // the word holds 24 bits of offset
    m_plan[placed.fieldId] =
        inPlace ? static_cast<uint32_t>(placed.offset) << 8 | static_cast<uint32_t>(placed.type)
                : fieldplan::kNotInline;
}

namespace {

// Values whose initial state may be copied as bytes into raw memory.
bool IsPlainBytesType(uint32_t type) {
    static_assert(std::is_trivially_copyable_v<bool> && std::is_trivially_copyable_v<int32_t> &&
                  std::is_trivially_copyable_v<float> && std::is_trivially_copyable_v<wxPoint> &&
                  std::is_trivially_copyable_v<TRect> && std::is_trivially_copyable_v<TLink>);
    switch (type) {
    case kTypeBool:
    case kTypeInt:
    case kTypeFloat:
    case kTypePoint:
    case kTypeRect:
    case kTypeLink:
        return true;
    default:
        return false;
    }
}

// The descriptor of every field a table lacks: type -1, no place.
const TFieldDef* MissingFieldPlaceholder() {
    static const TFieldDef placeholder;
    return &placeholder;
}

} // namespace

// Object creation copies the image instead of dispatching on every field's
// type; only strings, lists and sprites are still constructed one by one.
void TTypeGroup::AddToDefaultImage(const TFieldDef& placed) {
    m_defaultImage.resize(static_cast<size_t>(m_inlineSize), 0);
    if (IsPlainBytesType(static_cast<uint32_t>(placed.type)))
        InitValue(static_cast<uint32_t>(placed.type), m_defaultImage.data() + placed.offset);
    else
        m_constructed.push_back(InlineSlot{placed.offset, static_cast<uint32_t>(placed.type)});
}

const TFieldDef* TTypeGroup::MissingField(int32_t fieldId) const {
    if (GetLogLevel() >= 1)
        Log(1, L"Tried to access invalid field. Field %s (id: %d) does not exist in table %s (id: %d).",
            GetXmlNameString(fieldId).wc_str(), fieldId, GetXmlNameString(m_xmlNameId).wc_str(), m_xmlNameId);
    return MissingFieldPlaceholder();
}

bool TTypeGroup::ReportMissingField(int32_t fieldId, int32_t objectId) const {
    {
        TMutexLocker lock(&m_missingLock);
        if (!m_missingReported.insert({objectId, fieldId}).second) return false;
    }
    MissingField(fieldId);
    return true;
}

const TFieldDef* TTypeGroup::MissingFieldOf(int32_t fieldId, int32_t objectId) const {
    ReportMissingField(fieldId, objectId);
    return MissingFieldPlaceholder();
}

int32_t TTypeGroup::GetFieldType(int32_t fieldId, bool warn) const {
    const TFieldDef* def = warn ? FindField(fieldId) : HasField(fieldId);
    return def ? def->type : -1;
}

int32_t TTypeGroup::GetFieldLinkTable(int32_t fieldId) const {
    for (const TFieldDef& def : m_fields)
        if (def.fieldId == fieldId) return def.linkTable;
    return -2;
}

void TTypeGroup::CollectFields(bool savegame, bool linksOnly, bool inlineOnly) {
    m_collected.clear();
    if (!IsInStorageClass(savegame)) return;
    for (const TFieldDef& def : m_fields) {
        if (linksOnly && def.type != kTypeLink && def.type != kTypeLinkList) continue;
        if (!def.MatchesMode(savegame) || !def.present || (inlineOnly && def.outOfLine)) continue;
        m_collected.push_back(&def);
    }
}

bool TTypeGroup::IsIncludedInFile(const TProjectFileWriter& file) const {
    bool savegame = file.GetFlag();
    if (!IsInStorageClass(savegame)) return false;
    return savegame ? file.IsInVersionRange(m_savegameFrom, m_savegameTo)
                    : file.IsInVersionRange(m_projectFrom, m_projectTo);
}

void TTypeGroup::CallDefaultsHandler(TTessarlineObject* object) const {
    if (m_defaultsHandler) m_defaultsHandler(object);
}

bool TTypeGroup::CallTextHandler(TTessarlineObject* object, wxString& text) const {
    if (!m_textHandler) return false;
    text = m_textHandler(object);
    return true;
}
