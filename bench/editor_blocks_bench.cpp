// The blocks editor's load of a container of 1,000 blocks (one class, 40
// functions of 24 local variables each): the records read from the block
// objects, the declarations generated, checked and stored, against the
// script tool's store of the same class's printed source (parse, tree,
// check, store; goal: at most 1.5 ×). Then the canvas's hot lookups:
// FindBlock and HitPin of every block, which allocate nothing (the count
// is reported against 0). Then one warm frame of the canvas's wire pass
// over 500 blocks and 600 wires (the wires in view, each through its cached
// curve) against a plain loop over the same wires' end points with the
// same one comparison per slot (goal: at most 1.3 ×), which tessellates
// and allocates nothing. Then a whole warm frame of the canvas widget (500
// blocks, 600 wires, on the benchmarks' renderer: needs a display) against
// the same draws made plainly: the sprites the canvas drew in its first
// frame (the same pictures at the same rectangles), the wires' cached
// meshes, the block font's texts and the literal boxes at the places the
// painter puts them, in the canvas's order (goal: at most 1.3 ×); both make
// the same picture, pixel for pixel, and the warm frame tessellates and
// allocates nothing. Then the canvas's pointer moves over 1,000 blocks
// (hit test and hover text) against a plain walk of 1,000 rectangles
// (goal: at most 2 ×), allocating nothing; and the release of 200 moved
// blocks (one position command each, one undo step) against 200 grouped
// point writes through data links (goal: at most 1.2 ×). The
// palette's rebuild is in editor_block_palette_bench.cpp, whose script
// headers name their types as the data store's do.

#include "AllocationCount.h"
#include "BlockSourceStore.h"
#include "EditorBenchScreen.h"
#include "PairedBench.h"
#include "SpriteRecorder.h"

#include "blocks/BlockContainer.h"
#include "blocks/BlockEditor.h"
#include "blocks/BlockFonts.h"
#include "blocks/BlocksCanvas.h"
#include "blocks/LinkCurveCache.h"
#include "commands/CommandGroup.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"
#include "render/backend/TFramebuffer.h"
#include "render/renderer/TRenderer.h"
#include "render/shapes/ShapeMesh.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Event.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFunctions = 40;
constexpr int kStatements = 24;

struct BlockContainerBench {
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    TTesObjRef container;
    std::string source;

    TTesObjRef Block(int32_t kind, const std::string& className, const std::string& funcName, int32_t count,
                     BlockModel& model) {
        TTesObjRef made = game->CreateObject(eBlocks, container, xn::BlockContainerBlocks, true);
        model.blockType = kind;
        model.className = className;
        model.funcName = funcName;
        model.count = count;
        model.BuildPins();
        return made;
    }

    bool Open() {
        SetLogLevel(0);
        SetTessarline(game.get());
        LoadScriptLibrary();
        container =
            game->CreateObject(eBlockContainers, game->GetGameObject(), xn::GameBlockContainers, true);
        std::vector<TTesObjRef> objects;
        std::vector<std::unique_ptr<BlockModel>> models;
        auto add = [&](int32_t kind, const std::string& c, const std::string& f, int32_t count) {
            models.push_back(std::make_unique<BlockModel>());
            objects.push_back(Block(kind, c, f, count, *models.back()));
            return objects.size() - 1;
        };
        auto link = [&](size_t from, int32_t output, size_t to, int32_t input) {
            LinkBlockModels(*models[from], objects[from].Get(), output, *models[to], objects[to].Get(),
                            input);
        };
        const size_t cls = add(BlockKindClass, "BenchBlocks", "", kFunctions);
        for (int f = 0; f < kFunctions; ++f) {
            const size_t function = add(BlockKindFunction, "", "Work" + std::to_string(f), 1);
            link(cls, f, function, 0);
            size_t previous = function;
            // The last function has one statement less: 1,000 blocks in all.
            const int statements = f == kFunctions - 1 ? kStatements - 1 : kStatements;
            for (int s = 0; s < statements; ++s) {
                const size_t statement = add(BlockKindLocalVariable, "int", "v" + std::to_string(s), 0);
                link(previous, 0, statement, 0);
                previous = statement;
            }
        }
        for (size_t i = 0; i < objects.size(); ++i)
            WriteBlockObject(objects[i].Get(), *models[i]);
        BlocksEditor editor;
        if (!LoadContainer(editor, container.Get(), false) || editor.blocks.size() != 1000) return false;
        source = PrintStoredCode(container.GetString(xn::BlockContainerCode).c_str());
        return !source.empty() && StoreScriptSource(source);
    }

    ~BlockContainerBench() {
        container.Reset();
        SetTessarline(nullptr);
    }
};

void BM_BlockContainerLoadAgainstStoringItsSource(benchmark::State& state) {
    BlockContainerBench bench;
    if (!bench.Open()) {
        state.SkipWithError("the container did not load and store");
        return;
    }
    for (auto _ : state) {
        BlocksEditor editor;
        ComparePaired(state, "LoadContainer / StoreOrlinScript",
                      {"LoadContainer",
                       [&] {
                           // The same code each time: cleared, so that the
                           // load stores it as after an edit.
                           bench.container.SetStringUtf8(xn::BlockContainerCode, TUtf8String(), kSetQuiet);
                           return LoadContainer(editor, bench.container.Get(), false);
                       }},
                      {"StoreOrlinScript", [&] { return StoreScriptSource(bench.source); }});
    }
}
BENCHMARK(BM_BlockContainerLoadAgainstStoringItsSource)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BlockLookupsAllocateNothing(benchmark::State& state) {
    BlockContainerBench bench;
    if (!bench.Open()) {
        state.SkipWithError("the container did not load");
        return;
    }
    BlocksEditor editor;
    editor.LoadRecords(bench.container.Get(), false);
    std::vector<BlockObjectHandle> handles;
    for (const BlockEditor* block : editor.blocks)
        handles.push_back(block->object);
    int32_t hits = 0;
    int64_t allocations = 0;
    for (auto _ : state) {
        allocations = CountAllocations([&] {
            for (const BlockObjectHandle& handle : handles) {
                BlockEditor* found = editor.FindBlock(handle);
                found->pointer = {20, 40};
                hits += found->HitPin();
            }
        });
    }
    benchmark::DoNotOptimize(hits);
    state.counters["allocations"] = static_cast<double>(allocations);
    std::printf("FindBlock and HitPin of %zu blocks: %lld allocations (goal 0)\n", handles.size(),
                static_cast<long long>(allocations));
    if (allocations != 0) state.SkipWithError("the lookups allocated");
}
BENCHMARK(BM_BlockLookupsAllocateNothing)->Iterations(3)->Unit(benchmark::kMicrosecond);

// 500 blocks in rows of 25, 600 wires: each block to the next, and the
// first 101 also to the one after that.
struct WireBench {
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    BlocksEditor editor;
    std::vector<std::pair<size_t, size_t>> links;

    bool Open() {
        SetLogLevel(0);
        SetTessarline(game.get());
        LoadScriptLibrary();
        TTesObjRef container =
            game->CreateObject(eBlockContainers, game->GetGameObject(), xn::GameBlockContainers, true);
        std::vector<TTesObjRef> objects;
        std::vector<std::unique_ptr<BlockModel>> models;
        for (int i = 0; i < 500; ++i) {
            objects.push_back(game->CreateObject(eBlocks, container, xn::BlockContainerBlocks, true));
            models.push_back(std::make_unique<BlockModel>());
            models.back()->blockType = BlockKindLocalVariable;
            models.back()->className = "int";
            models.back()->funcName = "v" + std::to_string(i);
            models.back()->BuildPins();
        }
        for (size_t i = 0; i + 1 < 500; ++i)
            links.push_back({i, i + 1});
        for (size_t i = 0; i < 101; ++i)
            links.push_back({i, i + 2});
        for (const auto& [from, to] : links)
            LinkBlockModels(*models[from], objects[from].Get(), 0, *models[to], objects[to].Get(), 0);
        for (size_t i = 0; i < objects.size(); ++i) {
            WriteBlockObject(objects[i].Get(), *models[i]);
            objects[i].SetPoint(xn::BlockPosition, wxPoint(int(i % 25) * 80, int(i / 25) * 60), kSetQuiet);
        }
        editor.LoadRecords(container.Get(), false);
        return editor.blocks.size() == 500 && links.size() == 600;
    }
    ~WireBench() {
        editor.ClearRecords();
        SetTessarline(nullptr);
    }
};

void BM_CanvasWirePassAgainstPlainEndPoints(benchmark::State& state) {
    WireBench bench;
    if (!bench.Open()) {
        state.SkipWithError("the blocks did not load");
        return;
    }
    BlocksEditor& editor = bench.editor;
    LinkCurveCache cache;
    std::vector<BlockWire> wires;
    const auto frame = [&] {
        cache.BeginFrame();
        editor.VisibleWires(2200, 1300, wires);
        for (const BlockWire& wire : wires)
            cache.DrawCachedCurve(
                {wire.from.x, wire.from.y, wire.to.x, wire.to.y, wire.r, wire.g, wire.b, 1.0f}, false);
        return wires.size() == 600;
    };
    // The plain side: the same end points from the records, each compared
    // with the key kept for its slot.
    std::vector<CurveKey> keys(bench.links.size());
    const auto plain = [&] {
        size_t slot = 0;
        int32_t changed = 0;
        for (const auto& [from, to] : bench.links) {
            const BlockEditor& a = *editor.blocks[from];
            const BlockEditor& b = *editor.blocks[to];
            const BlockPoint out = a.PinAnchor(kOutputPinBase);
            const BlockPoint in = b.PinAnchor(0);
            const CurveKey key{a.position.x + out.x,
                               a.position.y + out.y,
                               b.position.x + in.x,
                               b.position.y + in.y,
                               1.0f,
                               0.8f,
                               0.0f,
                               1.0f};
            if (!(keys[slot] == key)) ++changed;
            keys[slot++] = key;
        }
        benchmark::DoNotOptimize(changed);
        return slot == 600;
    };
    frame();
    const int64_t built = cache.Builds();
    int64_t allocations = -1;
    for (auto _ : state) {
        ComparePaired(state, "wire pass / plain end points", {"wire pass", frame}, {"plain", plain});
        allocations = CountAllocations([&] { frame(); });
    }
    const int64_t tessellated = cache.Builds() - built;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["tessellated"] = static_cast<double>(tessellated);
    std::printf("warm wire pass of 600 wires: %lld allocations, %lld curves tessellated (goal 0, 0)\n",
                static_cast<long long>(allocations), static_cast<long long>(tessellated));
    if (allocations != 0 || tessellated != 0) state.SkipWithError("a warm frame allocated or tessellated");
}
BENCHMARK(BM_CanvasWirePassAgainstPlainEndPoints)->Iterations(1)->Unit(benchmark::kMicrosecond);

// A game with an empty block container, under the editor's commands: what
// the canvas benchmarks open their canvas on. Declared before the canvas,
// which watches the container, so that it goes after it.
struct CanvasGame {
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    TTesObjRef container;

    CanvasGame() {
        SetLogLevel(0);
        SetTessarline(game.get());
        InitEditorCommands(game.get());
        LoadScriptLibrary();
        container =
            game->CreateObject(eBlockContainers, game->GetGameObject(), xn::GameBlockContainers, true);
    }
    ~CanvasGame() {
        container.Reset();
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }
    TTesObjRef AddBlock() { return game->CreateObject(eBlocks, container, xn::BlockContainerBlocks, true); }
};

// 500 While blocks in rows of 25 on an open canvas in a 2,200 × 1,300
// widget (all in its view, so all drawn; the scene target keeps the top
// left 640 × 360), 600 wires: each block to the next, and the first 101
// also to the one after that. Their unconnected conditions show their
// literal boxes; titles, pin names and literals are texts of the block font.
struct FrameBench {
    EditorBenchScreen screen;
    CanvasGame game;
    // Owns the canvas.
    BaseContainer root;
    BlocksCanvas* canvas = nullptr;

    bool Open(int count, int wires) {
        if (!screen.Open()) return false;
        std::vector<TTesObjRef> objects;
        std::vector<std::unique_ptr<BlockModel>> models;
        for (int i = 0; i < count; ++i) {
            objects.push_back(game.AddBlock());
            models.push_back(std::make_unique<BlockModel>());
            models.back()->blockType = BlockKindWhile;
            models.back()->BuildPins();
        }
        const auto link = [&](size_t from, size_t to) {
            LinkBlockModels(*models[from], objects[from].Get(), 0, *models[to], objects[to].Get(), 0);
        };
        for (size_t i = 0; i + 1 < size_t(count); ++i)
            link(i, i + 1);
        for (size_t i = 0; i < size_t(wires - count + 1); ++i)
            link(i, i + 2);
        for (size_t i = 0; i < objects.size(); ++i) {
            WriteBlockObject(objects[i].Get(), *models[i]);
            objects[i].SetPoint(xn::BlockPosition, wxPoint(int(i % 25) * 80, int(i / 25) * 60), kSetQuiet);
        }
        DiscardLinkNotifications();
        root.SetRect({0, 0, 2200, 1300});
        canvas = new BlocksCanvas();
        root.AddChild(canvas);
        canvas->SetRect({0, 0, 2200, 1300});
        canvas->UpdateSize();
        canvas->Open(game.container.Get());
        return canvas->Records().blocks.size() == size_t(count) && BlockFont().IsLoaded();
    }

    template <typename Draw> void Frame(Draw draw) {
        screen.renderer->BeginFrame(true, 0);
        DrawOrigin() = {0, 0};
        draw();
        screen.renderer->EndBatch();
        glFinish();
    }

    // The scene target's pixels after one frame; empty without a target.
    template <typename Draw> std::vector<uint8_t> FramePixels(Draw draw) {
        Frame(draw);
        TFramebuffer* target = screen.renderer->CurrentFramebuffer();
        if (target == nullptr) return {};
        std::vector<uint8_t> pixels(size_t(target->GetWidth()) * size_t(target->GetHeight()) * 4);
        target->ReadPixels(pixels.data());
        return pixels;
    }
};

// One draw of the plain frame, in the canvas's order.
struct PlainDraw {
    enum Kind { Sprite, Text, Fill, Outline } kind = Sprite;
    RecordedSprite sprite;
    std::string text;
    float x = 0.0f;
    float y = 0.0f;
    TRect box;
};

// The literal-box kinds of the block painter.
bool ShowsLiteral(int32_t kind) {
    return kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 8 || kind == 10 || kind == 11 ||
           kind == 12;
}

// The blocks' draws from their records, the sprites taken in turn from
// those the canvas drew (background first): the same pictures at the same
// rectangles, the texts at the places the painter puts them. Empty when the
// canvas drew other sprites than the records account for.
std::vector<PlainDraw> PlainBlockDraws(BlocksEditor& records, const std::vector<RecordedSprite>& drawn,
                                       size_t& background) {
    std::vector<PlainDraw> draws;
    TFreetypeFont& font = BlockFont();
    const float z = records.zoom;
    size_t expected = 0;
    for (const BlockEditor* block : records.blocks)
        expected += 18 + block->config.InputCount() + block->config.OutputCount();
    if (expected > drawn.size()) return {};
    background = drawn.size() - expected;
    size_t next = background;
    const auto sprites = [&](size_t n) {
        for (size_t i = 0; i < n; ++i)
            draws.push_back({PlainDraw::Sprite, drawn[next++], {}, 0, 0, {}});
    };
    const auto text = [&](float x, float y, const std::string& s) {
        if (!s.empty()) draws.push_back({PlainDraw::Text, {}, s, std::round(x), std::round(y), {}});
    };
    for (BlockEditor* block : records.blocks) {
        const BlockPoint at = records.ToScreen(block->position);
        const float x = float(at.x), y = float(at.y);
        const float w = std::trunc(float(block->GetSize().x) * z);
        sprites(18);
        text(x + 12 * z, y + 7 * z, block->label);
        float row = std::trunc(32.0f * z);
        for (size_t i = 0; i < block->config.InputCount(); ++i) {
            const BlockPin& pin = block->config.InputAt(i);
            sprites(1);
            text(x + 30 * z, y + row + 7 * z, pin.name);
            if (!block->config.IsInputConnected(int32_t(i)) && ShowsLiteral(pin.Kind())) {
                const std::string literal = block->config.GetDefaultText(int32_t(i));
                const float tw = float(font.TextWidth(literal));
                const TRect box{int32_t(std::trunc(x - tw - 10 * z)), int32_t(std::trunc(y + row + 5 * z)),
                                int32_t(std::trunc(tw + 10 * z)), int32_t(std::trunc(28 * z))};
                draws.push_back({PlainDraw::Fill, {}, {}, 0, 0, box});
                draws.push_back({PlainDraw::Outline, {}, {}, 0, 0, box});
                text(x - tw - 5 * z, y + row + 10 * z, literal);
            }
            row = std::trunc(row + 30 * z);
        }
        row = std::trunc(32.0f * z);
        for (size_t j = 0; j < block->config.OutputCount(); ++j) {
            const std::string& name = block->config.OutputAt(j).name;
            sprites(1);
            text(x + w - 45 * z - float(font.TextWidth(name)), y + row + 7 * z, name);
            row = std::trunc(row + 30 * z);
        }
    }
    return next == drawn.size() ? draws : std::vector<PlainDraw>{};
}

void DrawPlain(TPictureHost& host, TRenderer& renderer, const PlainDraw& draw) {
    switch (draw.kind) {
    case PlainDraw::Sprite:
        host.DrawSprite(*draw.sprite.sprite, draw.sprite.draw);
        return;
    case PlainDraw::Text:
        BlockFont().RenderString(draw.x, draw.y, draw.text, 1.0f, nullptr, true, nullptr, nullptr, 0,
                                 nullptr);
        return;
    case PlainDraw::Fill:
        renderer.FillRect(draw.box, 0x222222, 0.9f);
        return;
    case PlainDraw::Outline:
        renderer.DrawRectOutline(draw.box, 0x555555, 0.9f);
        return;
    }
}

// The driver's threads share the machine: more rounds than the default
// for a steadier median.
constexpr int kFrameRounds = 31;

void BM_CanvasFrameAgainstPlainDraws(benchmark::State& state) {
    const int count = QuickSize(500, 50);
    const int wires = QuickSize(600, 60);
    const int frames = QuickSize(2, 1);
    FrameBench bench;
    if (!bench.Open(count, wires)) {
        state.SkipWithError("needs a display, and the blocks did not load");
        return;
    }
    BlocksCanvas& canvas = *bench.canvas;
    TPictureHost* host = GetPictureHost();
    // The first frame builds the curves and is the one recorded.
    SpriteRecorder recorder(*host);
    SetPictureHost(&recorder);
    bench.Frame([&] { canvas.Draw(); });
    SetPictureHost(host);
    size_t background = 0;
    const std::vector<PlainDraw> draws = PlainBlockDraws(canvas.Records(), recorder.drawn, background);
    const LinkCurveCache& curves = canvas.Curves();
    if (draws.empty() || curves.Slots() != size_t(wires)) {
        state.SkipWithError("the canvas drew other sprites or wires than its records hold");
        return;
    }
    TRenderer& renderer = *bench.screen.renderer;
    const auto plain = [&] {
        for (size_t i = 0; i < background; ++i)
            host->DrawSprite(*recorder.drawn[i].sprite, recorder.drawn[i].draw);
        for (size_t i = 0; i < curves.Slots(); ++i)
            curves.Mesh(i).Draw();
        for (const PlainDraw& draw : draws)
            DrawPlain(*host, renderer, draw);
    };
    // The plain frame draws what the canvas draws, pixel for pixel.
    const std::vector<uint8_t> drawnPixels = bench.FramePixels([&] { canvas.Draw(); });
    if (drawnPixels.empty() || drawnPixels != bench.FramePixels(plain)) {
        state.SkipWithError("the plain draws make another picture than the canvas");
        return;
    }
    const auto timed = [&](const auto& draw) {
        return [&] {
            for (int f = 0; f < frames; ++f)
                bench.Frame(draw);
            return true;
        };
    };
    const int64_t built = curves.Builds();
    int64_t allocations = -1;
    for (auto _ : state) {
        ComparePaired(state,
                      "canvas frame of " + std::to_string(count) + " blocks, " + std::to_string(wires) +
                          " wires / plain draws (goal <= 1.3)",
                      {"canvas", timed([&] { canvas.Draw(); })}, {"plain", timed(plain)}, kFrameRounds);
        allocations = CountAllocations([&] { bench.Frame([&] { canvas.Draw(); }); });
    }
    const int64_t tessellated = curves.Builds() - built;
    state.counters["allocations"] = static_cast<double>(allocations);
    state.counters["tessellated"] = static_cast<double>(tessellated);
    std::printf(
        "warm frame of %d blocks, %d wires (%zu plain draws): %lld allocations, %lld curves tessellated "
        "(goal 0, 0)\n",
        count, wires, draws.size() + background + curves.Slots(), static_cast<long long>(allocations),
        static_cast<long long>(tessellated));
    if (allocations != 0 || tessellated != 0) state.SkipWithError("a warm frame allocated or tessellated");
}
BENCHMARK(BM_CanvasFrameAgainstPlainDraws)->Iterations(1)->Unit(benchmark::kMillisecond);

// 1,000 local variable blocks in rows of 40 on an open canvas, under the
// editor's commands.
struct CanvasBench {
    CanvasGame game;
    std::unique_ptr<BlocksCanvas> canvas;

    bool Open(int count) {
        for (int i = 0; i < count; ++i) {
            TTesObjRef made = game.AddBlock();
            BlockModel model;
            model.blockType = BlockKindLocalVariable;
            model.className = "int";
            model.funcName = "v" + std::to_string(i);
            model.BuildPins();
            WriteBlockObject(made.Get(), model);
            made.SetPoint(xn::BlockPosition, wxPoint((i % 40) * 200, (i / 40) * 120), kSetQuiet);
        }
        DiscardLinkNotifications();
        canvas = std::make_unique<BlocksCanvas>();
        canvas->Open(game.container.Get());
        return canvas->Records().blocks.size() == size_t(count);
    }
};

void BM_CanvasPointerMovesAgainstAPlainRectangleWalk(benchmark::State& state) {
    CanvasBench bench;
    if (!bench.Open(1000)) {
        state.SkipWithError("the blocks did not load");
        return;
    }
    // A path over bodies, pins and the gaps between blocks.
    std::vector<BlockPoint> path;
    for (int y = 0; y < 25 * 120; y += 37)
        for (int x = 0; x < 40 * 200; x += 173)
            path.push_back({x, y});
    Event move(kEventMove, nullptr);
    size_t hovered = 0;
    const auto moves = [&] {
        hovered = 0;
        for (const BlockPoint& at : path) {
            move.x = at.x;
            move.y = at.y;
            bench.canvas->HandleEvent(&move);
            hovered += bench.canvas->HoverText().empty() ? 0 : 1;
        }
        return hovered > 0;
    };
    std::vector<BlockRect> rects;
    for (const BlockEditor* block : bench.canvas->Records().blocks) {
        const BlockPoint size = block->GetSize();
        rects.push_back({block->position.x, block->position.y, size.x, size.y});
    }
    const auto plain = [&] {
        size_t hits = 0;
        for (const BlockPoint& at : path)
            for (size_t i = rects.size(); i-- > 0;) {
                const BlockRect& r = rects[i];
                if (r.x <= at.x && at.x <= r.x + r.w && r.y <= at.y && at.y <= r.y + r.h) {
                    ++hits;
                    break;
                }
            }
        benchmark::DoNotOptimize(hits);
        return hits > 0;
    };
    int64_t allocations = -1;
    for (auto _ : state) {
        ComparePaired(state, "pointer moves / rectangle walk", {"pointer moves", moves}, {"plain", plain});
        allocations = CountAllocations([&] { moves(); });
    }
    state.counters["allocations"] = static_cast<double>(allocations);
    std::printf("%zu pointer moves over 1,000 blocks (%zu on pins): %lld allocations (goal 0)\n", path.size(),
                hovered, static_cast<long long>(allocations));
    if (allocations != 0) state.SkipWithError("the pointer moves allocated");
}
BENCHMARK(BM_CanvasPointerMovesAgainstAPlainRectangleWalk)->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_ReleaseOfMovedBlocksAgainstGroupedPointWrites(benchmark::State& state) {
    CanvasBench bench;
    if (!bench.Open(200)) {
        state.SkipWithError("the blocks did not load");
        return;
    }
    BlocksEditor& records = bench.canvas->Records();
    for (BlockEditor* block : records.blocks)
        block->selected = true;
    std::vector<TDataLink*> links;
    for (const BlockEditor* block : records.blocks)
        links.push_back(new TDataLink(TTesObjRef(block->object.Get()), xn::BlockPosition));
    int32_t step = 0;
    const auto release = [&] {
        records.TakeMoveOffsets({0, 0});
        records.FollowPointer({++step, step});
        records.StoreMovedPositions();
        DispatchLinkEvents();
        return !CommandGroup::Open();
    };
    const auto plain = [&] {
        ++step;
        {
            CommandGroup group(L"Move");
            for (size_t i = 0; i < links.size(); ++i) {
                const BlockEditor& block = *records.blocks[i];
                links[i]->SetPointValue(wxPoint(block.position.x + step, block.position.y + step));
            }
        }
        DispatchLinkEvents();
        return true;
    };
    for (auto _ : state)
        ComparePaired(state, "release of 200 moved blocks / grouped point writes", {"release", release},
                      {"plain", plain});
    for (TDataLink* link : links)
        TDataLink::Delete(link);
}
BENCHMARK(BM_ReleaseOfMovedBlocksAgainstGroupedPointWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
