// The blocks editor's load of a container of 1,000 blocks (one class, 40
// functions of 24 local variables each): the records read from the block
// objects, the declarations generated, checked and stored, against the
// script tool's store of the same class's printed source (parse, tree,
// check, store; goal: at most 1.5 ×). Then the canvas's hot lookups:
// FindBlock and HitPin of every block, which allocate nothing (the count
// is reported against 0). Last, one warm frame of the canvas's wire pass
// over 500 blocks and 600 wires (the wires in view, each through its cached
// curve) against a plain loop over the same wires' end points with the
// same one comparison per slot (goal: at most 1.3 ×), which tessellates
// and allocates nothing. Then the canvas's pointer moves over 1,000 blocks
// (hit test and hover text) against a plain walk of 1,000 rectangles
// (goal: at most 2 ×), allocating nothing; and the release of 200 moved
// blocks (one position command each, one undo step) against 200 grouped
// point writes through data links (goal: at most 1.2 ×). The
// palette's rebuild is in editor_block_palette_bench.cpp, whose script
// headers name their types as the data store's do.

#include "AllocationCount.h"
#include "BlockSourceStore.h"
#include "PairedBench.h"

#include "blocks/BlockContainer.h"
#include "blocks/BlockEditor.h"
#include "blocks/BlocksCanvas.h"
#include "commands/EditorCommands.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "lua/TCommand.h"
#include "ui/toolkit/Event.h"
#include "blocks/LinkCurveCache.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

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
        container = game->CreateObject(eBlockContainers, game->GetGameObject(), xn::GameBlockContainers, true);
        std::vector<TTesObjRef> objects;
        std::vector<std::unique_ptr<BlockModel>> models;
        auto add = [&](int32_t kind, const std::string& c, const std::string& f, int32_t count) {
            models.push_back(std::make_unique<BlockModel>());
            objects.push_back(Block(kind, c, f, count, *models.back()));
            return objects.size() - 1;
        };
        auto link = [&](size_t from, int32_t output, size_t to, int32_t input) {
            LinkBlockModels(*models[from], objects[from].Get(), output, *models[to], objects[to].Get(), input);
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
        for (size_t i = 0; i < objects.size(); ++i) WriteBlockObject(objects[i].Get(), *models[i]);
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
                           bench.container.SetStringUtf8(xn::BlockContainerCode, TUtf8String(), 2);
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
    for (const BlockEditor* block : editor.blocks) handles.push_back(block->object);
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
        for (size_t i = 0; i + 1 < 500; ++i) links.push_back({i, i + 1});
        for (size_t i = 0; i < 101; ++i) links.push_back({i, i + 2});
        for (const auto& [from, to] : links)
            LinkBlockModels(*models[from], objects[from].Get(), 0, *models[to], objects[to].Get(), 0);
        for (size_t i = 0; i < objects.size(); ++i) {
            WriteBlockObject(objects[i].Get(), *models[i]);
            objects[i].SetPoint(xn::BlockPosition, wxPoint(int(i % 25) * 80, int(i / 25) * 60), 2);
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
            cache.DrawCurve({wire.from.x, wire.from.y, wire.to.x, wire.to.y, wire.r, wire.g, wire.b, 1.0f},
                            false);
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
            const CurveKey key{a.position.x + out.x, a.position.y + out.y, b.position.x + in.x,
                               b.position.y + in.y, 1.0f, 0.8f, 0.0f, 1.0f};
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

// 1,000 local variable blocks in rows of 40 on an open canvas, under the
// editor's commands.
struct CanvasBench {
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    TTesObjRef container;
    std::unique_ptr<BlocksCanvas> canvas;

    bool Open(int count) {
        SetLogLevel(0);
        SetTessarline(game.get());
        InitEditorCommands(game.get());
        LoadScriptLibrary();
        container = game->CreateObject(eBlockContainers, game->GetGameObject(), xn::GameBlockContainers, true);
        for (int i = 0; i < count; ++i) {
            TTesObjRef made = game->CreateObject(eBlocks, container, xn::BlockContainerBlocks, true);
            BlockModel model;
            model.blockType = BlockKindLocalVariable;
            model.className = "int";
            model.funcName = "v" + std::to_string(i);
            model.BuildPins();
            WriteBlockObject(made.Get(), model);
            made.SetPoint(xn::BlockPosition, wxPoint((i % 40) * 200, (i / 40) * 120), 2);
        }
        DiscardLinkNotifications();
        canvas = std::make_unique<BlocksCanvas>();
        canvas->Open(container.Get());
        return canvas->Records().blocks.size() == size_t(count);
    }
    ~CanvasBench() {
        canvas.reset();
        container.Reset();
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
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
        for (int x = 0; x < 40 * 200; x += 173) path.push_back({x, y});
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
    for (BlockEditor* block : records.blocks) block->selected = true;
    std::vector<TDataLink*> links;
    for (const BlockEditor* block : records.blocks)
        links.push_back(new TDataLink(TTesObjRef(block->object.Get()), xn::BlockPosition));
    int32_t step = 0;
    const auto release = [&] {
        records.TakeMoveOffsets({0, 0});
        records.FollowPointer({++step, step});
        records.StoreMovedPositions();
        DispatchLinkEvents();
        return !BlockUndoGroupOpen();
    };
    const auto plain = [&] {
        ++step;
        for (size_t i = 0; i < links.size(); ++i) {
            const BlockEditor& block = *records.blocks[i];
            const int32_t mark = i == 0 ? kMarkGroupStart : i + 1 == links.size() ? kMarkGroupEnd : kMarkNone;
            links[i]->SetPointValue(wxPoint(block.position.x + step, block.position.y + step), mark,
                                    i + 1 == links.size() ? wxString(L"Move") : wxString());
        }
        DispatchLinkEvents();
        return true;
    };
    for (auto _ : state)
        ComparePaired(state, "release of 200 moved blocks / grouped point writes", {"release", release},
                      {"plain", plain});
    for (TDataLink* link : links) TDataLink::Delete(link);
}
BENCHMARK(BM_ReleaseOfMovedBlocksAgainstGroupedPointWrites)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
