#include "files/KbinProject.h"

#include "data/store/FieldValue.h"
#include "data/store/LoadSaveProgress.h"
#include "data/store/StoreHooks.h"
#include "data/store/TObjectIdIndex.h"
#include "data/store/TTable.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/TTypeGroup.h"
#include "files/FormatLog.h"
#include "files/FormatNameIds.h"
#include "files/KbinTree.h"
#include "files/ReadLinkCheck.h"
#include "files/TBackgroundInflate.h"
#include "files/TKedFile.h"
#include "files/TMemoryBuffer.h"
#include "files/TXMLWriter.h"
#include "platform/TFileStream.h"
#include "platform/TTextBlocks.h"
#include "platform/wxFileName.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

namespace {

constexpr uint64_t kSaveCapacity = 31457280; // 30 MiB
// zlib cannot inflate more than about 1032 bytes out of one; a header that
// claims more is damaged.
constexpr uint64_t kMaxInflateRatio = 1100;

// Tags of fields an old build wrote into the game entry: a skipped number and
// the build rules under their old id.
enum : uint16_t {
    kTagOldBuildSkip = 796,
    kTagOldBuildRules = 797,
    kFieldBuildRules = 804,
};

// ---------------------------------------------------------------- values

void WriteString(const TUtf8String& s) {
    KbinAppendU32(static_cast<uint32_t>(s.GetSize()));
    if (s.GetSize() > 0) KbinAppendBytes(s.c_str(), uint64_t(s.GetSize()));
}

bool ReadKbinString(TUtf8String& s) {
    uint32_t n = 0;
    if (!KbinReadU32(n) || !KbinHas(n)) return false;
    if (n == 0) {
        s.Clear();
        return true;
    }
    const char* bytes = reinterpret_cast<const char*>(KbinBuffer().GetData() + KbinPosition);
    s.AssignRange(bytes, bytes + n);
    KbinPosition += n;
    return true;
}

void WriteRect(const TRect& r) {
    KbinAppendI32(r.x);
    KbinAppendI32(r.y);
    KbinAppendI32(r.width);
    KbinAppendI32(r.height);
}

bool ReadRect(TRect& r) {
    return KbinReadI32(r.x) && KbinReadI32(r.y) && KbinReadI32(r.width) && KbinReadI32(r.height);
}

void WritePoint(const wxPoint& p) {
    KbinAppendI32(p.x);
    KbinAppendI32(p.y);
}

bool ReadPoint(wxPoint& p) {
    return KbinReadI32(p.x) && KbinReadI32(p.y);
}

void WriteSprite(const TSprite& s) {
    WriteString(s.path);
    KbinAppendI32(s.pause);
    WriteString(s.name);
    WritePoint(s.position);
    KbinAppendI32(2);
    KbinAppendI32(0);
}

bool ReadSprite(TSprite& s) {
    int32_t unused[2];
    return ReadKbinString(s.path) && KbinReadI32(s.pause) && ReadKbinString(s.name) &&
           ReadPoint(s.position) && KbinReadI32(unused[0]) && KbinReadI32(unused[1]);
}

void WriteLink(const TLink& l) {
    KbinAppendI32(l.target.objectId);
    KbinAppendI32(l.target.tableIndex);
    KbinAppendByte(l.IsAny() ? 1 : 0);
    KbinAppendByte(l.IsOwning() ? 1 : 0);
}

bool ReadLink(TLink& l, int fieldId) {
    int32_t id, table;
    uint8_t any, owning;
    if (!KbinReadI32(id) || !KbinReadI32(table) || !KbinReadBytes(&any, 1) || !KbinReadBytes(&owning, 1))
        return false;
    l.Set(id, table, fieldId, owning != 0, any != 0);
    return true;
}

void WriteRecord(const TTextRecord& r) {
    WriteString(r.text);
    WriteString(r.sound);
    KbinAppendI32(r.language);
}

bool ReadRecord(TTextRecord& r) {
    return ReadKbinString(r.text) && ReadKbinString(r.sound) && KbinReadI32(r.language);
}

// A list count, refused when even the smallest elements could not fit in
// what is left (no allocation from a damaged count).
bool ReadCount(uint32_t& count, uint64_t minElementSize) {
    return KbinReadU32(count) && KbinHas(uint64_t(count) * minElementSize);
}

template <typename T, typename Writer> void WriteList(const std::vector<T>& list, Writer write) {
    KbinAppendU32(static_cast<uint32_t>(list.size()));
    for (const T& e : list)
        write(e);
}

template <typename T, typename Reader> bool ReadList(std::vector<T>& list, uint64_t minSize, Reader read) {
    uint32_t count;
    if (!ReadCount(count, minSize)) return false;
    list.resize(count);
    for (T& e : list)
        if (!read(e)) return false;
    return true;
}

bool ReadI32(int32_t& v) {
    return KbinReadI32(v);
}
bool ReadF32(float& v) {
    return KbinReadBytes(&v, 4);
}

} // namespace

void WriteKbinValue(void* slot, int type) {
    switch (type) {
    case kTypeBool:
        KbinAppendByte(*AsBoolValue(slot) ? 1 : 0);
        break;
    case kTypeInt:
        KbinAppendI32(*AsIntValue(slot));
        break;
    case kTypeString:
        WriteString(*AsStringValue(slot));
        break;
    case kTypePath: {
        TUtf8String& path = *AsPathValue(slot);
        if (path.GetSize() > 0) BackslashesToSlashes(path.Data());
        WriteString(path);
        break;
    }
    case kTypeFloat:
        KbinAppendBytes(AsFloatValue(slot), 4);
        break;
    case kTypeRectList:
        WriteList(*AsRectListValue(slot), WriteRect);
        break;
    case kTypeSpriteList:
        WriteList(*AsSpriteListValue(slot), WriteSprite);
        break;
    case kTypePointList:
        WriteList(*AsPointListValue(slot), WritePoint);
        break;
    case kTypeStringList:
        WriteList(*AsStringListValue(slot), WriteString);
        break;
    case kTypeIntList:
        WriteList(*AsIntListValue(slot), KbinAppendI32);
        break;
    case kTypePathList:
        WriteList(*AsPathListValue(slot), WriteString);
        break;
    case kTypeFloatList:
        WriteList(*AsFloatListValue(slot), [](float f) { KbinAppendBytes(&f, 4); });
        break;
    case kTypePoint:
        WritePoint(*AsPointValue(slot));
        break;
    case kTypeRect:
        WriteRect(*AsRectValue(slot));
        break;
    case kTypeSprite:
        WriteSprite(*AsSpriteValue(slot));
        break;
    case kTypeLink:
        WriteLink(*AsLinkValue(slot));
        break;
    case kTypeLinkList:
        WriteList(*AsLinkListValue(slot), WriteLink);
        break;
    case kTypeRecordList:
        WriteList(*AsRecordListValue(slot), WriteRecord);
        break;
    case kTypeBoolList: {
        const TBoolList& list = *AsBoolListValue(slot);
        KbinAppendU32(static_cast<uint32_t>(list.size()));
        for (bool b : list)
            KbinAppendByte(b ? 1 : 0);
        break;
    }
    default:
        break;
    }
}

bool ReadKbinValue(void* slot, int type, int fieldId) {
    switch (type) {
    case kTypeBool: {
        uint8_t b;
        if (!KbinReadBytes(&b, 1)) return false;
        *AsBoolValue(slot) = b != 0;
        return true;
    }
    case kTypeInt:
        return KbinReadI32(*AsIntValue(slot));
    case kTypeString:
        return ReadKbinString(*AsStringValue(slot));
    case kTypePath:
        return ReadKbinString(*AsPathValue(slot));
    case kTypeFloat:
        return ReadF32(*AsFloatValue(slot));
    case kTypeRectList:
        return ReadList(*AsRectListValue(slot), 16, ReadRect);
    case kTypeSpriteList:
        return ReadList(*AsSpriteListValue(slot), 28, ReadSprite);
    case kTypePointList:
        return ReadList(*AsPointListValue(slot), 8, ReadPoint);
    case kTypeStringList:
        return ReadList(*AsStringListValue(slot), 4, ReadKbinString);
    case kTypeIntList:
        return ReadList(*AsIntListValue(slot), 4, ReadI32);
    case kTypePathList:
        return ReadList(*AsPathListValue(slot), 4, ReadKbinString);
    case kTypeFloatList:
        return ReadList(*AsFloatListValue(slot), 4, ReadF32);
    case kTypePoint:
        return ReadPoint(*AsPointValue(slot));
    case kTypeRect:
        return ReadRect(*AsRectValue(slot));
    case kTypeSprite:
        return ReadSprite(*AsSpriteValue(slot));
    case kTypeLink:
        return ReadLink(*AsLinkValue(slot), fieldId);
    case kTypeLinkList:
        return ReadList(*AsLinkListValue(slot), 10, [fieldId](TLink& l) { return ReadLink(l, fieldId); });
    case kTypeRecordList:
        return ReadList(*AsRecordListValue(slot), 12, ReadRecord);
    case kTypeBoolList: {
        uint32_t count;
        if (!ReadCount(count, 1)) return false;
        TBoolList& list = *AsBoolListValue(slot);
        list.resize(count);
        for (uint32_t i = 0; i < count; ++i)
            list[i] = KbinBuffer().GetData()[KbinPosition + i] != 0;
        KbinPosition += count;
        return true;
    }
    default:
        return true;
    }
}

void PackKbinBlock() {
    const uint64_t plainSize = KbinBuffer().GetSize();
    if (!KbinBuffer().Compress()) return;
    if (KbinBuffer().GetSize() == plainSize) KbinBuffer().Decompress(plainSize);
}

// ---------------------------------------------------------------- saving

namespace {

bool WrittenWithHeader(bool savegame, const TTypeGroup* group) {
    return !savegame || group->GetStorageClass() == kStorageSavegame;
}

void AddFieldChildren(TKbinNode& node, const TTypeGroup* group) {
    for (const TFieldDef* def : group->GetFieldListAddr())
        node.Add(static_cast<uint16_t>(def->GetFieldId()));
}

// False when a node would hold more entries than a reader accepts.
bool FitsReader(const TKbinNode& node) {
    if (node.children.size() > size_t(kKbinMaxChildren)) {
        FormatLogError(L"Cannot save: entry %d would hold %d values, at most %d can be read back",
                       int(node.tag), int(node.children.size()), kKbinMaxChildren);
        return false;
    }
    for (const TKbinNode& child : node.children)
        if (!FitsReader(child)) return false;
    return true;
}

bool BuildTree(TTessarline* root, TKbinNode& tree, bool savegame, TProgressReceiver* progress) {
    tree.tag = fid::kProjectRoot;
    tree.Add(fid::kProjectType);
    tree.Add(fid::kRevision);
    tree.Add(fid::kVersion);
    TTessarlineObject* game = root->GetGameObjectPtr();
    if (!game || game->IsEmpty() || !game->GetSchemaField()) return false;
    TKbinNode& gameEntry = tree.Add(fid::kGame);
    PostLoadSave(progress, L"ProgressSave%s", -1, true);
    TTypeGroup* gameGroup = game->GetSchemaField();
    gameGroup->CollectFields(savegame, false, true);
    AddFieldChildren(gameEntry, gameGroup);
    for (TTable* table : root->GetTablesInOrder()) {
        TTypeGroup* group = table->GetSchema();
        if (!group) continue;
        group->CollectFields(savegame, false, true);
        if (!group->IsInStorageClass(savegame)) continue;
        TKbinNode& entry = tree.Add(static_cast<uint16_t>(table->GetClassId()));
        TKbinNode& tmpl = entry.Add(static_cast<uint16_t>(group->GetObjectXmlId()));
        bool header = WrittenWithHeader(savegame, group);
        if (header) tmpl.Add(fid::kName);
        tmpl.Add(fid::kId);
        tmpl.Add(fid::kOrder);
        if (header) tmpl.Add(fid::kLastModified);
        AddFieldChildren(tmpl, group);
    }
    return FitsReader(tree);
}

void WriteObjectValues(TTessarlineObject* object, TTypeGroup* group) {
    for (const TFieldDef* def : group->GetFieldListAddr())
        WriteKbinValue(object->GetFieldAddress(def), def->GetType());
}

uint32_t WriteValues(TTessarline* root, bool savegame, TProgressReceiver* progress) {
    KbinAppendU32(kKbinSectionMarker);
    KbinAppendI32(root->GetProjectType());
    KbinAppendI32(root->GetRevision());
    KbinAppendI32(root->GetDataVersion());
    TTessarlineObject* game = root->GetGameObjectPtr();
    TTypeGroup* gameGroup = game->GetSchemaField();
    KbinAppendI32(game->GetStamp());
    gameGroup->CollectFields(savegame, false, true);
    WriteObjectValues(game, gameGroup);
    uint32_t objectCount = 0;
    for (TTable* table : root->GetTablesInOrder()) {
        TTypeGroup* group = table->GetSchema();
        PostLoadSave(progress, L"ProgressSave%s", table->GetTableIndex(), true);
        if (!group) continue;
        group->CollectFields(savegame, false, true);
        if (!group->IsInStorageClass(savegame)) continue;
        bool header = WrittenWithHeader(savegame, group);
        KbinAppendU32(kKbinSectionMarker);
        KbinAppendI32(table->GetBaseline());
        TObjectVector objects;
        table->GetObjects(objects, false);
        uint32_t live = 0;
        for (const TTesObjRef& ref : objects)
            if (ref.Get() && !ref.Get()->IsEmpty() && !ref.Get()->IsMarked()) ++live;
        KbinAppendU32(live);
        objectCount += live;
        for (const TTesObjRef& ref : objects) {
            TTessarlineObject* o = ref.Get();
            if (!o || o->IsEmpty() || o->IsMarked()) continue;
            if (header) WriteString(o->GetName());
            KbinAppendI32(o->GetObjectId());
            KbinAppendI32(o->GetSortIndex());
            if (header) KbinAppendI32(o->GetStamp());
            WriteObjectValues(o, group);
        }
        PostLoadSave(progress, L"ProgressSave%s", table->GetTableIndex(), true);
    }
    return objectCount;
}

void AppendLE32(TMemoryBuffer& buffer, uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    buffer.Append(b, 4);
}

bool WriteFile(const wxString& name, bool masked, uint32_t objectCount, uint64_t dataSize,
               TReplaceBackup backup) {
    TFileStream out;
    if (!out.OpenReplacing(name, backup)) {
        if (FormatLogEnabled(0)) FormatLogError(L"can't open %ls", name.wc_str());
        return false;
    }
    TMemoryBuffer header;
    uint32_t key = masked ? objectCount ^ kKbinKeyConstant : 0;
    if (masked) {
        const uint8_t magic[4] = {0x03, 0x00, 0x02, 0x05};
        header.Append(magic, 4);
        AppendLE32(header, key);
    } else {
        header.Append("KBIN", 4);
        AppendLE32(header, objectCount);
    }
    AppendLE32(header, uint32_t(dataSize) ^ key);
    PackKbinBlock();
    if (masked) KbinBuffer().ScrambleWithSeed(key);
    AppendLE32(header, uint32_t(KbinBuffer().GetSize()) ^ key);
    bool ok = out.Write(header.GetData(), header.GetSize()) == header.GetSize();
    ok = ok && out.Write(KbinBuffer().GetData(), KbinBuffer().GetSize()) == KbinBuffer().GetSize();
    // The file keeps its old version unless the whole new one is on disk.
    if (ok)
        ok = out.Close();
    else
        out.Abandon();
    if (!ok && FormatLogEnabled(0)) FormatLogError(L"Could not write file '%ls'", name.wc_str());
    return ok;
}

void WriteToWriter(TXMLStringWriter& writer, uint32_t objectCount, uint64_t dataSize) {
    TMemoryBuffer& out = *writer.GetBuffer();
    out.ResetLength();
    out.Append("KBIN", 4);
    AppendLE32(out, objectCount);
    AppendLE32(out, uint32_t(dataSize));
    PackKbinBlock();
    AppendLE32(out, uint32_t(KbinBuffer().GetSize()));
    out.Append(KbinBuffer().GetData(), KbinBuffer().GetSize());
}

void FreeKbinBuffer() {
    KbinBuffer().ResetLength();
    KbinBuffer().Clear();
    KbinPosition = 0;
}

} // namespace

bool SaveProjectKbin(TTessarline* root, const wxString& name, TProgressReceiver* progress, bool savegame,
                     TXMLStringWriter* writer) {
    bool masked = !writer && wxFileName::GetExt(name) == wxString(L"kxx");
    return SaveProjectKbinAs(root, name, masked, progress, savegame, writer);
}

bool SaveProjectKbinAs(TTessarline* root, const wxString& name, bool masked, TProgressReceiver* progress,
                       bool savegame, TXMLStringWriter* writer, TReplaceBackup backup) {
    root->DeclareSchema(root->GetDataVersion());
    KbinBuffer().Prepare(kSaveCapacity);
    KbinPosition = 0;
    TKbinNode tree;
    if (!BuildTree(root, tree, savegame, progress)) {
        FreeKbinBuffer();
        return false;
    }
    if (writer) masked = false;
    WriteKbinNode(tree, masked);
    uint32_t objectCount = WriteValues(root, savegame, progress);
    uint64_t dataSize = KbinBuffer().GetSize();
    PostLoadSave(progress, L"Saving", -1, false);
    bool ok = true;
    if (dataSize > 0xFFFFFFFFull) {
        FormatLogError(L"Cannot save: project data of %lld bytes is larger than the format holds",
                       (long long)dataSize);
        ok = false;
    } else if (writer) {
        WriteToWriter(*writer, objectCount, dataSize);
    } else {
        ok = WriteFile(name, masked, objectCount, dataSize, backup);
    }
    FreeKbinBuffer();
    return ok;
}

// ---------------------------------------------------------------- loading

namespace {

bool Corrupt(const wchar_t* what) {
    if (FormatLogEnabled(0))
        FormatLogError(L"Failed to read binary project file: %ls. File is corrupt.", what);
    return false;
}

uint32_t LittleEndian32(const uint8_t* b) {
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

// Header and data block into KbinBuffer, unmasked; a compressed block starts
// inflating there, to be read as it arrives. dataSize: the block's plain size.
bool ReadBlock(TKedFile& file, bool masked, TBackgroundInflate& inflate, uint32_t& dataSize) {
    uint8_t header[12]; // after the magic: object count (or key), data size, stored size
    if (file.Read(header, 12) != 12) return Corrupt(L"the header is incomplete");
    uint32_t key = LittleEndian32(header);
    dataSize = LittleEndian32(header + 4);
    uint32_t storedSize = LittleEndian32(header + 8);
    if (masked) dataSize ^= key, storedSize ^= key;
    int64_t left = file.GetSize() - file.Tell();
    if (int64_t(storedSize) > left) return Corrupt(L"the data block is shorter than its header says");
    if (uint64_t(dataSize) > uint64_t(storedSize) * kMaxInflateRatio + 1024)
        return Corrupt(L"the header's sizes do not fit together");
    if (storedSize == 0) {
        KbinBuffer().Prepare(1);
    } else if (file.ReadAll(KbinBuffer(), storedSize) != int64_t(storedSize)) {
        return Corrupt(L"the data block is incomplete");
    }
    if (masked) KbinBuffer().ScrambleWithSeed(key);
    if (storedSize != dataSize && !inflate.Start(KbinBuffer(), KbinBuffer(), dataSize))
        return Corrupt(L"the data block does not inflate");
    return true;
}

// The end of the block's inflate. The values may have been read (or have
// failed) on bytes that arrived before the stream turned out damaged.
bool InflateEnded(TBackgroundInflate& inflate) {
    switch (inflate.Finish()) {
    case TBackgroundInflate::TResult::kInflated:
        return true;
    case TBackgroundInflate::TResult::kWrongSize:
        return Corrupt(L"the data block inflates to the wrong size");
    default:
        return Corrupt(L"the data block does not inflate");
    }
}

struct TKbinLoad {
    TTessarline* root = nullptr;
    bool savegame = false;
    bool fromFile = false;
    bool stamps = false;
    int mode = 2;
    TProgressReceiver* progress = nullptr;
    float fractionScale = 0.0f; // LoadSaveFraction per byte of the data block
    TTextBlocks texts;          // the memory of the names and texts read
};

void LinkStepBefore(TKbinLoad& l, TTessarlineObject* owner, int type, void* slot, int fieldId) {
    if (type == kTypeLink) {
        const TLink& link = *AsLinkValue(slot);
        if (!link.GetTarget().IsEmpty() && !link.IsOwning())
            l.root->RemoveBackReference(owner->GetRef(), link.GetTarget(), fieldId);
    } else if (type == kTypeLinkList) {
        TLinkList& list = *AsLinkListValue(slot);
        for (const TLink& link : list)
            if (!link.IsOwning()) l.root->RemoveBackReference(owner->GetRef(), link.GetTarget(), fieldId);
        list.clear();
        if (StoreHooks().dropLuaObjectRefs) StoreHooks().dropLuaObjectRefs(owner->GetRef(), fieldId);
    }
}

void RegisterLink(TKbinLoad& l, TTessarlineObject* owner, const TLink& link, int fieldId) {
    // An empty link refers to nothing: there is no back-reference to keep.
    if (link.IsAny() || link.GetTarget().IsEmpty()) return;
    if (link.IsOwning())
        l.root->AddPendingParent(owner->GetRef(), link.GetTarget(), fieldId);
    else
        l.root->UpdateBackReferences(owner->GetRef(), link.GetTarget(), fieldId, false);
}

void LinkStepAfter(TKbinLoad& l, TTessarlineObject* owner, int type, void* slot, int fieldId) {
    if (type == kTypeLink) RegisterLink(l, owner, *AsLinkValue(slot), fieldId);
    if (type == kTypeLinkList)
        for (const TLink& link : *AsLinkListValue(slot))
            RegisterLink(l, owner, link, fieldId);
}

// What the field cannot hold goes before the links are registered
// (ReadLinkCheck.h): a single link becomes empty, a list loses the entry.
bool FitsField(const TTessarlineObject* owner, int32_t fieldTable, const TLink& link) {
    return KeepReadLink(fieldTable, owner->GetRef(), link.GetFieldId(), link.GetTarget(), link.IsAny());
}

void KeepFittingLink(const TTessarlineObject* owner, int32_t fieldTable, TLink& link) {
    if (!FitsField(owner, fieldTable, link)) link.Set(-1, -1, link.GetFieldId(), false, false);
}

void KeepFittingLinks(const TTessarlineObject* owner, int32_t fieldTable, TLinkList& list) {
    if (fieldTable == linkcheck::kAnyTable) return;
    std::erase_if(list, [&](const TLink& link) { return !FitsField(owner, fieldTable, link); });
}

void KeepFittingValue(const TTessarlineObject* owner, const TFieldDef* def, int type, void* slot) {
    if (type == kTypeLink) KeepFittingLink(owner, def->GetLinkTable(), *AsLinkValue(slot));
    if (type == kTypeLinkList) KeepFittingLinks(owner, def->GetLinkTable(), *AsLinkListValue(slot));
}

// One tagged field value of an object; false when the value cannot be read or
// its tag is unknown (its bytes cannot be skipped, so nothing after it could
// be read in step).
// A value read past: it goes into a slot of its own, never into an object.
bool SkipKbinValue(int type, int fieldId) {
    alignas(8) unsigned char slot[64];
    if (GetValueSize(uint32_t(type)) > sizeof slot) return false;
    InitValue(uint32_t(type), slot);
    const bool read = ReadKbinValue(slot, type, fieldId);
    DestroyValue(uint32_t(type), slot, nullptr);
    return read;
}

bool ReadField(TKbinLoad& l, TTessarlineObject* object, const TTypeGroup* group, int tag, bool before,
               bool after) {
    const TFieldDef* def = group->FindField(tag);
    int type = def->GetType();
    if (type < 0) {
        if (FormatLogEnabled(0))
            FormatLogError(L"Failed to read binary project file: field %d is unknown to table %d.", tag,
                           group->GetTableIndex());
        return false;
    }
    // A savegame holds running state only: the game's own data (scripts,
    // action parts and the rest) always comes from the game file.
    if (l.savegame && !def->MatchesMode(true)) return SkipKbinValue(type, tag);
    void* slot = object->GetFieldAddress(def);
    bool link = type == kTypeLink || type == kTypeLinkList;
    if (link && before) LinkStepBefore(l, object, type, slot, tag);
    if (!ReadKbinValue(slot, type, tag)) return Corrupt(L"a value ends early");
    if (link) KeepFittingValue(object, def, type, slot);
    if (link && after) LinkStepAfter(l, object, type, slot, tag);
    return true;
}

bool ReadGame(TKbinLoad& l, const TKbinNode& entry) {
    PostLoadSave(l.progress, L"ProgressLoad%s", -1, true);
    TTessarlineObject* game = l.root->GetGameObjectPtr();
    TTypeGroup* group = game ? game->GetSchemaField() : nullptr;
    if (!group) return true;
    int32_t stamp;
    if (l.stamps && !KbinReadI32(stamp)) return Corrupt(L"the game object ends early");
    for (const TKbinNode& child : entry.children) {
        int tag = child.tag;
        if (tag == fid::kName || tag == fid::kId || tag == fid::kOrder || tag == fid::kLastModified) continue;
        if (tag == kTagOldBuildSkip) {
            int32_t skipped;
            if (!KbinReadI32(skipped)) return Corrupt(L"the game object ends early");
            continue;
        }
        if (tag == kTagOldBuildRules) tag = kFieldBuildRules;
        if (!ReadField(l, game, group, tag, l.savegame && l.fromFile, l.fromFile)) return false;
    }
    game->InitHeader(1, 1, 0, TUtf8String());
    if (!l.savegame) group->CallCompletedHandler(game);
    return true;
}

// The bytes a value of fixed size takes in the stream, which are the bytes of
// its slot as well (little-endian numbers and IEEE floats, in the members'
// order); 0 for the other types.
uint32_t FixedValueSize(int type) {
    static_assert(std::endian::native == std::endian::little, "stream numbers are copied as they are");
    static_assert(sizeof(bool) == 1 && sizeof(int32_t) == 4 && sizeof(float) == 4);
    static_assert(sizeof(wxPoint) == 8 && offsetof(wxPoint, y) == 4);
    static_assert(sizeof(TRect) == 16 && offsetof(TRect, y) == 4 && offsetof(TRect, width) == 8 &&
                  offsetof(TRect, height) == 12);
    switch (type) {
    case kTypeBool:
        return 1;
    case kTypeInt:
    case kTypeFloat:
        return 4;
    case kTypePoint:
        return 8;
    case kTypeRect:
        return 16;
    default:
        return 0;
    }
}

// One value, or a run of values of fixed size, of every object of a table:
// its reader and its place, settled when the table's plan is made.
struct TReadStep {
    enum TKind : uint8_t { kCopy, kText, kLink, kLinkList, kRecordList, kOther, kSkip };
    TKind kind = kOther;
    int32_t offset = -1; // in the inline block; unused for kOther
    uint32_t size = 0;   // kCopy: the bytes of the run
    // kCopy: the run's bools, [firstBool, endBool) of TObjectPlan::bools.
    uint32_t firstBool = 0, endBool = 0;
    int32_t type = -1;
    int32_t fieldId = -1;
    const TFieldDef* def = nullptr; // kOther: its slot is asked of each object
    // A list in the inline block, read once per object: a new object holds it
    // empty, so a stored count of 0 leaves nothing to do.
    bool emptyWhenNew = false;
};

// What the object template says each object holds, worked out once per
// table, so that the loop over objects neither looks fields up nor tells
// types apart value by value. Values of fixed size that follow each other in
// the inline block as they do in the stream make one step: one bounds check
// and one copy, after which the bools among them are made 0 or 1.
struct TObjectPlan {
    bool named = false;
    bool stamped = false;
    std::vector<TReadStep> steps;
    std::vector<int32_t> bools; // inline offsets of the bools of copy steps
    int unknownTag = -1;        // a field the schema lacks: its bytes cannot be skipped
};

TReadStep::TKind SlotReader(int type) {
    switch (type) {
    case kTypeString:
    case kTypePath:
        return TReadStep::kText;
    case kTypeLink:
        return TReadStep::kLink;
    case kTypeLinkList:
        return TReadStep::kLinkList;
    case kTypeRecordList:
        return TReadStep::kRecordList;
    default:
        return TReadStep::kOther;
    }
}

bool IsListType(int type) {
    return (type >= kTypeRectList && type <= kTypeFloatList) || type == kTypeLinkList ||
           type == kTypeRecordList || type == kTypeBoolList;
}

void AddStep(TObjectPlan& plan, const TFieldDef* def, bool firstRead) {
    TReadStep step;
    step.type = def->GetType();
    step.fieldId = def->GetFieldId();
    step.def = def;
    if (def->offset < 0 || def->outOfLine) {
        plan.steps.push_back(step);
        return;
    }
    step.offset = def->offset;
    uint32_t fixed = FixedValueSize(step.type);
    if (fixed == 0) {
        step.kind = SlotReader(step.type);
        step.emptyWhenNew = firstRead && IsListType(step.type);
        plan.steps.push_back(step);
        return;
    }
    TReadStep* last = plan.steps.empty() ? nullptr : &plan.steps.back();
    if (!last || last->kind != TReadStep::kCopy || int64_t(last->offset) + last->size != def->offset) {
        step.kind = TReadStep::kCopy;
        step.firstBool = step.endBool = static_cast<uint32_t>(plan.bools.size());
        plan.steps.push_back(step);
        last = &plan.steps.back();
    }
    last->size += fixed;
    if (step.type == kTypeBool) {
        plan.bools.push_back(def->offset);
        last->endBool = static_cast<uint32_t>(plan.bools.size());
    }
}

// In a savegame, a field of the game's own data (scripts, action parts and
// the rest) is read past: it always comes from the game file.
TObjectPlan PlanObjects(const TTypeGroup* group, const TKbinNode& tmpl, bool savegame) {
    TObjectPlan plan;
    plan.named = !tmpl.children.empty() && tmpl.children[0].tag == fid::kName;
    plan.stamped = tmpl.children.size() >= 4 && tmpl.children[3].tag == fid::kLastModified;
    int maxTag = 0;
    for (const TKbinNode& child : tmpl.children)
        maxTag = std::max(maxTag, int(child.tag));
    std::vector<bool> read(size_t(maxTag) + 1);
    for (const TKbinNode& child : tmpl.children) {
        int tag = child.tag;
        if (tag == fid::kName || tag == fid::kId || tag == fid::kOrder || tag == fid::kLastModified) continue;
        const TFieldDef* def = group->FindField(tag);
        if (def->GetType() < 0 && plan.unknownTag < 0) plan.unknownTag = tag;
        if (savegame && def->GetType() >= 0 && !def->MatchesMode(true)) {
            TReadStep skip;
            skip.kind = TReadStep::kSkip;
            skip.offset = 0;
            skip.type = def->GetType();
            skip.fieldId = tag;
            skip.def = def;
            plan.steps.push_back(skip);
            continue;
        }
        AddStep(plan, def, !read[tag]);
        read[tag] = true;
    }
    return plan;
}

// The read position of a table's objects, kept in locals (the compiler cannot
// keep the shared position in a register: every copy into a slot might alias
// it) and handed back to KbinPosition around the readers that use it. Every
// read and count is bounded as in ReadKbinValue.
struct TKbinCursor {
    const uint8_t* begin;
    const uint8_t* at;
    const uint8_t* end;

    static TKbinCursor AtPosition() {
        const uint8_t* data = KbinBuffer().GetData();
        uint64_t size = KbinBuffer().GetSize();
        return {data, data + (KbinPosition < size ? KbinPosition : size), data + size};
    }
    uint64_t Position() const { return uint64_t(at - begin); }
    // While the block is still arriving, a read beyond the end waits for it.
    // A position past the end (another cursor read on after it waited) is
    // no room at all, never a wrapped count.
    bool Has(uint64_t n) {
        if (at <= end && uint64_t(end - at) >= n) return true;
        end = ArrivedEnd(begin, Position() + n);
        return at <= end && uint64_t(end - at) >= n;
    }
    // A free function: a call with the cursor's address would keep the
    // cursor of the loop over objects out of registers.
    [[gnu::noinline, gnu::cold]] static const uint8_t* ArrivedEnd(const uint8_t* begin, uint64_t wanted) {
        KbinWaitFor(wanted);
        return begin + KbinBuffer().GetSize();
    }
    uint32_t PeekU32() const {
        uint32_t v;
        std::memcpy(&v, at, 4);
        return v;
    }
    int32_t TakeI32() {
        int32_t v;
        std::memcpy(&v, at, 4);
        at += 4;
        return v;
    }
};

bool ReadTextAt(TKbinCursor& c, TUtf8String& s, TTextBlocks& blocks) {
    if (!c.Has(4)) return false;
    uint32_t n = static_cast<uint32_t>(c.TakeI32());
    if (!c.Has(n)) return false;
    if (n == 0) {
        if (s.HasText()) s.Clear();
        return true;
    }
    const char* bytes = reinterpret_cast<const char*>(c.at);
    s.AssignRange(bytes, bytes + n, blocks);
    c.at += n;
    return true;
}

bool ReadLinkAt(TKbinCursor& c, TLink& link, int fieldId) {
    if (!c.Has(10)) return false;
    int32_t id = c.TakeI32();
    int32_t table = c.TakeI32();
    bool any = c.at[0] != 0, owning = c.at[1] != 0;
    c.at += 2;
    link.Set(id, table, fieldId, owning, any);
    return true;
}

bool ReadRecordListAt(TKbinCursor& c, TRecordList& list, TTextBlocks& blocks) {
    if (!c.Has(4)) return false;
    // Two empty texts and a language: twelve bytes at the least.
    uint32_t count = static_cast<uint32_t>(c.TakeI32());
    if (!c.Has(uint64_t(count) * 12)) return false;
    list.resize(count);
    for (TTextRecord& r : list) {
        if (!ReadTextAt(c, r.text, blocks) || !ReadTextAt(c, r.sound, blocks) || !c.Has(4)) return false;
        r.language = c.TakeI32();
    }
    return true;
}

bool ReadLinkListAt(TKbinLoad& l, TTessarlineObject* object, const TReadStep& step, TKbinCursor& c,
                    TLinkList& list) {
    if (l.savegame) LinkStepBefore(l, object, kTypeLinkList, &list, step.fieldId);
    if (!c.Has(4)) return false;
    // A count that even the smallest links could not fill is refused before
    // anything is allocated for it.
    uint32_t count = static_cast<uint32_t>(c.TakeI32());
    if (!c.Has(uint64_t(count) * 10)) return false;
    list.resize(count);
    for (TLink& link : list)
        if (!ReadLinkAt(c, link, step.fieldId)) return false;
    KeepFittingLinks(object, step.def->GetLinkTable(), list);
    for (const TLink& link : list)
        RegisterLink(l, object, link, step.fieldId);
    return true;
}

// The values that keep their generic reader: lists of other kinds, sprites,
// and fields out of line or without a place (a null slot reads into the
// store's stand-in).
bool ReadOtherAt(TKbinLoad& l, TTessarlineObject* object, const TReadStep& step, TKbinCursor& c) {
    void* slot = object->GetFieldAddress(step.def);
    KbinPosition = c.Position();
    bool link = step.type == kTypeLink || step.type == kTypeLinkList;
    if (link && l.savegame) LinkStepBefore(l, object, step.type, slot, step.fieldId);
    if (!ReadKbinValue(slot, step.type, step.fieldId)) return false;
    if (link) KeepFittingValue(object, step.def, step.type, slot);
    if (link) LinkStepAfter(l, object, step.type, slot, step.fieldId);
    c.at = c.begin + KbinPosition;
    return true;
}

void CopyRun(char* to, const uint8_t* from, uint32_t size) {
    switch (size) {
    case 1:
        *to = static_cast<char>(*from);
        break;
    case 4:
        std::memcpy(to, from, 4);
        break;
    case 8:
        std::memcpy(to, from, 8);
        break;
    default:
        std::memcpy(to, from, size);
        break;
    }
}

// The readers of the steps that the loop over an object's values leaves out.
bool ReadStepAt(TKbinLoad& l, TTessarlineObject* object, char* slot, const TReadStep& step, TKbinCursor& c) {
    switch (step.kind) {
    case TReadStep::kLink: {
        TLink& link = *reinterpret_cast<TLink*>(slot);
        if (l.savegame) LinkStepBefore(l, object, kTypeLink, slot, step.fieldId);
        if (!ReadLinkAt(c, link, step.fieldId)) return false;
        KeepFittingLink(object, step.def->GetLinkTable(), link);
        RegisterLink(l, object, link, step.fieldId);
        return true;
    }
    case TReadStep::kLinkList:
        return ReadLinkListAt(l, object, step, c, *reinterpret_cast<TLinkList*>(slot));
    case TReadStep::kRecordList:
        return ReadRecordListAt(c, *reinterpret_cast<TRecordList*>(slot), l.texts);
    case TReadStep::kOther:
        return ReadOtherAt(l, object, step, c);
    case TReadStep::kSkip: {
        KbinPosition = c.Position();
        if (!SkipKbinValue(step.type, step.fieldId)) return false;
        c.at = c.begin + KbinPosition;
        return true;
    }
    default:
        return false;
    }
}

void MakeBoolsZeroOrOne(char* block, const TObjectPlan& plan, const TReadStep& step) {
    for (uint32_t b = step.firstBool; b < step.endBool; ++b) {
        auto& byte = reinterpret_cast<unsigned char&>(block[plan.bools[b]]);
        byte = byte != 0;
    }
}

// The common steps are read here with the cursor of the loop over a table's
// objects, which stays in registers (this is inlined into that loop, and the
// cursor's address is never taken); the other steps go through the shared
// cursor, in memory.
[[gnu::always_inline]] inline bool ReadObjectValues(TKbinLoad& l, TTessarlineObject* object, bool created,
                                                    const TObjectPlan& plan, TKbinCursor& c,
                                                    TKbinCursor& shared) {
    char* block = object->GetInlineBlock();
    for (const TReadStep& step : plan.steps) {
        char* slot = block + step.offset;
        switch (step.kind) {
        case TReadStep::kCopy:
            if (!c.Has(step.size)) return false;
            CopyRun(slot, c.at, step.size);
            c.at += step.size;
            if (step.firstBool != step.endBool) MakeBoolsZeroOrOne(block, plan, step);
            continue;
        case TReadStep::kText:
            if (!ReadTextAt(c, *reinterpret_cast<TUtf8String*>(slot), l.texts)) return false;
            continue;
        case TReadStep::kLink:
            if (l.savegame) break; // the old target's back-reference goes first
            if (!ReadLinkAt(c, *reinterpret_cast<TLink*>(slot), step.fieldId)) return false;
            KeepFittingLink(object, step.def->GetLinkTable(), *reinterpret_cast<TLink*>(slot));
            RegisterLink(l, object, *reinterpret_cast<TLink*>(slot), step.fieldId);
            continue;
        default:
            break;
        }
        if (step.emptyWhenNew && created && c.Has(4) && c.PeekU32() == 0) {
            c.at += 4;
            continue;
        }
        // The whole cursor each way: the end one of them waited for belongs
        // with its position.
        shared = c;
        if (!ReadStepAt(l, object, slot, step, shared)) return false;
        c = shared;
    }
    return true;
}

// A new object for the id, or null after the message: an id out of range or
// one the table already holds (the table refuses both).
TTessarlineObject* CreateLoadedObject(TTable* table, int32_t id, int32_t order, int32_t stamp) {
    if (!TObjectIdIndex::IsValidId(id)) {
        Corrupt(L"an object id is out of range");
        return nullptr;
    }
    TTessarlineObject* object = table->CreateObjectWithId(id, order, stamp);
    if (!object && FormatLogEnabled(0))
        FormatLogError(L"Failed to read binary project file: object %d appears twice in table %d.", id,
                       table->GetTableIndex());
    return object;
}

[[gnu::always_inline]] inline bool ReadObject(TKbinLoad& l, TTable* table, const TTypeGroup* group,
                                              const TObjectPlan& plan, TKbinCursor& c, TKbinCursor& shared) {
    // The name is checked here and copied straight into a new object (an
    // overlaid one keeps its own).
    const char* name = nullptr;
    uint32_t nameSize = 0;
    if (plan.named) {
        if (!c.Has(4)) return Corrupt(L"an object name ends early");
        nameSize = static_cast<uint32_t>(c.TakeI32());
        if (!c.Has(nameSize)) return Corrupt(L"an object name ends early");
        name = reinterpret_cast<const char*>(c.at);
        c.at += nameSize;
    }
    if (!c.Has(plan.stamped ? 12 : 8)) return Corrupt(L"an object ends early");
    int32_t id = c.TakeI32(), order = c.TakeI32();
    int32_t stamp = plan.stamped ? c.TakeI32() : -1;
    TTessarlineObject* object = nullptr;
    bool overlay = l.savegame && !table->IsStorageClass1();
    if (overlay) object = l.root->FindObject(TObjectId(id, table->GetTableIndex()));
    bool created = !object;
    if (created) {
        object = CreateLoadedObject(table, id, order, stamp);
        if (!object) return false;
        // A new object has an empty name.
        if (nameSize > 0) object->GetNameAddr()->AssignRange(name, name + nameSize, l.texts);
    }
    LoadSaveFraction.store(float(c.Position()) * l.fractionScale, std::memory_order_relaxed);
    if (!ReadObjectValues(l, object, created, plan, c, shared)) return Corrupt(L"a value ends early");
    if (!l.savegame) group->CallCompletedHandler(object);
    table->RaiseNextId(id);
    return true;
}

// Not inlined into the load: its loop over objects then has the registers to
// itself instead of sharing them with everything the load keeps.
[[gnu::noinline]] bool ReadObjects(TKbinLoad& l, TTable* table, const TObjectPlan& plan, uint32_t count) {
    const TTypeGroup* group = table->GetSchema();
    if (count > 0 && plan.unknownTag >= 0) {
        if (FormatLogEnabled(0))
            FormatLogError(L"Failed to read binary project file: field %d is unknown to table %d.",
                           plan.unknownTag, group->GetTableIndex());
        return false;
    }
    table->ReserveObjects(count);
    TKbinCursor c = TKbinCursor::AtPosition();
    TKbinCursor shared = c;
    bool ok = true;
    for (uint32_t i = 0; ok && i < count; ++i)
        ok = ReadObject(l, table, group, plan, c, shared);
    KbinPosition = c.Position();
    return ok;
}

bool ReadTable(TKbinLoad& l, const TKbinNode& entry) {
    int tableIndex = l.root->GetTableByClassId(entry.tag, true);
    if (tableIndex < 0) {
        if (FormatLogEnabled(0))
            FormatLogError(L"Failed to read binary project file: table %d is unknown.", int(entry.tag));
        return false;
    }
    if (l.mode == 0 && tableIndex != fid::kLoadingsTable) return true;
    PostLoadSave(l.progress, L"ProgressLoad%s", tableIndex, true);
    uint32_t first;
    if (!KbinReadU32(first)) return Corrupt(L"a table ends early");
    TTable* table = nullptr;
    if (!l.root->GetTable(tableIndex, table) || !table || !table->GetSchema())
        return Corrupt(L"a table has no schema");
    if (first == kKbinSectionMarker) {
        int32_t marker;
        if (!KbinReadI32(marker)) return Corrupt(L"a table ends early");
        if (!l.savegame && marker >= 0) table->SetLoadMarker(marker);
    }
    // The second pass reads "Loadings" again from the kept data: start it afresh.
    if ((l.mode == 1 || l.mode == 3) && tableIndex == fid::kLoadingsTable && !l.savegame) table->Clear();
    if (entry.children.size() != 1) return Corrupt(L"a table entry has no object template");
    uint32_t count;
    if (!KbinReadU32(count)) return Corrupt(L"a table ends early");
    if (!KbinHas(uint64_t(count) * 8)) return Corrupt(L"an object count is larger than the data");
    return ReadObjects(l, table, PlanObjects(table->GetSchema(), entry.children[0], l.savegame), count);
}

bool ReadRootNumbers(TKbinLoad& l, int* versionOut) {
    uint32_t first;
    int32_t projectType, revision, version;
    if (!KbinReadU32(first)) return Corrupt(L"the value stream is missing");
    l.stamps = first == kKbinSectionMarker;
    if (l.stamps) {
        if (!KbinReadI32(projectType)) return Corrupt(L"the value stream ends early");
    } else {
        projectType = static_cast<int32_t>(first);
    }
    if (!KbinReadI32(revision) || !KbinReadI32(version)) return Corrupt(L"the value stream ends early");
    int32_t current = l.root->GetDataVersion();
    if (version > current) {
        // Fields of a newer version would be dropped without a word.
        if (FormatLogEnabled(0))
            FormatLogError(
                L"Failed to read binary project file: its data version %d is newer than the supported "
                L"version %d.",
                version, current);
        return false;
    }
    if (versionOut) *versionOut = version;
    if (version != current) {
        // Blocks of obsolete fields are laid out by the schema version; free
        // them by the layout they were made with before it changes.
        l.root->FreeOutOfLineData();
        l.root->DeclareSchema(version);
        l.root->ClearAllObjects();
    }
    l.root->SetProjectType(projectType);
    l.root->SetRevision(revision);
    return true;
}

bool ReadRootEntries(TKbinLoad& l, const TKbinNode& tree) {
    for (const TKbinNode& child : tree.children) {
        switch (child.tag) {
        case fid::kVersion:
        case fid::kProjectType:
        case fid::kRevision:
            break;
        case fid::kGame:
            if (!ReadGame(l, child)) return false;
            break;
        default:
            if (!ReadTable(l, child)) return false;
            break;
        }
    }
    return true;
}

// Reads with the block's inflate: reads past what has arrived wait for it,
// and no read outside the load can reach the inflate once it is over.
class TArrivingScope {
public:
    explicit TArrivingScope(TBackgroundInflate& inflate) { KbinArriving = &inflate; }
    ~TArrivingScope() { KbinArriving = nullptr; }
    TArrivingScope(const TArrivingScope&) = delete;
    TArrivingScope& operator=(const TArrivingScope&) = delete;
};

bool ReadValues(TKbinLoad& l, TBackgroundInflate& inflate, bool masked, int* versionOut) {
    TArrivingScope arriving(inflate);
    TKbinNode tree;
    if (!ReadKbinNode(tree, masked)) return false;
    if (tree.tag != fid::kProjectRoot) return Corrupt(L"the tag tree has no root entry");
    return ReadRootNumbers(l, versionOut) && ReadRootEntries(l, tree);
}

} // namespace

bool LoadProjectKbin(TTessarline* root, TKedFile& file, int mode, TSignalSlot* listener, int* versionOut,
                     TProgressReceiver* progress) {
    // Whether the data a first pass keeps for its second one came masked.
    static bool keptMasked = false;
    if (listener) listener->OnLoadSignal(TSignalSlot::kLoadSignal, 0, 12);
    TKbinLoad l;
    l.root = root;
    l.mode = mode;
    l.progress = progress;
    l.fromFile = mode == 0 || mode == 2;
    l.savegame = file.GetFlag() == 1;
    bool masked = keptMasked;
    TBackgroundInflate inflate;
    uint32_t dataSize = 0;
    if (l.fromFile) {
        masked = file.IsScrambled();
        if (masked && !TTessarline::GetLoadingFlag())
            return Corrupt(L"a masked project is read by the player only");
        if (!file.Seek(4, 1) || !ReadBlock(file, masked, inflate, dataSize)) {
            FreeKbinBuffer();
            return false;
        }
    } else if (KbinBuffer().GetSize() == 0) {
        return Corrupt(L"there is no first pass to complete");
    } else {
        dataSize = uint32_t(KbinBuffer().GetSize());
    }
    KbinPosition = 0;
    if (dataSize > 0) l.fractionScale = 1.0f / float(dataSize);
    bool ok = ReadValues(l, inflate, masked, versionOut);
    ok = InflateEnded(inflate) && ok;
    if (mode == 0 && ok) {
        keptMasked = masked;
        if (TTessarlineObject* game = root->GetGameObjectPtr()) game->FreeOutOfLineFields();
    } else {
        FreeKbinBuffer();
    }
    return ok;
}
