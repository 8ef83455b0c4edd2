#pragma once

// The attachment loader of skeletons read without an atlas (picture mode):
// every region and mesh gets a record of its own whose picture is the file
// imageDirectory + "/" + imageSubfolder + "/" + path + ".png", loaded when
// first drawn.

#include "animation/skeleton/AttachmentLoader.h"
#include "platform/wxString.h"

class KAttachmentLoader : public spine::AttachmentLoader {
public:
    std::unique_ptr<spine::RegionAttachment> NewRegionAttachment(spine::Skin& skin, const std::string& name,
                                                                 const std::string& path,
                                                                 std::string& error) override;
    std::unique_ptr<spine::MeshAttachment> NewMeshAttachment(spine::Skin& skin, const std::string& name,
                                                             const std::string& path, std::string& error) override;

    // The picture file of an attachment path.
    wxString PicturePath(const std::string& path) const;

    wxString imageDirectory;
    wxString imageSubfolder;
};

// Both runtime formats are read by the one runtime, so the 3.x back end's
// loader is the same class.
using KAttachmentLoader3 = KAttachmentLoader;
