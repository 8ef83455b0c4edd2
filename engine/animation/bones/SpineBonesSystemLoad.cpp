// Construction and loading of the skeleton back ends: skeleton files read
// through the file layer with their atlas beside them (unpacked game data)
// or stored after a 0x01 byte in the skeleton file (composed containers),
// atlas pages made into pictures, and one posable skeleton per file.
#include "animation/bones/SpineBonesSystem.h"

#include "animation/bones/KAttachmentLoader.h"
#include "animation/bones/SpineRenderObject.h"
#include "animation/skeleton/Animation.h"
#include "animation/skeleton/Atlas.h"
#include "animation/skeleton/Skeleton.h"
#include "animation/skeleton/SkeletonData.h"
#include "animation/skeleton/SkeletonFormat.h"
#include "files/ComposedFileRegistry.h"
#include "animation/bones/MemoryText.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"

#include <string>

namespace {

// Shortens each name in place to the part before its first '#', so "hero.json#2" becomes
// "hero.json"; a name without one stays as it is. AddInstanceOf cuts its argument the same way,
// which is what lets the two match.
void CutAtHash(std::vector<wxString>& names) {
    for (wxString& name : names) {
        const int hash = name.Find(L"#");
        if (hash >= 0) name = name.Left(hash);
    }
}

// Takes the path by value, so SetExt changes only the copy: "hero.json" gives "hero.atlas" in the
// same directory.
wxString AtlasName(wxString path) {
    wxFileName::SetExt(path, L"atlas");
    return path;
}

} // namespace

SpineBonesSystem::SpineBonesSystem() : attachmentLoader(std::make_unique<KAttachmentLoader>()) {}

SpineBonesSystem::~SpineBonesSystem() {
    attachmentLoader.reset();
    worldVertices.reset();
    // The states hold plain pointers to animations owned by skeletonData, so they go before the
    // data does.
    states.clear();
    // Each skeleton before the data it was made from.
    for (size_t i = 0; i < skeletonData.size(); ++i) {
        if (i < skeletons.size()) skeletons[i].reset();
        skeletonData[i].atlas.reset();
        skeletonData[i].data.reset();
    }
}

// Backslashes become slashes in the stored names too, so later lookups compare against the slash
// form.
void SpineBonesSystem::Load(const std::vector<wxString>& fileNames) {
    files = fileNames;
    for (wxString& entry : files) {
        entry.Replace(L"\\", L"/");
        const wxString path = LoadPath(entry);
        // Has to be set before the skeleton is added: the atlas, its page pictures and the
        // attachment loader all take their directory from here.
        attachmentLoader->imageDirectory = GetPathDirectory(path) + L"/";
        readingFile = entry;
        TMemoryFile skeleton;
        if (!ReadFileToMemory(skeleton, path)) {
            if (GetLogLevel() >= 0) Log(0, L"spine: missing file %s", entry.wc_str());
            continue;
        }
        // With composed files the bytes just read may hold the atlas as well, so no atlas file is
        // looked for beside them.
        if (ComposedFilesActive()) {
            AddSkeletonFromImage(MemoryText(skeleton), int32_t(skeleton.GetSize()));
            continue;
        }
        // A skeleton without an atlas file still loads: null text makes AddSkeleton resolve
        // attachments through attachmentLoader instead.
        TMemoryFile atlas;
        if (ReadFileToMemory(atlas, AtlasName(path)))
            AddSkeleton(MemoryText(skeleton), int32_t(skeleton.GetSize()), MemoryText(atlas), int32_t(atlas.GetSize()));
        else
            AddSkeleton(MemoryText(skeleton), int32_t(skeleton.GetSize()), nullptr, 0);
    }
    // Cut only after the loop, because LoadPath gets each entry with its '#' part still on.
    CutAtHash(files);
    FinishLoading();
}

// Appends one skeleton to the list from buffers of the caller. The bytes are searched for an
// embedded atlas only when none is passed and composed files are active; an atlas passed in is
// used as it is.
void SpineBonesSystem::LoadFromMemory(const wxString& path, const wxString& directory, const char* skeleton,
                                      int32_t skeletonLength, const char* atlas, int32_t atlasLength) {
    attachmentLoader->imageDirectory = directory + L"/";
    files.push_back(path);
    readingFile = path;
    if (atlas == nullptr && ComposedFilesActive())
        AddSkeletonFromImage(skeleton, skeletonLength);
    else
        AddSkeleton(skeleton, skeletonLength, atlas, atlasLength);
    CutAtHash(files);
    FinishLoading();
}

// Composed game data: the atlas text follows the skeleton text after the
// first 0x01 byte; without one the skeleton is read without atlas.
void SpineBonesSystem::AddSkeletonFromImage(const char* image, int32_t length) {
    const spine::SkeletonTexts texts = spine::SplitComposedSkeleton(std::string_view(image, size_t(length)));
    if (!texts.atlas) {
        AddSkeleton(image, length, nullptr, 0);
        return;
    }
    AddSkeleton(texts.skeleton.data(), int32_t(texts.skeleton.size()), texts.atlas->data(),
                int32_t(texts.atlas->size()));
}

// Builds everything in locals and appends to skeletonData and skeletons only at the end, so a read
// error leaves both untouched and equally long. The locals free whatever was made up to then, page
// pictures included.
void SpineBonesSystem::AddSkeleton(const char* skeleton, int32_t skeletonLength, const char* atlasText,
                                   int32_t atlasLength) {
    std::unique_ptr<spine::Atlas> atlas;
    std::unique_ptr<spine::SkeletonJson> reader;
    if (atlasText == nullptr) {
        reader = std::make_unique<spine::SkeletonJson>(*attachmentLoader, Format());
        hasAtlas = false;
    } else {
        atlas = std::make_unique<spine::Atlas>(atlasText, atlasLength, attachmentLoader->imageDirectory.ToUtf8());
        if (!atlas->Error().empty()) {
            ReportReadError(readingFile.ToUtf8() + ": atlas: " + atlas->Error());
            return;
        }
        reader = std::make_unique<spine::SkeletonJson>(*atlas, Format());
        hasAtlas = true;
        MakePagePictures(*atlas);
    }
    reader->SetScale(1.0f);
    // The copy ends in a zero byte, which the caller's buffer need not have; a null skeleton
    // becomes empty text.
    const std::string text(skeleton != nullptr ? skeleton : "", skeleton != nullptr ? size_t(skeletonLength) : 0);
    std::unique_ptr<spine::SkeletonData> data = reader->ReadSkeletonData(text.c_str(), text.size());
    if (!data) {
        ReportReadError(readingFile.ToUtf8() + ": " + reader->Error());
        return;
    }
    auto posable = std::make_unique<spine::Skeleton>(*data);
    // A skeleton that starts without a skin gets the first one of its data, before the setup pose
    // is applied, so that pose is taken with the skin in place.
    if (posable->GetSkin() == nullptr && !data->skins.empty()) posable->SetSkin(data->skins.front().get());
    posable->SetToSetupPose();
    posable->x = 0;
    posable->y = 0;
    FinishNewSkeleton(*posable);
    // Moving the unique_ptrs leaves the atlas and data at their addresses, so the skeleton built
    // from *data stays valid.
    skeletonData.push_back(Loaded{std::move(atlas), std::move(data)});
    skeletons.push_back(std::move(posable));
}

// The texture coordinates of an atlas refer to the whole page, so its
// picture is never trimmed.
void SpineBonesSystem::MakePagePictures(const spine::Atlas& atlas) const {
    for (const std::unique_ptr<spine::AtlasPage>& page : atlas.Pages()) {
        const TSprite sprite(attachmentLoader->imageDirectory + wxString::FromStdString(page->name));
        auto picture = std::make_unique<TPictureIO>(sprite, false);
        picture->SetNoTrim(true);
        // The page gets the record together with its disposer, since it holds the record only as
        // an untyped pointer.
        page->rendererObject.Set(new SpineRenderObject(std::move(picture)), DisposeSpineRenderObject);
    }
}

// Makes the first skeleton current, so calls that need one work before any instance exists. If
// nothing was loaded, currentSkeleton is left as it was and the vertex buffer is still allocated.
void SpineBonesSystem::FinishLoading() {
    if (!skeletons.empty()) {
        currentSkeleton = skeletons.front().get();
        currentData = skeletonData.front().data.get();
    }
    spine::Bone::SetYDown(true);
    worldVertices = std::make_unique<float[]>(kWorldVertexCapacity);
}

std::vector<std::string> SpineBonesSystem::GetAnimationNames(int32_t skeletonIndex) {
    std::vector<std::string> names;
    if (skeletonIndex < 0 || skeletonIndex >= SkeletonCount()) return names;
    for (const std::unique_ptr<spine::Animation>& animation : skeletonData[size_t(skeletonIndex)].data->animations)
        names.push_back(animation->Name());
    return names;
}

// The pointer is borrowed: the skeleton stays owned by this system and dies with it.
spine::Skeleton* SpineBonesSystem::SkeletonAt(int32_t index) const {
    return index >= 0 && index < SkeletonCount() ? skeletons[size_t(index)].get() : nullptr;
}
