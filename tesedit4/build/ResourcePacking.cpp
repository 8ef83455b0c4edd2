#include "build/ResourcePacking.h"

#include "build/BuildProgress.h"
#include "build/ContainerMap.h"
#include "build/ContainerNames.h"
#include "build/FieldTexts.h"
#include "build/PictureConversion.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/TTypeGroup.h"
#include "files/ComposedFileWriter.h"
#include "files/TFile.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kPlayVideo = 66;
const char* const kVideoSelection = "\\eActionParts(VActionPartCommand=66)";

// The build's own output names, the icon the exporters take, and the
// additional folders, whose files the build adds itself: a folder is no
// file to pack.
bool IsNeverPacked(int32_t id) {
    return id == xn::GameComposedFile || id == xn::GameSceneComposedFile ||
           id == xn::GameCharacterComposedFile || id == xn::GameMovieComposedFile ||
           id == xn::GameInterfaceComposedFile || id == xn::GameGameComposedFile || id == xn::GameIconFile ||
           id == xn::GameAdditionalFolders;
}

bool IsStoredAsIs(int32_t id) {
    return id == xn::ParticleTexture || id == xn::SceneLightMap || id == xn::GameSavegameScreenshot ||
           id == xn::SceneSavegameScreenshot || id == xn::GameVideoPauseScreen;
}

bool IsPicture(const wxString& path) {
    std::string ext = wxFileName::GetExt(path).ToUtf8();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return ext == "png" || ext == "webp" || ext == "jpg" || ext == "jpeg" || ext == "pcx";
}

bool Known(const FileEntryMap& entries, const wxString& path) {
    return entries.count(std::wstring(path.wc_str(), path.Len())) != 0;
}

// The entry name, or empty (and the two "Missing" messages) on failure.
wxString AddOrReport(TComposedFile& container, FileEntryMap& entries, const wxString& path, uint64_t flags) {
    wxString entry;
    if (container.AddFile(path, entry, entries, flags)) return entry;
    ReportMissingFile(path);
    return wxString();
}

wxString ConvertPath(const PackingJob& job, TComposedFile& container, const wxString& path) {
    TSprite sprite(path);
    ConvertPicture(sprite, container, *job.entries, job.convertWebp, job.keepJpeg, job.ratioX, job.ratioY);
    return sprite.GetPath();
}

void PackString(const PackingJob& job, TTesObjRef& object, int32_t id) {
    if (id != xn::ComponentData) return;
    TComposedFile& container = job.containers->Get(job.containerName);
    std::string text = TextOf(object.GetString(id));
    if (RewriteGamePathsInText(text, container, *job.entries))
        object.SetStringUtf8(id, TUtf8String::FromCStr(text.c_str()), kSetChanged);
}

bool PackVideo(const PackingJob& job, TTesObjRef& object, int32_t id, const wxString& path) {
    if (id != xn::ActionPartPath || object.GetInt(xn::ActionPartCommand) != kPlayVideo) return false;
    if (job.selection != kVideoSelection || ContainerNameCounter < 0) return false;
    TComposedFile& video = job.containers->StartVideo(job.containerName);
    wxString entry;
    if (video.AddFile(path, entry, *job.entries, 0)) object.SetStringWx(id, entry, kSetChanged);
    return true;
}

void PackGeneralPath(const PackingJob& job, TComposedFile& container, TTesObjRef& object, int32_t id,
                     const wxString& path) {
    if (IsPicture(path)) {
        object.SetStringWx(id, ConvertPath(job, container, path), kSetQuiet);
        return;
    }
    const wxString entry = AddOrReport(container, *job.entries, path, 0);
    if (!entry.IsEmpty()) object.SetStringWx(id, entry, kSetChanged);
}

void PackPath(const PackingJob& job, TTesObjRef& object, int32_t id) {
    // Most path fields are empty: nothing to widen.
    if (!object.GetString(id).HasText()) return;
    const wxString path = NormalizePathCopy(object.GetPathWx(id));
    if (path.IsEmpty() || Known(*job.entries, path) || IsNeverPacked(id)) return;
    if (PackVideo(job, object, id, path)) return;
    TComposedFile& container = job.containers->Get(job.containerName);
    if (IsStoredAsIs(id)) {
        const wxString entry = AddOrReport(container, *job.entries, path, 0);
        if (!entry.IsEmpty()) object.SetStringWx(id, entry, kSetChanged);
    } else if (id == xn::AnimationModelFile) {
        if (!path.EndsWith(L".m.json"))
            object.SetStringWx(id, ReplaceExtension(path, wxString(L"m.json")), kSetChanged);
        return;
    } else if (id == xn::ObjectModel) {
        const wxString merged = MergeModel(path, container, *job.containers, *job.entries);
        if (!merged.IsEmpty()) object.SetStringWx(id, merged, kSetChanged);
        return;
    }
    PackGeneralPath(job, container, object, id, path);
}

void PackSpriteList(const PackingJob& job, TTesObjRef& object, int32_t id) {
    TSpriteList sprites;
    object.GetSprites(id, sprites);
    bool changed = false;
    for (TSprite& sprite : sprites) {
        const wxString path = sprite.GetPath();
        if (path.IsEmpty() || Known(*job.entries, path)) continue;
        TComposedFile& container = job.containers->Get(job.containerName);
        ConvertPicture(sprite, container, *job.entries, job.convertWebp, job.keepJpeg, job.ratioX,
                       job.ratioY);
        changed = true;
    }
    if (changed) object.SetSprites(id, sprites, kSetQuiet);
}

void PackSprite(const PackingJob& job, TTesObjRef& object, int32_t id) {
    TSprite sprite = object.GetSprite(id);
    const wxString path = sprite.GetPath();
    if (path.IsEmpty() || Known(*job.entries, path)) return;
    TComposedFile& container = job.containers->Get(job.containerName);
    ConvertPicture(sprite, container, *job.entries, job.convertWebp, job.keepJpeg, job.ratioX, job.ratioY);
    object.SetSprite(id, sprite, kSetQuiet);
}

wxString PackListPath(const PackingJob& job, TComposedFile& container, int32_t id, const wxString& path) {
    if (IsPicture(path)) return ConvertPath(job, container, path);
    if (id == xn::OutfitModelFiles) return MergeModel(path, container, *job.containers, *job.entries);
    return AddOrReport(container, *job.entries, path, 0);
}

void PackPathList(const PackingJob& job, TTesObjRef& object, int32_t id) {
    if (IsNeverPacked(id)) return;
    const TStringList* stored = nullptr;
    object.GetPathsRef(id, stored);
    if (stored == nullptr ||
        std::none_of(stored->begin(), stored->end(), [](const TUtf8String& path) { return path.HasText(); }))
        return;
    TStringList paths;
    object.GetPaths(id, paths);
    bool changed = false;
    for (TUtf8String& element : paths) {
        const wxString path = NormalizePathCopy(PathValueToWx(element));
        if (path.IsEmpty() || Known(*job.entries, path)) continue;
        TComposedFile& container = job.containers->Get(job.containerName);
        const wxString entry = PackListPath(job, container, id, path);
        if (entry.IsEmpty()) continue;
        element = TUtf8String::FromWx(entry);
        changed = true;
    }
    if (changed) object.SetPaths(id, paths, kSetQuiet);
}

std::string SpeechContainerName(const PackingJob& job, int32_t language) {
    if (!job.textsRule || job.languages == nullptr) return job.containerName;
    const auto found = job.languages->find(language);
    if (found == job.languages->end()) return job.containerName;
    const std::string name = ExpandContainerName(job.nameTemplate, found->second, language);
    return IsSafeContainerName(name) ? name : job.containerName;
}

// Most texts have no speech file: their records are not copied.
void PackTextRecords(const PackingJob& job, TTesObjRef& object, int32_t id) {
    const TRecordList* stored = nullptr;
    object.GetRecordListRef(id, stored);
    if (stored == nullptr || std::none_of(stored->begin(), stored->end(),
                                          [](const TTextRecord& record) { return record.sound.HasText(); }))
        return;
    TRecordList records;
    object.GetRecordList(id, records);
    bool changed = false;
    for (TTextRecord& record : records) {
        const wxString path = NormalizePathCopy(PathValueToWx(record.sound));
        if (path.IsEmpty() || wxFileName::GetFullName(path).IsEmpty() || Known(*job.entries, path)) continue;
        TComposedFile& container = job.containers->Get(SpeechContainerName(job, record.language));
        const uint64_t flags = FileExists(path + L".tsv") ? kEntryWithCompanion : 0;
        const wxString entry = AddOrReport(container, *job.entries, path, flags);
        if (entry.IsEmpty()) continue;
        record.sound = TUtf8String::FromWx(entry);
        changed = true;
    }
    if (changed) object.SetRecordList(id, records, kSetQuiet);
}

// Objects this one owns, and objects nobody owns (a scene object's sprite
// linked without ownership): no other rule would reach those, and the game
// would miss their files. Objects owned elsewhere are packed with their owner.
bool PackedWith(const TTesObjRef& child, const TTesObjRef& object) {
    if (child.IsEmpty() || child->GetTableIndex() == eGameObject) return false;
    const TTesObjRef parent = child.GetParent();
    return parent.IsEmpty() || parent == object;
}

// The objects one pack has reached: unowned objects may link back to the
// object that reached them. Kept sorted in one block.
class VisitedObjects {
public:
    // False when the object was reached before.
    bool Add(const TTessarlineObject* object) {
        const auto at = std::lower_bound(reached.begin(), reached.end(), object);
        if (at != reached.end() && *at == object) return false;
        reached.insert(at, object);
        return true;
    }

private:
    std::vector<const TTessarlineObject*> reached;
};

void PackTree(const PackingJob& job, const TTesObjRef& object, VisitedObjects& visited);

void VisitOwned(const PackingJob& job, const TTesObjRef& object, int32_t id, int32_t type,
                VisitedObjects& visited) {
    if (type == kTypeLink) {
        const TTesObjRef child = object.GetLink(id);
        if (PackedWith(child, object)) PackTree(job, child, visited);
        return;
    }
    TObjectVector children;
    object.GetLinks(id, 0, children);
    for (const TTesObjRef& child : children)
        if (PackedWith(child, object)) PackTree(job, child, visited);
}

void PackField(const PackingJob& job, TTesObjRef& object, int32_t id, int32_t type, VisitedObjects& visited) {
    switch (type) {
    case kTypeString:
        PackString(job, object, id);
        break;
    case kTypePath:
        PackPath(job, object, id);
        break;
    case kTypeSpriteList:
        PackSpriteList(job, object, id);
        break;
    case kTypePathList:
        PackPathList(job, object, id);
        break;
    case kTypeSprite:
        PackSprite(job, object, id);
        break;
    case kTypeLink:
    case kTypeLinkList:
        VisitOwned(job, object, id, type, visited);
        break;
    case kTypeRecordList:
        PackTextRecords(job, object, id);
        break;
    default:
        break;
    }
}

// Atlas pages: each line ending in ".png" names a page beside the model.
void AddAtlasPages(const std::string& atlas, const wxString& folder, TComposedFile& container,
                   FileEntryMap& entries) {
    for (size_t k = atlas.find(".png"); k != std::string::npos; k = atlas.find(".png", k + 4)) {
        const size_t lineStart = atlas.rfind('\n', k);
        const size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
        const std::string page = atlas.substr(from, k + 4 - from);
        wxString entry;
        container.AddFile(folder + wxString::FromUtf8(page.data(), page.size()), entry, entries, 0);
    }
}

// Without an atlas the model names its pictures by "path" values.
void RewriteModelPictures(std::string& model, const wxString& folder, TComposedFile& container,
                          FileEntryMap& entries) {
    const std::string key = "\"path\":\"";
    for (size_t k = model.find(key); k != std::string::npos; k = model.find(key, k + 1)) {
        const size_t start = k + key.size();
        size_t end = model.find('"', start);
        if (end == std::string::npos) end = model.size();
        const std::string value = model.substr(start, end - start);
        wxString entry;
        const wxString picture = folder + wxString::FromUtf8(value.data(), value.size()) + L".png";
        if (!container.AddFile(picture, entry, entries, 0)) continue;
        model.replace(start, end - start, entry.ToUtf8());
    }
}

// The folder part with its '/', or nothing for a model beside the project.
wxString ModelFolder(const wxString& path) {
    wxString folder = GetPathDirectory(path);
    if (!folder.IsEmpty() && !folder.EndsWith(L"/")) folder += L"/";
    return folder;
}

} // namespace

namespace {

void PackTree(const PackingJob& job, const TTesObjRef& object, VisitedObjects& visited) {
    if (object.IsEmpty() || !visited.Add(object.Get())) return;
    TTessarline* root = object.GetRoot();
    if (root == nullptr) return;
    TTypeGroup* schema = root->GetTableSchema(object->GetTableIndex());
    if (schema == nullptr) return;
    TTesObjRef target = object;
    for (const TFieldDef& field : schema->GetFields())
        PackField(job, target, field.GetFieldId(), field.GetType(), visited);
}

} // namespace

void PackObjectResources(const PackingJob& job, const TTesObjRef& object) {
    VisitedObjects visited;
    PackTree(job, object, visited);
}

bool RewriteGamePathsInText(std::string& text, TComposedFile& container, FileEntryMap& entries) {
    const std::string prefix = "tespath:";
    bool replaced = false;
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1)) {
        if (at == 0) continue;
        const char delimiter = text[at - 1];
        const size_t start = at + prefix.size();
        size_t end = text.find(delimiter, start);
        if (end == std::string::npos) end = text.size();
        if (end == start) continue;
        const std::string value = text.substr(start, end - start);
        const wxString path = wxString::FromUtf8(value.data(), value.size());
        const wxString entry = AddOrReport(container, entries, path, 0);
        const std::string replacement = entry.IsEmpty() ? value : entry.ToUtf8();
        text.replace(at, end - at, replacement);
        replaced = true;
    }
    return replaced;
}

wxString MergeModel(const wxString& modelPath, TComposedFile& container, ContainerMap& containers,
                    FileEntryMap& entries) {
    if (modelPath.EndsWith(L".m.json")) return wxString();
    std::string model = ReadFileToString(modelPath.ToUtf8().c_str());
    const wxString folder = ModelFolder(modelPath);
    const wxString atlasPath = ReplaceExtension(modelPath, wxString(L"atlas"));
    wxString name = modelPath;
    if (FileExists(atlasPath)) {
        const std::string atlas = ReadFileToString(atlasPath.ToUtf8().c_str());
        model += '\x01';
        AddAtlasPages(atlas, folder, container, entries);
        model += atlas;
        name = ReplaceExtension(modelPath, wxString(L"m.json"));
    } else {
        RewriteModelPictures(model, folder, container, entries);
    }
    auto buffer = std::make_unique<TMemoryBuffer>();
    buffer->Append(model.data(), model.size());
    wxString entry;
    if (!container.AddBuffer(containers.KeepBuffer(std::move(buffer)), name, entry, 0)) return wxString();
    return entry;
}
