// The Add Block palette's rebuild on each keystroke of a search text (the
// class entries the opening made, each tested against the text, the tree
// filled anew) against a tree view filled with the very rows that rebuild
// shows, spans and open states included (goal: at most 2 ×).

#include "PairedBench.h"

#include "blocks/BlockSelectOverlay.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"
#include "ui/toolkit/TextBox.h"
#include "window/TreeView.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// One row of a built tree, its parent given by its place in the list.
struct PaletteRowCopy {
    int32_t parent = -1;
    std::string text;
    int32_t image = 0;
    void* data = nullptr;
    bool expanded = false;
    std::vector<region> spans;
};

void CopyRows(const TreeItem* item, int32_t parent, std::vector<PaletteRowCopy>& out) {
    for (const TreeItem* child : item->children) {
        out.push_back({parent, child->text, child->image, child->data, child->expanded, child->spans});
        CopyRows(child, int32_t(out.size()) - 1, out);
    }
}

void BM_PaletteRebuildPerKeystrokeAgainstAFilledTree(benchmark::State& state) {
    SetLogLevel(0);
    if (!LoadScriptLibrary()) {
        state.SkipWithError("the script library did not load");
        return;
    }
    const std::vector<std::string> keystrokes{"", "s", "se", "set", "setp", "setpo", "setpos", "setpo", "setp",
                                              "set", "se", "s", "", "p", "pr", "pri", "prin", "print"};
    auto* palette = new BlockSelectOverlay();
    std::vector<std::vector<PaletteRowCopy>> shown(keystrokes.size());
    // Both sides must show the top rows the first rebuild showed, whatever
    // groups the library has.
    size_t topRows = 0;
    for (size_t i = 0; i < keystrokes.size(); ++i) {
        palette->SearchBox()->SetText(keystrokes[i]);
        palette->Build();
        topRows += palette->Tree()->GetRoot()->children.size();
        CopyRows(palette->Tree()->GetRoot(), -1, shown[i]);
    }
    const auto rebuild = [&] {
        size_t rows = 0;
        for (const std::string& text : keystrokes) {
            palette->SearchBox()->SetText(text);
            palette->Build();
            rows += palette->Tree()->GetRoot()->children.size();
        }
        return topRows > 0 && rows == topRows;
    };
    TreeView plainTree;
    std::vector<TreeItem*> made;
    const auto plain = [&] {
        size_t rows = 0;
        for (const std::vector<PaletteRowCopy>& copy : shown) {
            TreeItem* root = plainTree.DeleteAllItems();
            made.clear();
            for (const PaletteRowCopy& row : copy) {
                TreeItem* parent = row.parent < 0 ? root : made[size_t(row.parent)];
                TreeItem* item = plainTree.AppendItem(parent, row.text, row.image, row.data);
                for (const region& span : row.spans) plainTree.AddItemSpan(item, span.start, span.end, span.colour);
                plainTree.SetExpanded(item, row.expanded);
                made.push_back(item);
            }
            rows += root->children.size();
        }
        return rows == topRows;
    };
    size_t entries = 0;
    for (const auto& copy : shown) entries += copy.size();
    for (auto _ : state)
        ComparePaired(state, "palette rebuild per keystroke / filled tree", {"rebuild", rebuild}, {"plain", plain});
    state.counters["rows"] = static_cast<double>(entries);
    std::printf("%zu keystrokes, %zu rows shown in all (%zu unfiltered)\n", keystrokes.size(), entries,
                shown.front().size());
    palette->Release();
}
BENCHMARK(BM_PaletteRebuildPerKeystrokeAgainstAFilledTree)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
