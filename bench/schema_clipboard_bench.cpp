// Copying and pasting a scene tree of about 1,000 objects as clipboard text.
// Copying is measured against writing a project that holds just that tree as
// XML text (the same writer, the same objects); pasting against reading the
// copied text into a clipboard root (the same reader, without duplicating
// into the project). Interleaved repetitions, each checked.

#include "PairedBench.h"
#include "data/schema/ClipboardOperations.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineClipboard.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTable.h"
#include "files/ProjectFiles.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kObjects = 111; // each with a name text, an action of six parts and a condition

TTesObjRef Child(TTessarline& root, int32_t table, const TTesObjRef& parent, int32_t field) {
    return root.CreateObject(table, parent, field, false);
}

TTesObjRef FillScene(TTessarlineGame& root) {
    TTesObjRef scene = Child(root, eScenes, root.GetGameObject(), xn::GameSceneLinks);
    // Each object is shown under the condition its predecessor owns, so the
    // copy carries links between the copied objects; the link takes a
    // condition, as a project's does, and so is kept by the paste.
    TTesObjRef previous;
    for (int o = 0; o < kObjects; ++o) {
        TTesObjRef object = Child(root, eObjects, scene, xn::SceneObjects);
        if (!previous.IsEmpty()) object.SetLink(xn::ObjectCondition, previous, false);
        TTesObjRef action = Child(root, eActions, object, xn::ObjectActions);
        for (int p = 0; p < 6; ++p)
            Child(root, eActionParts, action, xn::ActionActionParts).SetInt(xn::ActionPartInt, p, kSetAlways);
        previous = Child(root, eConditions, object, xn::ObjectConditions);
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
    for (auto _ : state) {
        TTessarlineGame source;
        int64_t before = CountObjects(source); // a new game's own objects
        TTesObjRef scene = FillScene(source);
        int64_t objects = CountObjects(source) - before;
        char what[128];
        wxString text, project;
        std::snprintf(what, sizeof what, "Clipboard copy of %lld objects / project write",
                      static_cast<long long>(objects));
        ComparePaired(state, what,
                      {"copy",
                       [&] {
                           text = CopyObjectsToText(TObjectVector{scene});
                           return !text.IsEmpty();
                       }},
                      {"write", [&] {
                           project = source.SaveToXmlString();
                           return !project.IsEmpty();
                       }});
        std::unique_ptr<TTessarlineGame> target;
        std::unique_ptr<TTessarlineClipboard> scratch;
        TObjectVector out;
        std::snprintf(what, sizeof what, "Clipboard paste of %lld objects / text read",
                      static_cast<long long>(objects));
        ComparePaired(state, what,
                      {"paste",
                       [&] {
                           return PasteObjectsFromText(*target, text, target->GetGameObject(),
                                                       xn::GameSceneLinks, out);
                       },
                       [&] {
                           target = std::make_unique<TTessarlineGame>();
                           out.clear();
                       },
                       [&] { return out.size() == 1 && CountObjects(*target) == before + objects; }},
                      {"read", [&] { return scratch->PasteFromText(text); },
                       [&] { scratch = std::make_unique<TTessarlineClipboard>(); },
                       [&] { return CountObjects(*scratch) == objects; }});
    }
}

BENCHMARK(BM_ClipboardCopyPaste)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
