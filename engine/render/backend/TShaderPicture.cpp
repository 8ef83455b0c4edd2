#include "render/backend/TShaderPicture.h"

namespace {

// Render targets need nothing but their pointer; file pictures need the
// picture classes.
class TRenderTargetPicture : public TShaderPicture {
public:
    void ReleaseSprite() override { m_target = nullptr; }
    // Forgets the former target, so GetTexture returns two nulls and BindTextures skips the
    // sampler instead of showing the old picture.
    void LoadFile(const wxString&) override { m_target = nullptr; }
    void SetFromFramebuffer(TFramebuffer* target) override { m_target = target; }
    TShaderPictureTexture GetTexture() override { return {m_target, nullptr}; }

private:
    TFramebuffer* m_target = nullptr;
};

TShaderPictureFactory& Factory() {
    // Built on the first call, so a factory may be registered during static initialisation in
    // whatever order.
    static TShaderPictureFactory factory;
    return factory;
}

} // namespace

void SetShaderPictureFactory(TShaderPictureFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<TShaderPicture> NewShaderPicture() {
    if (Factory()) return Factory()();
    return std::make_unique<TRenderTargetPicture>();
}
