// The per-frame interface pass with 10 interfaces of 40 buttons (10 of them
// item slots) showing 200 items each: the shown items placed on their slots, whether the
// pointer is on the interface, and which button or item it hits, against
// the hit test alone over the same button rectangles in a plain loop.
// Goal: at most 2.

#include "PairedBench.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/TGameControl.h"
#include "game/scenes/SceneSystems.h"
#include "game/scenes/THInterface.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kInterfaces = 10;
constexpr int kButtons = 40;
constexpr int kSlots = 10;
constexpr int kItems = 200;
constexpr int kFrames = 1000;
constexpr int kCell = 16;
// On the last button of each interface.
const wxPoint kPointer(39 * kCell + 4, 4);

TRect ButtonRect(int i) {
    return TRect(i * kCell, 0, kCell - 2, kCell - 2);
}

// A row of buttons, the first ones item slots.
TTesObjRef MakeInterface(TTessarlineGame& root) {
    TTesObjRef interface = root.CreateObject(eInterfaces, TTesObjRef(), -1, true);
    interface.SetBool(xn::InterfaceVisible, true, kSetQuiet);
    interface.SetPoints(xn::InterfaceBorder,
                        TPointList{{0, 0}, {kButtons * kCell, 0}, {kButtons * kCell, kCell}, {0, kCell}},
                        kSetQuiet);
    for (int i = 0; i < kButtons; ++i) {
        TTesObjRef button = root.CreateObject(eButtons, interface, xn::InterfaceButtons, true);
        button.SetInt(xn::ButtonType, i < kSlots ? 0 : 4, kSetQuiet);
        const TRect r = ButtonRect(i);
        button.SetPoints(
            xn::ButtonPolygon,
            TPointList{
                {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}},
            kSetQuiet);
    }
    return interface;
}

void BM_InterfaceFrameAgainstPlainHitTest(benchmark::State& state) {
    const int32_t level = GetLogLevel();
    SetLogLevel(-1);
    TGameControl control;
    TTessarlineGame& root = *control.GetGame();
    TObjectVector items;
    for (int i = 0; i < kItems; ++i) {
        TTesObjRef item = root.CreateObject(eObjects, TTesObjRef(), -1, true);
        item.SetBool(xn::ObjectIsItem, true, kSetQuiet);
        items.push_back(item);
    }
    std::vector<std::unique_ptr<THInterface>> interfaces;
    for (int i = 0; i < kInterfaces; ++i) {
        interfaces.push_back(std::make_unique<THInterface>(MakeInterface(root)));
        interfaces.back()->SetItems(items);
    }
    // The frame's transform step, as the main loop runs it before the pass.
    PropagateEntityTransforms();
    const int32_t last = static_cast<int32_t>(interfaces.back()->GetButtons().back()->GetEntity());
    std::vector<TRect> rects;
    for (int i = 0; i < kInterfaces * kButtons; ++i)
        rects.push_back(ButtonRect(i % kButtons));
    for (auto _ : state)
        ComparePaired(state, "interface frame / plain hit test",
                      {"interfaces",
                       [&] {
                           int32_t hit = -1;
                           for (int frame = 0; frame < kFrames; ++frame)
                               for (const std::unique_ptr<THInterface>& interface : interfaces) {
                                   interface->PlaceItemsInSlots();
                                   if (interface->ContainsPoint(kPointer)) hit = interface->HitTest(kPointer);
                               }
                           return hit == last;
                       }},
                      {"plain", [&] {
                           int found = -1;
                           for (int frame = 0; frame < kFrames; ++frame)
                               for (size_t i = 0; i < rects.size(); ++i)
                                   if (rects[i].Contains(kPointer)) found = static_cast<int>(i);
                           benchmark::DoNotOptimize(found);
                           return found == kInterfaces * kButtons - 1;
                       }});
    SetLogLevel(level);
}
BENCHMARK(BM_InterfaceFrameAgainstPlainHitTest)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
