/*
 * Lets shader samplers use TPictureIO pictures by wrapping one in the TShaderPicture interface and
 * registering a factory that makes such wrappers.
 */
#include "render/pictures/ShaderPictureFactory.h"

#include "render/backend/TShaderPicture.h"
#include "render/pictures/TPictureIO.h"

namespace {

class TShaderPictureIO : public TShaderPicture {
public:
    void ReleaseSprite() override { m_picture.ReleaseTexture(); }
    void LoadFile(const wxString& path) override { m_picture.LoadFile(path, 0); }
    void SetFromFramebuffer(TFramebuffer* target) override { m_picture.SetFromFramebuffer(target); }
    TShaderPictureTexture GetTexture() override {
        TPictureHost* host = GetPictureHost();
        // Without a picture host or a loaded picture the sampler gets an empty texture; the sprite
        // handle is used only after loading succeeded.
        if (host == nullptr || !m_picture.EnsureLoaded(false)) return {};
        return host->GetSpriteTexture(*m_picture.SpriteHandleRef());
    }

private:
    TPictureIO m_picture;
};

} // namespace

void RegisterPictureShaderFactory() {
    SetShaderPictureFactory([] { return std::make_unique<TShaderPictureIO>(); });
}
