// Opens untrusted bytes as the player's game file and, when that works,
// builds the running game from it and runs one frame: the kind chosen by the
// first bytes, the second loading pass, languages, cursors, the first scene,
// the characters and their start places, and what a frame then reads of the
// game object. One game control serves every input, as one serves every
// game switch of the player. Opening makes the game's folder the working
// directory; the harness goes back after every input, so libFuzzer's own
// relative paths keep working.

#include "FuzzInputSupport.h"
#include "RecordingGraphics.h"
#include "files/ProjectFiles.h"
#include "game/control/EngineEvents.h"
#include "game/control/TCursorControl.h"
#include "game/control/TGameControl.h"
#include "platform/wxString.h"
#include "render/renderer/RenderOptions.h"
#include "render/renderer/TRenderer.h"

#include <filesystem>

namespace {

constexpr int32_t kPageSize = 256;

const std::filesystem::path& StartFolder() {
    static const std::filesystem::path folder = std::filesystem::current_path();
    return folder;
}

// The renderer draws through a ring of vertex buffers, and the back end
// keeps each buffer's bytes from its first upload on. A player has used the
// whole ring within its first frames; here one load draws a few quads, so
// every load would give one more buffer its bytes, and libFuzzer would take
// each such load for a leak, run it again and scan the heap. Every buffer
// of the ring gets one upload ahead; the ring ends where it started.
void WarmVertexRing(TRenderer& renderer) {
    const float quad[16] = {};
    for (int32_t i = 0; i < TRenderer::kVertexRingSize; ++i)
        renderer.NextVertexBuffer()->Upload(int32_t(sizeof(quad)), quad);
}

// The renderer of start-up over a back end that draws nothing; its call log
// is emptied after every input so that a long run does not grow it. The
// back end keeps every texture's texels: small pages, and a budget of two
// made ahead, keep a game's preallocated textures cheap.
TGraphicsSubSystemRecording& Graphics() {
    static TGraphicsSubSystemRecording* graphics = [] {
        auto* made = new TGraphicsSubSystemRecording();
        made->SetDeviceMaxTextureSize(kPageSize);
        SetPreallocatedTextureBudget(int64_t{2} * kPageSize * kPageSize * 4);
        SetGraphicsSubSystem(made);
        auto* renderer = new TRenderer(false, 0, false, false, false, wxSize(320, 240));
        TRect viewport;
        renderer->InitSurface(wxSize(320, 240), wxSize(320, 240), viewport);
        WarmVertexRing(*renderer);
        made->ClearLog();
        return made;
    }();
    return *graphics;
}

TGameControl& Control() {
    static TGameControl* control = new TGameControl();
    return *control;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SetLogLevel(-1);
    InstallProjectFormatHooks();
    Graphics();
    StartFolder();
    Control();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = FuzzInputPath("game_opening", ".ked");
    if (!FuzzWriteInput(path, data, size)) return 0;
    TGameControl& control = Control();
    wxString name = wxString::FromStdString(path), password;
    if (control.OpenGameFile(name, password, true) &&
        control.LoadGameData(name, password, wxString(), wxString(), true, [] { return true; })) {
        control.MainLoop();
        control.DrawFrame(false);
    } else {
        // The player stops when a game fails to load, so the engine events
        // that game queued (a missing part file) never reach a frame. Here
        // they would wait for the next game that loads, piling up input by
        // input, and be handed to that game's scripts.
        DrainEngineEvents([](const std::string&, const std::string&) {});
    }
    // As the player does before it switches games: the next game registers
    // cursors of its own, and records left over would pile up input by
    // input (and set off a leak search for each).
    control.GetCursorControl()->Reset();
    std::filesystem::current_path(StartFolder());
    Graphics().ClearLog();
    return 0;
}
