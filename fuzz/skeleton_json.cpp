// Untrusted skeleton exports (the first byte picks the 3.8 or the 4.1
// format), also run through format detection: a skeleton the reader accepts can be posed by each of its
// animations and its attachments' vertices computed without a read out of
// bounds; a refused one says why.

#include "animation/skeleton/Animation.h"
#include "animation/skeleton/AttachmentLoader.h"
#include "animation/skeleton/Skeleton.h"
#include "animation/skeleton/SkeletonData.h"
#include "animation/skeleton/SkeletonFormat.h"
#include "animation/skeleton/SkeletonJson.h"
#include "platform/Log.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Turns one input into a format choice and a JSON text, parses it with a loader that needs no
// atlas, and then poses the result. The loader gives each attachment only its name and never
// reports an error, so a refusal comes from the reader itself. Accepted data must outlive the
// skeleton built on it while posing.
class PlainLoader : public spine::AttachmentLoader {
public:
    std::unique_ptr<spine::RegionAttachment> NewRegionAttachment(spine::Skin&, const std::string& name,
                                                                 const std::string&, std::string&) override {
        return std::make_unique<spine::RegionAttachment>(name);
    }
    std::unique_ptr<spine::MeshAttachment> NewMeshAttachment(spine::Skin&, const std::string& name,
                                                             const std::string&, std::string&) override {
        return std::make_unique<spine::MeshAttachment>(name);
    }
};

void PoseEverything(const spine::SkeletonData& data) {
    spine::Skeleton skeleton(data);
    std::vector<float> world;
    for (const auto& animation : data.animations) {
        // A 2 second animation is posed at 0, 0.3, 2 and 3, the last beyond its end.
        for (const float time : {0.0f, 0.3f, animation->Duration(), animation->Duration() * 1.5f}) {
            // Without this reset, values left from the previous time or animation would carry into
            // this pose.
            skeleton.SetToSetupPose();
            animation->Apply(skeleton, time, true, 1.0f);
            // Must follow Apply and precede the vertex calls, which read the bones' world
            // transforms.
            skeleton.UpdateWorldTransform();
            for (const spine::Slot* slot : skeleton.DrawOrder()) {
                if (!slot->attachment) continue;
                if (slot->attachment->Type() == spine::AttachmentType::Region) {
                    // Four corners with x and y each.
                    world.resize(8);
                    static_cast<const spine::RegionAttachment*>(slot->attachment)
                        ->ComputeWorldVertices(slot->bone, world.data());
                    continue;
                }
                // Anything but a region is taken for a mesh, which holds because PlainLoader makes
                // only these two; another type needs its own branch.
                const auto* mesh = static_cast<const spine::MeshAttachment*>(slot->attachment);
                world.resize(mesh->worldVerticesLength);
                mesh->ComputeWorldVertices(skeleton, *slot, world.data());
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 16) return 0;
    SetLogLevel(-1);
    // The lowest bit decides: 0x31 gives V41, 0x30 gives V38.
    const spine::JsonFormat format = data[0] & 1 ? spine::JsonFormat::V41 : spine::JsonFormat::V38;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The result is dropped, so the reader may get a text of the other format.
    spine::DetectSkeletonFormat(text);
    PlainLoader loader;
    spine::SkeletonJson json(loader, format);
    const auto skeleton = json.ReadSkeletonData(text.c_str(), text.size());
    if (!skeleton) {
        if (json.Error().empty()) std::abort();
        return 0;
    }
    PoseEverything(*skeleton);
    return 0;
}
