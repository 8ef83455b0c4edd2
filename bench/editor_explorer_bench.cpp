// The explorer over 10,000 objects: BuildTree (tables, objects and their
// records) against appending the same texts to a tree view (goal: at most
// 1.5 ×); and relocate's preview of 10,000 paths against copying the paths
// (goal: at most 2 ×, and no allocation beyond the copy's). Needs a
// display: run under xvfb-run.

#include "AllocationCount.h"
#include "EditorBenchScreen.h"
#include "OwnProcess.h"
#include "PairedBench.h"

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "structure_dialogs/DlgExplorer.h"
#include "structure_dialogs/DlgRelocate.h"
#include "ui/toolkit/TextBox.h"
#include "window/TreeView.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Times two editor dialogs over the same number of entries against the bare string work behind
// them. Both benchmarks open a screen before creating a dialog and skip when that fails. The
// explorer reads its rows from the game installed with SetTessarline, so that game has to stay in
// place until the dialog is deleted. The relocate dialog gets its paths written straight into
// entries, and its allocations are checked before anything is timed.
const int kObjects = QuickSize(10000, 500);

void BM_ExplorerBuildTreeAgainstAppendItem(benchmark::State& state) {
    // Its figure moved with what the benchmarks before it left (OwnProcess.h).
    if (RanInOwnProcess(state, "BM_ExplorerBuildTreeAgainstAppendItem")) return;
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    auto game = std::make_unique<TTessarlineGame>();
    // Only a raw pointer is passed on, so the unique_ptr here must outlive the installation, which
    // the call with nullptr at the end takes back.
    SetTessarline(game.get());
    for (int i = 0; i < kObjects; ++i)
        game->CreateObject(eCharacters, TTesObjRef(), -1, true)
            .SetName(TUtf8String::FromCStr(("Character " + std::to_string(i)).c_str()));
    {
        auto* explorer = new DlgExplorer;
        // The same texts in the same shape: a row per table, one per object.
        std::vector<std::pair<std::string, std::vector<std::string>>> texts;
        // Copies the texts out of the tree as the new dialog shows it. The copies are needed
        // because the timed BuildTree calls work on that same tree while the baseline still reads
        // the texts.
        for (TreeItem* table : explorer->tree->GetRoot()->children) {
            texts.push_back({table->text, {}});
            for (TreeItem* object : table->children) texts.back().second.push_back(object->text);
        }
        TreeView plain;
        const size_t rows = size_t(kObjects);
        // Counts the rows below the tables, not the tables themselves. Other tables may have rows
        // of their own, hence at least kObjects and not exactly as many.
        const auto built = [&](TreeView& tree) {
            size_t count = 0;
            for (TreeItem* table : tree.GetRoot()->children) count += table->children.size();
            return count >= rows;
        };
        for (auto _ : state)
            ComparePaired(state, "BuildTree / AppendItem",
                          {"BuildTree", [&] {
                               explorer->BuildTree();
                               return built(*explorer->tree);
                           }},
                          {"AppendItem", [&] {
                               // Emptying the tree belongs to the timed part: plain still holds
                               // the rows of the run before, and DeleteAllItems returns the root
                               // to append under.
                               TreeItem* root = plain.DeleteAllItems();
                               for (const auto& [table, objects] : texts) {
                                   TreeItem* item = plain.AppendItem(root, table, -1, nullptr);
                                   for (const std::string& object : objects) plain.AppendItem(item, object, -1, nullptr);
                               }
                               return built(plain);
                           }});
        // The dialog goes first, while the game it was built from is still installed.
        delete explorer;
    }
    SetTessarline(nullptr);
}
BENCHMARK(BM_ExplorerBuildTreeAgainstAppendItem)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RelocatePreviewAgainstCopy(benchmark::State& state) {
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    auto* dialog = new DlgRelocate;
    // Odd entries start with "gfx/scenes/garden/", even ones with "snd/", so the search text
    // "gfx/" occurs in exactly half: in gfx/scenes/garden/3.png but not in snd/4.png.
    for (int i = 0; i < kObjects; ++i)
        dialog->entries.push_back((i % 2 ? "gfx/scenes/garden/" : "snd/") + std::to_string(i) + ".png");
    dialog->searchBox->SetText("gfx/");
    dialog->replaceBox->SetText("art/");
    // This first call is not counted, so buffers that the dialog keeps can grow here and the count
    // below is that of a repeated preview.
    dialog->UpdatePreview();
    std::vector<std::string> copy;
    const int64_t previewAllocations = CountAllocations([&] { dialog->UpdatePreview(); });
    // copy is still empty, so this count covers the vector's storage and every string too long for
    // its inline buffer. The test below allows the preview two allocations more than that.
    const int64_t copyAllocations = CountAllocations([&] { copy = dialog->entries; });
    if (previewAllocations > copyAllocations + 2) {
        state.SkipWithError("the preview allocates beyond the copy");
        delete dialog;
        return;
    }
    state.counters["preview_allocations"] = double(previewAllocations);
    state.counters["copy_allocations"] = double(copyAllocations);
    for (auto _ : state)
        ComparePaired(state, "UpdatePreview / copy",
                      {"UpdatePreview", [&] {
                           dialog->UpdatePreview();
                           return true;
                       }},
                      {"copy", [&] {
                           // The third closure empties copy and gives back its storage before a
                           // run; otherwise the assignment would reuse the old strings and cost
                           // far less than a real copy.
                           copy = dialog->entries;
                           return copy.size() == size_t(kObjects);
                       }, [&] { copy.clear(); copy.shrink_to_fit(); }});
    delete dialog;
}
BENCHMARK(BM_RelocatePreviewAgainstCopy)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
