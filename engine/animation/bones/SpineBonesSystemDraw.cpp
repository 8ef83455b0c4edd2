// Drawing one instance's posed skeleton: each region or mesh attachment in
// draw order becomes one textured draw with the 2D renderer's textured
// shader and one uniform colour. Regions go through the renderer's vertex
// ring and quad indices; meshes through buffer pairs kept in their record,
// so steady drawing creates no buffer and allocates nothing.
#include "animation/bones/SpineBonesSystem.h"

#include "animation/bones/SpineRenderObject.h"
#include "animation/skeleton/Atlas.h"
#include "animation/skeleton/Attachment.h"
#include "animation/skeleton/Skeleton.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"
#include "render/math/Matrix3.h"
#include "render/math/Matrix4.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "render/renderer/TTexturePage.h"

namespace {

constexpr int32_t kVertexFloats = 4;
constexpr int32_t kVertexBytes = kVertexFloats * 4;

void SetLayout(TGraphicsSubSystem& graphics, TShader& shader) {
    const TVertexAttribute position{shader.GetAttribLocation("position"), 0, kVertexBytes, 2, 4, true};
    const TVertexAttribute uv{shader.GetAttribLocation("uv"), 8, kVertexBytes, 2, 4, true};
    graphics.SetVertexLayout2(uv, position);
}

// Places the attachment's texture coordinates on the picture's sprite: its
// first part's rectangle on its page texture.
void PlaceTextureCoordinates(const TPictureIO& picture, spine::Attachment& attachment) {
    const TSpritePtr& sprite = picture.SpriteHandleRef();
    if (!sprite || sprite->parts.empty()) return;
    const TSpritePartHandle& part = *sprite->parts.front();
    const std::vector<TTexturePage*>& pages = TextureList();
    if (part.pageIndex < 0 || size_t(part.pageIndex) >= pages.size()) return;
    const float w = pages[size_t(part.pageIndex)]->width, h = pages[size_t(part.pageIndex)]->height;
    if (w <= 0 || h <= 0) return;
    spine::AtlasRegion region;
    region.u2 = float(part.pageRight) / w;
    region.v2 = float(part.pageBottom) / h;
    if (attachment.Type() == spine::AttachmentType::Region) {
        region.u = float(part.pageX) / w;
        region.v = float(part.pageY) / h;
        auto& regionAttachment = static_cast<spine::RegionAttachment&>(attachment);
        regionAttachment.SetRegion(region);
        regionAttachment.UpdateOffsets();
        return;
    }
    region.u = float(part.pageX - part.srcX) / w;
    region.v = float(part.pageY - part.srcY) / h;
    static_cast<spine::MeshAttachment&>(attachment).SetRegion(&region);
}

} // namespace

void SpineBonesSystem::Draw(int32_t instance, const float transform[9], float r, float g, float b, float a) {
    if (instance == -1) return;
    if (IsInstance(instance)) currentSkeleton = skeletons[size_t(instanceSkeletons[size_t(instance)])].get();
    TRenderer* renderer = GetRenderer();
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (currentSkeleton == nullptr || renderer == nullptr || graphics == nullptr) return;
    TShader* shader = renderer->BuiltinShader("textured.bin");
    if (shader == nullptr) return;
    // The renderer's pending sprites lie under the skeleton.
    if (renderer->IsBatching()) renderer->FlushBatch();
    currentSkeleton->UpdateWorldTransform();
    graphics->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOne);
    shader->Use();
    float widened[16], mvp[16];
    Matrix3ToMatrix4(widened, transform);
    Matrix4Multiply(mvp, widened, renderer->MvpMatrix());
    shader->SetMat4B("mvp_mat", mvp);
    drawingAtlas = IsAtlasSkeleton(currentSkeleton);
    int32_t meshCounter = 0;
    for (const spine::Slot* slot : currentSkeleton->DrawOrder()) {
        spine::Attachment* attachment = slot->attachment;
        if (attachment == nullptr) continue;
        SpineRenderObject* record = FindRecord(*attachment);
        if (record == nullptr || !PreparePicture(*record, *attachment)) continue;
        if (TTexture* texture = renderer->SpriteTexture(record->picture->SpriteHandleRef())) texture->Bind(0);
        shader->SetVec4("color", slot->color[0] * r, slot->color[1] * g, slot->color[2] * b, slot->color[3] * a);
        if (attachment->Type() == spine::AttachmentType::Region)
            DrawRegion(*slot, *shader);
        else
            DrawMesh(*slot, *record, *shader, meshCounter);
    }
    shader->SetMat4B("mvp_mat", renderer->MvpMatrix());
    // The blend every other drawing of the renderer expects.
    graphics->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
}

bool SpineBonesSystem::IsAtlasSkeleton(const spine::Skeleton* skeleton) const {
    for (size_t i = 0; i < skeletons.size(); ++i)
        if (skeletons[i].get() == skeleton) return skeletonData[i].atlas != nullptr;
    return false;
}

// Atlas mode: the attachment names its atlas page, whose record holds the
// page picture. Picture mode: the record is the attachment's own.
SpineRenderObject* SpineBonesSystem::FindRecord(const spine::Attachment& attachment) const {
    void* object = attachment.rendererObject.Get();
    if (object == nullptr) return nullptr;
    if (!drawingAtlas) return static_cast<SpineRenderObject*>(object);
    return static_cast<SpineRenderObject*>(static_cast<spine::AtlasPage*>(object)->rendererObject.Get());
}

// Straight colours and the full rectangle, so that the atlas's (or the
// placed) texture coordinates hold; a picture that cannot be loaded is tried
// again next time.
bool SpineBonesSystem::PreparePicture(SpineRenderObject& record, spine::Attachment& attachment) const {
    if (record.picture == nullptr) return false;
    TPictureIO& picture = *record.picture;
    picture.SetPremultiply(false);
    picture.SetNoTrim(true);
    if (picture.SpriteHandleRef()) return true;
    if (!picture.EnsureLoaded(false)) return false;
    if (!drawingAtlas) PlaceTextureCoordinates(picture, attachment);
    return true;
}

void SpineBonesSystem::DrawRegion(const spine::Slot& slot, TShader& shader) {
    const auto& region = static_cast<const spine::RegionAttachment&>(*slot.attachment);
    float corners[8];
    region.ComputeWorldVertices(slot.bone, corners);
    float vertices[4 * kVertexFloats];
    for (int32_t i = 0; i < 4; ++i) {
        vertices[i * 4] = corners[i * 2];
        vertices[i * 4 + 1] = corners[i * 2 + 1];
        vertices[i * 4 + 2] = region.uvs[i * 2];
        vertices[i * 4 + 3] = region.uvs[i * 2 + 1];
    }
    TRenderer& renderer = *GetRenderer();
    TGraphicsSubSystem& graphics = *GetGraphicsSubSystem();
    TBuffer* buffer = renderer.NextVertexBuffer();
    graphics.BindVertexBuffer(buffer);
    buffer->Upload(int32_t(sizeof vertices), vertices);
    renderer.EnsureQuadIndices(1);
    SetLayout(graphics, shader);
    graphics.DrawIndexedTriangles(0, 6);
}

// In atlas mode the k-th mesh of this call uses pair k of its page's
// record; a picture-mode record belongs to one mesh and keeps one pair.
void SpineBonesSystem::DrawMesh(const spine::Slot& slot, SpineRenderObject& record, TShader& shader,
                                int32_t& meshCounter) {
    const auto& mesh = static_cast<const spine::MeshAttachment&>(*slot.attachment);
    const int32_t length = mesh.worldVerticesLength;
    if (length > kWorldVertexCapacity || mesh.uvs.size() < size_t(length)) return;
    mesh.ComputeWorldVertices(*currentSkeleton, slot, worldVertices.get());
    const int32_t vertexCount = length / 2;
    const int32_t indexCount = int32_t(mesh.triangles.size());
    SpineDrawScratch& scratch = DrawScratch();
    if (scratch.vertices.size() < size_t(vertexCount) * kVertexFloats)
        scratch.vertices.resize(size_t(vertexCount) * kVertexFloats);
    for (int32_t i = 0; i < vertexCount; ++i) {
        float* out = &scratch.vertices[size_t(i) * kVertexFloats];
        out[0] = worldVertices[size_t(i) * 2];
        out[1] = worldVertices[size_t(i) * 2 + 1];
        out[2] = mesh.uvs[size_t(i) * 2];
        out[3] = mesh.uvs[size_t(i) * 2 + 1];
    }
    if (scratch.indices.size() < size_t(indexCount)) scratch.indices.resize(size_t(indexCount));
    std::copy(mesh.triangles.begin(), mesh.triangles.end(), scratch.indices.begin());
    const size_t pair = drawingAtlas ? size_t(meshCounter) : 0;
    ++meshCounter;
    TGraphicsSubSystem& graphics = *GetGraphicsSubSystem();
    while (record.vertexBuffers.size() <= pair) {
        record.vertexBuffers.emplace_back(graphics.CreateBuffer(false, true, vertexCount * kVertexBytes));
        record.indexBuffers.emplace_back(graphics.CreateBuffer(true, true, indexCount * 4));
    }
    TBuffer& vertices = *record.vertexBuffers[pair];
    TBuffer& indices = *record.indexBuffers[pair];
    graphics.BindVertexBuffer(&vertices);
    vertices.Upload(vertexCount * kVertexBytes, scratch.vertices.data());
    graphics.BindIndexBuffer(&indices);
    indices.UploadIndices(indexCount * 4, scratch.indices.data());
    SetLayout(graphics, shader);
    graphics.DrawIndexedTriangles(0, indexCount);
}
