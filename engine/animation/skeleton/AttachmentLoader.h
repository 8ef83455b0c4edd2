#pragma once

// Makes the attachments a skeleton file names: over an atlas, or through
// the application's own loader that finds one picture per attachment.

#include <memory>
#include <string>

namespace spine {

class Atlas;
class MeshAttachment;
class RegionAttachment;
class Skin;

class AttachmentLoader {
public:
    virtual ~AttachmentLoader() = default;
    // Null refuses the attachment; error then says why (empty: skip it).
    virtual std::unique_ptr<RegionAttachment> NewRegionAttachment(Skin& skin, const std::string& name,
                                                                  const std::string& path, std::string& error) = 0;
    virtual std::unique_ptr<MeshAttachment> NewMeshAttachment(Skin& skin, const std::string& name,
                                                              const std::string& path, std::string& error) = 0;
    // Called once the attachment's values are read (sizes, texture
    // coordinates); the default does nothing.
    virtual void ConfigureAttachment(RegionAttachment&) {}
    virtual void ConfigureAttachment(MeshAttachment&) {}
};

// Takes attachments' texture coordinates from the atlas region of their
// path; an unknown region refuses the skeleton.
class AtlasAttachmentLoader : public AttachmentLoader {
public:
    explicit AtlasAttachmentLoader(const Atlas& atlas) : atlas(atlas) {}
    std::unique_ptr<RegionAttachment> NewRegionAttachment(Skin& skin, const std::string& name,
                                                          const std::string& path, std::string& error) override;
    std::unique_ptr<MeshAttachment> NewMeshAttachment(Skin& skin, const std::string& name, const std::string& path,
                                                      std::string& error) override;
    void ConfigureAttachment(MeshAttachment& mesh) override;

private:
    const Atlas& atlas;
};

} // namespace spine
