// The skin's face drawing and loading against plain equivalents:
// - 500 faces (fill, four borders, a nine-part picture) drawn through
//   CssSkinnedObject::DrawBackground against the same renderer calls made by
//   hand, glFinish after each frame (goal: at most 1.5). Needs a display:
//   run under xvfb-run.
// - LoadSkin of a generated 2,000-rule skin file against a plain pass that
//   reads the same file and splits it into rules and declarations (goal: at
//   most 4).

#include "PairedBench.h"
#include "ScratchFolder.h"

#include "GLTestContext.h"
#include "platform/TFileStream.h"
#include "platform/wxString.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/CssStyle.h"
#include "ui/toolkit/Skin.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int32_t kFaces = 500;
const int32_t kSkinFrames = QuickSize(20, 2);
constexpr int32_t kSkinRules = 2000;
constexpr float kInset = 4;

// The smallest component that can be skinned: it hands itself to CssSkinnedObject as the component
// to style. Component is the first base, so it is already constructed by then. The name
// "benchface" must match the selector in the skin file written below.
class BenchFace : public Component, public CssSkinnedObject {
public:
    BenchFace() : Component("benchface"), CssSkinnedObject(this) {}
};

// The tree's own skin pictures, wherever the benchmark runs from.
std::string SkinPictures() {
    return std::string(TES_SOURCE_DIR) + "/data/skins/0";
}

// The 500 faces form 20 rows of 25, with a gap between them. The last one starts at x 600, y 342
// and ends at 624, 358, so all of them lie inside the 640 by 360 surface and none is cut off.
UiRect FaceRect(int32_t i) {
    return {float(i % 25) * 25.0f, float(i / 25) * 18.0f, 24.0f, 16.0f};
}

void BM_SkinFacesAgainstHandDrawnCalls(benchmark::State& state) {
    GLTestContext context(640, 360);
    if (!context.IsReady()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    TRenderer renderer(false, 1, false, false, false, wxSize(640, 360));
    // The renderer draws through the context's graphics subsystem; this keeps it from taking that
    // over as its own.
    renderer.SetOwnsGraphicsSubSystem(false);
    TRect viewport;
    if (!renderer.InitSurface(wxSize(640, 360), wxSize(640, 360), viewport)) {
        state.SkipWithError("no renderer surface");
        return;
    }
    const std::string folder = MakeScratchFolder("tes-skin-bench");
    std::error_code copyError;
    // The skin file names the picture without a path and the skin's directory is the scratch
    // folder, so the picture has to lie there too.
    std::filesystem::copy_file(SkinPictures() + "/frame.png", folder + "/frame.png", copyError);
    if (copyError) {
        state.SkipWithError(("cannot copy the skin's frame picture: " + copyError.message()).c_str());
        return;
    }
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before LoadSkin reads it.
    std::ofstream(folder + "/skin.css")
        << "benchface { background-color: #336699; border-top: 1px solid #fff; border-left: 1px solid #fff; "
           "border-right: 1px solid #000; border-bottom: 2px solid #000; background-image: url(frame.png); "
           "ninerect: 4px; }";
    Skin skin;
    skin.directory = folder;
    // The skin has to be loaded before the faces call ResolveSkin below, which takes their style
    // from it.
    LoadSkin(skin);
    auto root = std::make_unique<BaseContainer>();
    std::vector<BenchFace*> faces;
    for (int32_t i = 0; i < kFaces; ++i) {
        // The tree takes each face through AddChild; the list only keeps pointers for drawing and
        // must not be used after root is reset.
        faces.push_back(new BenchFace);
        root->AddChild(faces.back());
        faces.back()->ResolveSkin();
    }
    TPictureIO frame;
    frame.LoadFile(wxString::FromStdString(SkinPictures() + "/frame.png"), 0);
    frame.EnsureLoaded(false);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    auto subject = [&] {
        for (int32_t f = 0; f < kSkinFrames; ++f) {
            renderer.BeginFrame(true, 0);
            for (int32_t i = 0; i < kFaces; ++i)
                faces[size_t(i)]->DrawBackground(true, false, false, false, -1, FaceRect(i));
            // EndBatch hands over the collected drawing and glFinish waits until it is done.
            // Without both, part of a frame's cost would fall outside its run; the baseline ends
            // its frames in the same way.
            renderer.EndBatch();
            glFinish();
        }
        // Without the picture the faces would have less to draw than the baseline, and the
        // comparison would mean little.
        return faces[0]->face.backgroundPicture != nullptr;
    };
    auto baseline = [&] {
        const int32_t pw = frame.GetWidth(), ph = frame.GetHeight();
        // The cuts of the nine parts in the picture, 4 px from each edge, as the skin file's
        // ninerect says. The parts go to the face with the same inset: in a face of 24 by 16 the
        // corners keep 4 by 4 and the centre is stretched or shrunk to 16 by 8.
        const int32_t sx[4] = {0, 4, pw - 4, pw}, sy[4] = {0, 4, ph - 4, ph};
        for (int32_t f = 0; f < kSkinFrames; ++f) {
            renderer.BeginFrame(true, 0);
            for (int32_t i = 0; i < kFaces; ++i) {
                const UiRect r = FaceRect(i);
                const int32_t x = int32_t(r.x), y = int32_t(r.y), w = int32_t(r.width), h = int32_t(r.height);
                // The renderer's colours have blue in the high byte, so the skin file's #336699 is
                // written 0x996633 here.
                renderer.FillRect(TRect(x, y, w, h), 0x996633, 1.0f);
                const float dx[4] = {r.x, r.x + kInset, r.x + r.width - kInset, r.x + r.width};
                const float dy[4] = {r.y, r.y + kInset, r.y + r.height - kInset, r.y + r.height};
                for (int row = 0; row < 3; ++row)
                    for (int column = 0; column < 3; ++column)
                        renderer.DrawSprite(frame.SpriteHandleRef(), identity,
                                            TRect(sx[column], sy[row], sx[column + 1] - sx[column],
                                                  sy[row + 1] - sy[row]),
                                            TRectF{dx[column], dy[row], dx[column + 1] - dx[column],
                                                   dy[row + 1] - dy[row]},
                                            false, 1.0f, 0x996633, nullptr, false);
                renderer.DrawLine(wxPoint(x, y), wxPoint(x + w, y), 0xffffff, 1.0f);
                // The bottom border is 2 px thick and so is a filled rectangle, not a line: on the
                // first face it covers y 13 to 15.
                renderer.FillRectF(0, r.x, r.y + r.height - 3, r.width, 2, 1.0f);
                renderer.DrawLine(wxPoint(x, y), wxPoint(x, y + h), 0xffffff, 1.0f);
                renderer.DrawLine(wxPoint(x + w, y), wxPoint(x + w, y + h), 0, 1.0f);
            }
            renderer.EndBatch();
            glFinish();
        }
        return true;
    };
    for (auto _ : state)
        ComparePaired(state, "faces / hand-drawn", {"DrawBackground", subject}, {"renderer calls", baseline});
    // The faces go first, then the skin's shaders, both while the GL context still exists; it was
    // declared first and so is destroyed last.
    root.reset();
    ReleaseSkinShaders();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SkinFacesAgainstHandDrawnCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

// Makes the one variable rule and 2,000 rules that use it, so the checks expect 2,001. Rule 3, for
// example, is "dialog item3:hover" with the colour #100003 and a padding of 3px.
std::string GeneratedSkin() {
    std::string text = "skin0 { --accent: #3d7eea; }\n";
    const char* names[] = {"button", "label", "listbox", "dialog", "textbox"};
    for (int32_t i = 0; i < kSkinRules; ++i) {
        text += std::string(names[i % 5]) + " item" + std::to_string(i) + (i % 3 == 0 ? ":hover" : "") + " {\n";
        // Starting at 100000 keeps the number at six digits, so it always reads as a full hex
        // colour.
        text += "  background-color: #" + std::to_string(100000 + i % 800000) + ";\n";
        text += "  padding: " + std::to_string(i % 9) + "px;\n  border-bottom: 1px solid #000;\n";
        text += "  color: var(--accent);\n}\n";
    }
    return text;
}

// The plain pass: the file read, then cut at braces and semicolons into
// rules of selector and declarations, each declaration into name and value.
struct PlainRule {
    // The views point into the text that PlainSplit holds, so a rule must not outlive that call;
    // only the number of rules leaves it.
    std::string_view selector;
    std::vector<std::pair<std::string_view, std::string_view>> declarations;
};

bool PlainSplit(const std::string& path, size_t& rules) {
    const std::string text = ReadFileToString(path.c_str());
    std::vector<PlainRule> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('{', at);
        // After the last rule only a line break is left, so no further brace is found and the loop
        // ends here.
        if (open == std::string::npos) break;
        const size_t close = text.find('}', open);
        PlainRule rule;
        // Nothing is trimmed: from the second rule on the selector begins with the line break that
        // follows the brace before it. A colon as in ":hover" stands before the opening brace and
        // so is not taken for a declaration.
        rule.selector = std::string_view(text).substr(at, open - at);
        size_t d = open + 1;
        while (d < close) {
            // The smaller of the two lets a last declaration without a semicolon end at the brace;
            // a search that finds nothing gives the largest size_t, and the brace wins again.
            const size_t end = std::min(text.find(';', d), close);
            // This search can run on into the next rule, so a colon counts only if it lies before
            // the end. That also skips the line break after the last semicolon, which would
            // otherwise become a declaration.
            const size_t colon = text.find(':', d);
            if (colon < end)
                rule.declarations.emplace_back(std::string_view(text).substr(d, colon - d),
                                               std::string_view(text).substr(colon + 1, end - colon - 1));
            d = end + 1;
        }
        out.push_back(std::move(rule));
        at = close + 1;
    }
    rules = out.size();
    // The one rule more is the skin0 rule at the head of the generated file.
    return rules == size_t(kSkinRules) + 1;
}

void BM_SkinLoadAgainstPlainSplit(benchmark::State& state) {
    const std::string folder = MakeScratchFolder("tes-skin-bench");
    std::ofstream(folder + "/skin.css") << GeneratedSkin();
    Skin skin;
    skin.directory = folder;
    size_t rules = 0;
    for (auto _ : state)
        ComparePaired(state, "LoadSkin / plain split",
                      {"LoadSkin",
                       [&] {
                           LoadSkin(skin);
                           // LoadSkin leaves its result in the current style sheet, so the check
                           // looks there. Exactly 2,001 rules also shows that repeated loads
                           // replace the rules and do not add to them.
                           return CurrentStyleSheet()->rules.size() == size_t(kSkinRules) + 1;
                       }},
                      {"plain split", [&] { return PlainSplit(folder + "/skin.css", rules); }});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SkinLoadAgainstPlainSplit)->Iterations(1)->Unit(benchmark::kMillisecond);

// The reader alone on the same bytes: LoadSkin less its font and tables.
void BM_SkinParseAgainstPlainSplit(benchmark::State& state) {
    const std::string folder = MakeScratchFolder("tes-skin-bench");
    std::ofstream(folder + "/skin.css") << GeneratedSkin();
    size_t rules = 0;
    for (auto _ : state)
        ComparePaired(state, "Parse / plain split",
                      {"Parse",
                       [&] {
                           // A new sheet for each run starts without rules, so the count cannot
                           // include those of an earlier run. Its destruction falls into the timed
                           // part, as does that of the rule list in PlainSplit.
                           CssStyleSheet sheet;
                           // The file is read inside the timed lambda because PlainSplit reads it
                           // too. The temporary text lives until the end of the statement, long
                           // enough for the whole Parse call.
                           sheet.Parse(ReadFileToString((folder + "/skin.css").c_str()).c_str());
                           return sheet.rules.size() == size_t(kSkinRules) + 1;
                       }},
                      {"plain split", [&] { return PlainSplit(folder + "/skin.css", rules); }});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SkinParseAgainstPlainSplit)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
