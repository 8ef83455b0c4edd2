#pragma once

// What a shader needs of the picture behind one of its samplers: load it from
// a file, show a render target, give up its GPU sprite, and name the texture
// to bind once it is drawable. The picture classes implement it and register
// their factory at start-up; until then shaders use a stand-in that can show
// a render target and treats every file picture as not drawable yet.

#include <functional>
#include <memory>

class TFramebuffer;
class TTexture;
class wxString;

// Exactly one is set once the picture is drawable; neither before.
struct TShaderPictureTexture {
    TFramebuffer* target = nullptr;
    TTexture* texture = nullptr;
};

class TShaderPicture {
public:
    virtual ~TShaderPicture() = default;
    virtual void ReleaseSprite() = 0;
    virtual void LoadFile(const wxString& path) = 0;
    virtual void SetFromFramebuffer(TFramebuffer* target) = 0;
    virtual TShaderPictureTexture GetTexture() = 0;
};

using TShaderPictureFactory = std::function<std::unique_ptr<TShaderPicture>()>;

// An empty factory restores the stand-in.
void SetShaderPictureFactory(TShaderPictureFactory factory);
std::unique_ptr<TShaderPicture> NewShaderPicture();
