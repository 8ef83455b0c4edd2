/*
 * Resolves attachment paths against an atlas while a skeleton is read. Creating an attachment
 * looks its path up first, and an unknown path gives null plus an error text, which makes the
 * reader refuse the file. Regions take their atlas region at creation, whereas meshes wait for
 * ConfigureAttachment, once their values have been read.
 */
#include "animation/skeleton/AttachmentLoader.h"

#include "animation/skeleton/Atlas.h"
#include "animation/skeleton/Attachment.h"

namespace spine {

std::unique_ptr<RegionAttachment> AtlasAttachmentLoader::NewRegionAttachment(Skin&, const std::string& name,
                                                                             const std::string& path,
                                                                             std::string& error) {
    const AtlasRegion* region = atlas.FindRegion(path);
    if (!region) {
        error = "region not found in atlas: " + path;
        return nullptr;
    }
    auto attachment = std::make_unique<RegionAttachment>(name);
    attachment->SetRegion(*region);
    // The null disposer means the attachment only borrows the page and frees nothing when it goes.
    attachment->rendererObject.Set(region->page, nullptr);
    return attachment;
}

std::unique_ptr<MeshAttachment> AtlasAttachmentLoader::NewMeshAttachment(Skin&, const std::string& name,
                                                                         const std::string& path,
                                                                         std::string& error) {
    const AtlasRegion* region = atlas.FindRegion(path);
    if (!region) {
        error = "region not found in atlas: " + path;
        return nullptr;
    }
    auto attachment = std::make_unique<MeshAttachment>(name);
    attachment->rendererObject.Set(region->page, nullptr);
    return attachment;
}

void AtlasAttachmentLoader::ConfigureAttachment(MeshAttachment& mesh) {
    // The reader stores the same path that NewMeshAttachment has already found.
    mesh.SetRegion(atlas.FindRegion(mesh.path));
}

} // namespace spine
