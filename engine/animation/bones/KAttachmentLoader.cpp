/*
 * Makes region and mesh attachments that each own a picture record, both through one template that
 * differs only in the attachment type. The skin and error arguments are not used, so a missing
 * picture is not reported here.
 */
#include "animation/bones/KAttachmentLoader.h"

#include "animation/bones/SpineRenderObject.h"
#include "animation/skeleton/Attachment.h"
#include "render/pictures/TPictureIO.h"

namespace {

template <class TAttachment>
std::unique_ptr<TAttachment> WithPicture(const KAttachmentLoader& loader, const std::string& name,
                                         const std::string& path) {
    auto attachment = std::make_unique<TAttachment>(name);
    // The path is built now, so both directory fields must be set before the skeleton is read.
    const TSprite sprite(loader.PicturePath(path));
    // The record is handed over together with the function that disposes of it, because the
    // attachment holds it as an untyped pointer.
    attachment->rendererObject.Set(new SpineRenderObject(std::make_unique<TPictureIO>(sprite, false)),
                                   DisposeSpineRenderObject);
    attachment->path = path;
    return attachment;
}

} // namespace

wxString KAttachmentLoader::PicturePath(const std::string& path) const {
    // Directory "art", subfolder "hero" and path "arm/left" give "art/hero/arm/left.png".
    return imageDirectory + L"/" + imageSubfolder + L"/" + wxString::FromStdString(path) + L".png";
}

std::unique_ptr<spine::RegionAttachment> KAttachmentLoader::NewRegionAttachment(spine::Skin&, const std::string& name,
                                                                                const std::string& path,
                                                                                std::string&) {
    return WithPicture<spine::RegionAttachment>(*this, name, path);
}

std::unique_ptr<spine::MeshAttachment> KAttachmentLoader::NewMeshAttachment(spine::Skin&, const std::string& name,
                                                                            const std::string& path, std::string&) {
    return WithPicture<spine::MeshAttachment>(*this, name, path);
}
