#include "jobs/DlgLoadSaveProgress.h"

#include "data/store/LoadSaveProgress.h"
#include "jobs/LoadSaveThread.h"
#include "ui/toolkit/PostedEvents.h"
#include "platform/Clock.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "render/shaders/ShaderText.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiScale.h"
#include "platform/QuitSignal.h"

#include <string>

extern const char kRingShaderText[];

namespace {

constexpr float kDim = 0.4f;
constexpr float kOuterRadius = 80;
constexpr float kInnerRadius = 70;
constexpr float kMargin = 30;
constexpr float kFactor = -10;
constexpr float kSegmentsFrom = 0.99f;
const char* const kLogo = "png/logo.png";

} // namespace

namespace {

TShader*& TheRingShader() {
    static TShader* shader = nullptr;
    return shader;
}

} // namespace

void ReleaseRingShader() {
    delete TheRingShader();
    TheRingShader() = nullptr;
}

TShader* RingShader() {
    TShader*& shader = TheRingShader();
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (shader == nullptr && graphics != nullptr) shader = graphics->CreateShader();
    if (shader == nullptr) return nullptr;
    // A text that cannot be decoded leaves the shader empty: the next frame
    // tries again, and the dimming and the logo are drawn all the same.
    if (!shader->IsValid()) {
        const std::string plain = DecodeShaderText(kRingShaderText);
        if (!plain.empty()) shader->LoadBinary(plain, "memory-file");
    }
    return shader;
}

DlgLoadSaveProgress::DlgLoadSaveProgress() : Dialog("") {
    LoadSaveFraction = 0.0f;
    ShowCloseButton(false);
    SetRectScaled(400, 400, 300, 300);
}

DlgLoadSaveProgress::~DlgLoadSaveProgress() {
    // Closed before its final event (the program quits): the job ends first.
    const TQuitJobWait waiting;
    if (running) worker->Wait();
}

void DlgLoadSaveProgress::Start(TTessarline* root, const wxString& path, bool load,
                                std::function<void(bool)> workDone) {
    if (worker) return;
    worker = std::make_unique<LoadSaveThread>(this);
    worker->Create();
    worker->SetJob(root, path, load);
    worker->SetWorkDone(std::move(workDone));
    running = worker->Run();
    if (running) return;
    // No thread: the job fails as a worker would report it.
    LoadSaveJobEvent failed;
    failed.progress.kind = kLoadSaveFailed;
    PostEvent(this, failed);
}

bool DlgLoadSaveProgress::HandleEvent(Event* event) {
    if (event == nullptr || event->type != LoadSaveJobEvent::kType) return Dialog::HandleEvent(event);
    const int32_t kind = static_cast<const LoadSaveJobEvent&>(*event).progress.kind;
    if ((kind != kLoadSaveFailed && kind != kLoadSaveFinished) || !running) return true;
    running = false;
    // The worker has posted its last event: it ends without touching us.
    worker->Wait();
    Close(kind == kLoadSaveFinished ? 1 : 0);
    return true;
}

void DlgLoadSaveProgress::Draw() {
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) return;
    const float s = UiScale();
    const float w = root->width;
    const float h = root->height;
    x = w * 0.5f - kHalfSide;
    y = h * 0.5f - kHalfSide;
    width = 2 * kHalfSide;
    height = 2 * kHalfSide;
    if (TRenderer* renderer = GetRenderer()) renderer->FillRect(TRect(0, 0, int32_t(w), int32_t(h)), 0, kDim);
    DrawLogo(s);
    lastProgress = LoadSaveFraction;
    DrawRing(x, y, s, lastProgress);
}

// The skin's logo in the middle of the ring's square: a logo of the
// square's size fills it, a smaller one is not left in its corner.
void DlgLoadSaveProgress::DrawLogo(float s) {
    Skin* skin = CurrentSkin();
    if (skin == nullptr) return;
    TPictureIO* logo = skin->GetPicture(kLogo);
    if (logo == nullptr) return;
    const float side = 2 * kHalfSide * s;
    skin->DrawPicture(x + (side - float(logo->GetWidth()) * s) / 2, y + (side - float(logo->GetHeight()) * s) / 2,
                      kLogo, 0xffffff);
}

void DlgLoadSaveProgress::DrawRing(float left, float top, float s, float p) {
    TRenderer* renderer = GetRenderer();
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    TShader* shader = RingShader();
    if (renderer == nullptr || graphics == nullptr || shader == nullptr || !shader->IsValid()) return;
    if (renderer->IsBatching()) renderer->FlushBatch();
    shader->Use();
    shader->SetFloat("diffuseLoad", p == 0.0f || p >= kSegmentsFrom ? 1.0f : 0.0f);
    shader->SetFloat("time", float(GetTicksMs()) / 100.0f);
    // The ring turns with the time.
    RequestRedraw();
    shader->SetFloat("factor", kFactor);
    shader->SetFloat("offset", float((6.28 * double(p) - 3.1415) * double(kFactor)));
    shader->SetFloat("radius1", kOuterRadius * s);
    shader->SetFloat("radius2", kInnerRadius * s);
    shader->SetVec3("color", 1.0f, 0.74f, 0.21f);
    shader->SetVec2("center", left + kHalfSide * s, top + kHalfSide * s);
    shader->SetMat4("mvp_mat", renderer->MvpMatrix());
    const float m = kMargin * s;
    const float x0 = left - m;
    const float y0 = top - m;
    const float x1 = left + 2 * kHalfSide * s + m;
    const float y1 = top + 2 * kHalfSide * s + m;
    const float vertices[12] = {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1};
    TBuffer* buffer = renderer->NextVertexBuffer();
    graphics->BindVertexBuffer(buffer);
    buffer->Upload(int32_t(sizeof vertices), vertices);
    TVertexAttribute position;
    position.index = shader->GetAttribLocation("position");
    position.stride = 8;
    position.components = 2;
    graphics->SetVertexLayout1(position);
    graphics->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
    graphics->DrawTriangles(0, 6);
}
