// The vector shapes against the plainest way to do the same work.
//
// Tessellation: a 10,000-point polyline of width 4 with round joints into a
// mesh, against a loop that emits two triangles per segment (the bare core
// of a line without joints, ends or soft edges) into the same kind of mesh.
// The line is a gentle wave, as a flattened curve is; a zigzag, every joint
// solved with its arcs, is printed beside it.
//
// Drawing: 1,000 polygon outlines a frame, 20 frames into a 640 × 360 scene
// target, glFinish after each frame, against bare GL drawing the same
// triangles (tessellated before the frames, one upload and one draw an
// outline, with the mesh's blend). Goals: tessellation at most 4, outlines
// at most 3. Also against 1,000 filled rectangles of the same places (no
// goal): an outline is 93 triangles (its joints, round caps and fade bands)
// to a rectangle's 2, which software GL pays for triangle by triangle.
// Needs a display: run the benchmark program under xvfb-run.

#include "BareGlState.h"
#include "BenchRenderer.h"
#include "PairedBench.h"

#include "render/backend/TFramebuffer.h"
#include "render/renderer/TRenderer.h"
#include "render/shapes/Polyline.h"
#include "render/shapes/ShapeMesh.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kLinePoints = 10000;
constexpr double kLineWidth = 4.0;
const ShapeColor kColor{0.2f, 0.6f, 0.9f, 1.0f};

std::vector<ShapePoint> Wave() {
    std::vector<ShapePoint> points;
    for (int i = 0; i < kLinePoints; ++i)
        points.push_back({i * 0.5, 180.0 + 60.0 * std::sin(i * 0.01)});
    return points;
}

std::vector<ShapePoint> Zigzag() {
    std::vector<ShapePoint> points;
    for (int i = 0; i < kLinePoints; ++i)
        points.push_back({i * 6.0, i % 2 ? 100.0 : 140.0});
    return points;
}

// Two triangles along each segment, its core of half-thickness t.
void PlainSegments(const std::vector<ShapePoint>& points, ShapeMesh& mesh) {
    const double t = 1.44;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const ShapePoint d = points[i + 1] - points[i];
        const double length = d.Length();
        const ShapePoint n = ShapePoint{-d.y, d.x} * (t / length);
        mesh.PushQuad(points[i] + n, points[i] - n, points[i + 1] + n, points[i + 1] - n, kColor, kColor, kColor,
                      kColor);
    }
}

// Each side writes into a mesh of its own that keeps its storage from one run
// to the next, so that neither pays for growing it or for fresh pages.
void CompareTessellation(benchmark::State& state, const char* label, const std::vector<ShapePoint>& points) {
    ShapeMesh lineMesh, plainMesh;
    TessellationOptions tessellation;
    tessellation.tessellateOnly = true;
    tessellation.mesh = &lineMesh;
    PolylineOptions options;
    options.tessellation = &tessellation;
    options.joint = kJointRound;
    options.cap = kCapRound;
    const auto line = [&] {
        PolylineOneStyle(points.data(), int64_t(points.size()), &options, kColor, kLineWidth);
        return true;
    };
    const auto plain = [&] {
        PlainSegments(points, plainMesh);
        return true;
    };
    const auto filled = [](const ShapeMesh& mesh) { return mesh.Count() > 0 && mesh.Count() % 3 == 0; };
    // What each side hands the GPU explains most of the ratio.
    line();
    plain();
    std::printf("%s: %lld vertices against %lld\n", label, (long long)lineMesh.Count(), (long long)plainMesh.Count());
    ComparePaired(state, label,
                  {"polyline", line, [&] { lineMesh.Clear(); }, [&] { return filled(lineMesh); }},
                  {"two triangles a segment", plain, [&] { plainMesh.Clear(); }, [&] { return filled(plainMesh); }});
}

void BM_PolylineTessellationAgainstTwoTrianglesPerSegment(benchmark::State& state) {
    const std::vector<ShapePoint> wave = Wave(), zigzag = Zigzag();
    for (auto _ : state) {
        CompareTessellation(state, "wave of 10,000 points, round joints / two triangles a segment", wave);
        CompareTessellation(state, "zigzag of 10,000 points, round joints / two triangles a segment", zigzag);
    }
}
BENCHMARK(BM_PolylineTessellationAgainstTwoTrianglesPerSegment)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kOutlines = 1000;
const int kShapeFrames = QuickSize(20, 2);

// The four corners of a place, as the outline takes them.
void Corners(const TRect& r, std::vector<wxPoint>& corners) {
    corners = {wxPoint(r.x, r.y), wxPoint(r.x + r.width, r.y), wxPoint(r.x + r.width, r.y + r.height),
               wxPoint(r.x, r.y + r.height)};
}

struct OutlineScene {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    std::vector<TRect> places;
    std::vector<wxPoint> corners;

    bool Open() {
        if (!OpenBenchRenderer(context, renderer)) return false;
        for (int i = 0; i < kOutlines; ++i)
            places.push_back(TRect(i * 7 % 580, i * 13 % 300, 20 + i % 40, 15 + i % 30));
        return true;
    }

    ~OutlineScene() { renderer.reset(); }

    template <typename Draw>
    bool Frames(Draw draw) {
        for (int f = 0; f < kShapeFrames; ++f) {
            renderer->BeginFrame(true, 0);
            for (const TRect& r : places)
                draw(r);
            glFinish();
        }
        return true;
    }

    void Outline(const TRect& r) {
        Corners(r, corners);
        renderer->DrawPolygonOutline(corners);
    }

    // The last place's top edge shows the colour drawn there.
    bool Shows(int red) {
        const TRect& r = places.back();
        uint8_t rgba[4] = {};
        TFramebuffer* target = renderer->CurrentFramebuffer();
        target->ReadPixelsRect(rgba, r.x + r.width / 2, target->GetHeight() - 1 - r.y, 1, 1);
        return std::abs(int(rgba[0]) - red) <= 2;
    }
};

// Meshes drawn in bare GL into the renderer's current target, each as one
// upload and one draw of its triangles with the mesh's own shader, layout
// and blend, through the renderer's matrix. It leaves the GL state as it
// found it.
class TBareMeshes {
public:
    explicit TBareMeshes(std::vector<ShapeMesh> drawn) : meshes(std::move(drawn)) {
        program = BareGlProgram(kVertex, kFragment, "position");
        const TSavedGlState saved;
        glGenVertexArrays(1, &layout);
        glBindVertexArray(layout);
        glGenBuffers(1, &buffer);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), nullptr);
        glEnableVertexAttribArray(0);
        colorSlot = GLuint(glGetAttribLocation(program, "color"));
        glVertexAttribPointer(colorSlot, 4, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(ShapeVertex),
                              reinterpret_cast<const void*>(offsetof(ShapeVertex, color)));
        glEnableVertexAttribArray(colorSlot);
    }
    ~TBareMeshes() {
        glDeleteVertexArrays(1, &layout);
        glDeleteBuffers(1, &buffer);
        glDeleteProgram(program);
    }
    TBareMeshes(const TBareMeshes&) = delete;
    TBareMeshes& operator=(const TBareMeshes&) = delete;

    bool Ready() const { return program != 0; }

    void Draw(const float matrix[16]) {
        const TSavedGlState saved;
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "mvp_mat"), 1, GL_FALSE, matrix);
        glBindVertexArray(layout);
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (const ShapeMesh& mesh : meshes) {
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.Count() * int64_t(sizeof(ShapeVertex))),
                         mesh.Data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(mesh.Count()));
        }
    }

private:
    static constexpr char kVertex[] =
        "attribute vec2 position;\nattribute vec4 color;\nuniform mat4 mvp_mat;\nvarying vec4 v_color;\n"
        "void main() { v_color = color / 255.0; gl_Position = mvp_mat * vec4(position, 0.0, 1.0); }\n";
    static constexpr char kFragment[] = "varying vec4 v_color;\nvoid main() { gl_FragColor = v_color; }\n";

    std::vector<ShapeMesh> meshes;
    GLuint program = 0, layout = 0, buffer = 0, colorSlot = 0;
};

void BM_PolygonOutlinesAgainstBareDraws(benchmark::State& state) {
    OutlineScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    std::vector<ShapeMesh> meshes(scene.places.size());
    std::vector<wxPoint> corners;
    for (size_t i = 0; i < meshes.size(); ++i) {
        Corners(scene.places[i], corners);
        TRenderer::TessellatePolygonOutline(corners, meshes[i]);
    }
    TBareMeshes bare(std::move(meshes));
    if (!bare.Ready()) {
        state.SkipWithError("the bare GL program did not build");
        return;
    }
    const auto bareFrames = [&] {
        for (int f = 0; f < kShapeFrames; ++f) {
            scene.renderer->BeginFrame(true, 0);
            bare.Draw(scene.renderer->MvpMatrix());
            glFinish();
        }
        return true;
    };
    for (auto _ : state)
        ComparePaired(state, "1,000 polygon outlines / bare GL draws of their triangles",
                      {"outlines",
                       [&] { return scene.Frames([&](const TRect& r) { scene.Outline(r); }); },
                       {},
                       [&] { return scene.Shows(178); }},
                      {"bare draws", bareFrames, {}, [&] { return scene.Shows(178); }});
}
BENCHMARK(BM_PolygonOutlinesAgainstBareDraws)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PolygonOutlinesAgainstFilledRectangles(benchmark::State& state) {
    OutlineScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    const auto fill = [&](const TRect& r) { scene.renderer->FillRect(r, 0x0000FF, 1.0f); };
    ShapeMesh one;
    std::vector<wxPoint> corners;
    Corners(scene.places.back(), corners);
    TRenderer::TessellatePolygonOutline(corners, one);
    std::printf("one outline of a rectangle: %lld vertices against 4 of a filled one\n", (long long)one.Count());
    for (auto _ : state)
        ComparePaired(
            state, "1,000 polygon outlines / 1,000 filled rectangles",
            {"outlines",
             [&] { return scene.Frames([&](const TRect& r) { scene.Outline(r); }); },
             {},
             [&] { return scene.Shows(178); }},
            {"rectangles", [&] { return scene.Frames(fill); }, {}, [&] { return scene.Shows(255); }});
}
BENCHMARK(BM_PolygonOutlinesAgainstFilledRectangles)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
