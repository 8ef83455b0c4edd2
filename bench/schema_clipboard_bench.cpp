// Copying and pasting a scene tree of about 1,000 objects as clipboard text.
// Copying is measured against writing a project that holds just that tree as
// XML text (the same writer, the same objects); pasting against reading the
// copied text into a clipboard root (the same reader, without duplicating
// into the project). Interleaved repetitions, each checked.

#include "BenchRatio.h"
#include "data/schema/ClipboardOperations.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineClipboard.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTable.h"
#include "files/ProjectFiles.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kObjects = 111; // each with a name text and an action of six parts
constexpr int kRepetitions = 9;

TTesObjRef Child(TTessarline& root, int32_t table, const TTesObjRef& parent, int32_t field) {
    return root.CreateObject(table, parent, field, false);
}

TTesObjRef FillScene(TTessarlineGame& root) {
    TTesObjRef scene = Child(root, eScenes, root.GetGameObject(), xn::GameSceneLinks);
    TTesObjRef previous;
    for (int o = 0; o < kObjects; ++o) {
        TTesObjRef object = Child(root, eObjects, scene, xn::SceneObjects);
        if (!previous.IsEmpty()) object.SetLink(xn::ObjectCondition, previous, false);
        TTesObjRef action = Child(root, eActions, object, xn::ObjectActions);
        for (int p = 0; p < 6; ++p)
            Child(root, eActionParts, action, xn::ActionActionParts).SetInt(xn::ActionPartInt, p, 0);
        previous = object;
    }
    return scene;
}

int64_t CountObjects(const TTessarline& root) {
    int64_t count = 0;
    for (TTable* table : root.GetTablesInOrder())
        count += table->GetObjectCount();
    return count;
}

void BM_ClipboardCopyPaste(benchmark::State& state) {
    InstallProjectFormatHooks();
    int level = GetLogLevel();
    SetLogLevel(0);
    for (auto _ : state) {
        TTessarlineGame source;
        int64_t before = CountObjects(source); // a new game's own objects
        TTesObjRef scene = FillScene(source);
        int64_t objects = CountObjects(source) - before;
        wxString text, project;
        bool right = true;
        TBenchRatio copy = BenchRatioOver(kRepetitions, [&] {
            double copying = BenchSeconds([&] { text = CopyObjectsToText(TObjectVector{scene}); });
            double writing = BenchSeconds([&] { project = source.SaveToXmlString(); });
            right &= !text.IsEmpty() && !project.IsEmpty();
            return std::make_pair(copying, writing);
        });
        TBenchRatio paste = BenchRatioOver(kRepetitions, [&] {
            TTessarlineGame target;
            TObjectVector out;
            double pasting = BenchSeconds([&] {
                right &= PasteObjectsFromText(target, text, target.GetGameObject(), xn::GameSceneLinks, out);
            });
            double reading = BenchSeconds([&] {
                TTessarlineClipboard scratch;
                right &= scratch.PasteFromText(text) && CountObjects(scratch) == objects;
            });
            right &= out.size() == 1 && CountObjects(target) == before + objects;
            return std::make_pair(pasting, reading);
        });
        char what[128];
        std::snprintf(what, sizeof what, "Clipboard copy of %lld objects (%zu and %zu characters)%s",
                      static_cast<long long>(objects), text.Len(), project.Len(),
                      right ? "" : " WRONG RESULT");
        BenchPrintRatio(what, "copy", "project write", copy, kRepetitions, nullptr);
        std::snprintf(what, sizeof what, "Clipboard paste of %lld objects%s", static_cast<long long>(objects),
                      right ? "" : " WRONG RESULT");
        BenchPrintRatio(what, "paste", "text read", paste, kRepetitions, nullptr);
    }
    SetLogLevel(level);
}

BENCHMARK(BM_ClipboardCopyPaste)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
