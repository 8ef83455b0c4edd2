#pragma once

// What the 4.x and 3.x skeleton back ends share: loading skeleton files
// (with their atlas, or in picture mode without one), instances that play
// their animations on track 0, queries, and drawing through the 2D
// renderer's textured shader. The two back ends differ only in the points
// the virtual hooks at the end name.

#include "animation/BonesSystem.h"
#include "animation/skeleton/SkeletonJson.h"

#include <memory>
#include <utility>
#include <vector>

class KAttachmentLoader;
struct SpineRenderObject;
class TBuffer;
class TShader;

namespace spine {
class Atlas;
class Attachment;
class AnimationState;
class Skeleton;
class SkeletonData;
class Slot;
} // namespace spine

// The scratch lists of drawing, one pair per back end kind for the whole
// run: they grow to the largest mesh and are never shrunk.
struct SpineDrawScratch {
    std::vector<float> vertices;
    std::vector<uint32_t> indices;
};

class SpineBonesSystem : public BonesSystem {
public:
    static constexpr int32_t kWorldVertexCapacity = 3000;

    SpineBonesSystem();
    ~SpineBonesSystem() override;

    void Load(const std::vector<wxString>& fileNames) override;
    void LoadFromMemory(const wxString& path, const wxString& directory, const char* skeleton,
                        int32_t skeletonLength, const char* atlas, int32_t atlasLength) override;
    std::vector<std::string> GetAnimationNames(int32_t skeletonIndex) override;
    void AddSkeleton(const char* skeleton, int32_t skeletonLength, const char* atlas, int32_t atlasLength) override;

    std::vector<std::pair<int32_t, std::string>> GetAnimations() override;
    TRect GetBounds(int32_t instance) override;
    float GetAnimationDuration(int32_t animationIndex) override;
    float GetInstanceDuration(int32_t instance) override;
    int32_t AddInstanceOf(const std::string& file, const std::string& animation, bool loop) override;
    int32_t AddInstance(const std::string& animation, bool loop) override;
    void Update(int32_t instance, bool resetPose, float time) override;
    void MixIn(int32_t instance, float time) override;
    void SetTime(int32_t instance, float time) override;
    void Draw(int32_t instance, const float transform[9], float r, float g, float b, float a) override;
    void SetSkin(const std::string& skin) override;
    void SetAttachment(const std::string& slot, const std::string& attachment) override;
    void SetPosition(int32_t instance, float x, float y) override;
    void SetScale(int32_t instance, float scaleX, float scaleY) override;

    // Creates or reuses an instance; -1 (logged) for a skeleton or animation
    // index out of range.
    int32_t CreateInstance(int32_t skeletonIndex, int32_t animationIndex, bool loop);

    // For tests and tools.
    int32_t SkeletonCount() const { return int32_t(skeletons.size()); }
    spine::Skeleton* CurrentSkeleton() const { return currentSkeleton; }
    spine::Skeleton* SkeletonAt(int32_t index) const;
    const spine::AnimationState* StateOf(int32_t instance) const;
    bool HasAtlas() const { return hasAtlas; }
    KAttachmentLoader& AttachmentLoaderRef() { return *attachmentLoader; }

protected:
    // --- Where the two back ends differ ---
    virtual spine::JsonFormat Format() const = 0;
    // The path a file of the list is read under.
    virtual wxString LoadPath(const wxString& storedEntry) const = 0;
    // Writes out a reader's error text.
    virtual void ReportReadError(const std::string& text) const = 0;
    // After a new skeleton is set to its setup pose at 0, 0.
    virtual void FinishNewSkeleton(spine::Skeleton&) {}
    virtual SpineDrawScratch& DrawScratch() const = 0;

private:
    struct Loaded {
        std::unique_ptr<spine::Atlas> atlas;
        std::unique_ptr<spine::SkeletonData> data;
    };

    // Loading (SpineBonesSystemLoad.cpp).
    void AddSkeletonFromImage(const char* image, int32_t length);
    void MakePagePictures(const spine::Atlas& atlas) const;
    void FinishLoading();

    // Playback (SpineBonesSystemPlayback.cpp).
    void Advance(int32_t instance, float time, bool fromSetupPose);
    void ExtendBounds(const spine::Slot& slot, bool& first, int32_t box[4]) const;

    // Drawing (SpineBonesSystemDraw.cpp).
    bool IsAtlasSkeleton(const spine::Skeleton* skeleton) const;
    SpineRenderObject* FindRecord(const spine::Attachment& attachment) const;
    bool PreparePicture(SpineRenderObject& record, spine::Attachment& attachment) const;
    void DrawRegion(const spine::Slot& slot, TShader& shader);
    void DrawMesh(const spine::Slot& slot, SpineRenderObject& record, TShader& shader, int32_t& meshCounter);

    std::vector<Loaded> skeletonData;
    std::vector<std::unique_ptr<spine::Skeleton>> skeletons;
    spine::Skeleton* currentSkeleton = nullptr;
    spine::SkeletonData* currentData = nullptr;
    std::unique_ptr<KAttachmentLoader> attachmentLoader;
    std::vector<std::unique_ptr<spine::AnimationState>> states;
    bool hasAtlas = false;
    std::unique_ptr<float[]> worldVertices;
    // The mode of the skeleton being drawn: atlas pages or own pictures.
    bool drawingAtlas = false;
    // The file being read, for the messages of a refused skeleton.
    wxString readingFile;
};
