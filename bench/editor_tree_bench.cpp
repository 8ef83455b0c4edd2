// The editor's tree view drawn per frame, 60 frames scrolled to places all
// over 10,000 and 100,000 expanded rows, against drawing the texts of the
// visible rows straight through the font with caches of their own (the
// tree walks the rows above the view and draws only those in it). Goal: at most 2 × at 10,000 rows; 100,000 rows
// within 1.2 × of that. Needs a display: run under xvfb-run.

#include "EditorBenchScreen.h"
#include "PairedBench.h"

#include "render/renderer/TRenderer.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"
#include "window/TreeView.h"

#include <GL/glew.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a fully expanded tree of 100 groups and a flat list of its row texts, then times 60
// frames of each way of drawing. The tree side jumps to another scroll position for each frame,
// while the plain side redraws the first screenful through one cache per row. Both sides end by
// flushing the renderer and waiting for GL, so the queued drawing is part of each time.
constexpr int kFrames = 60;
constexpr int kTopLevel = 100;
constexpr int kViewWidth = 640;
constexpr int kViewHeight = 360;

void BM_EditorTreeAgainstVisibleRows(benchmark::State& state) {
    const auto rows = int(state.range(0));
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    {
        BaseContainer root;
        root.SetRect({0, 0, kViewWidth, kViewHeight});
        auto* tree = new TreeView;
        root.AddChild(tree);
        tree->SetRect({0, 0, kViewWidth, kViewHeight});
        TreeItem* top = tree->DeleteAllItems();
        std::vector<std::string> texts;
        for (int t = 0; t < kTopLevel; ++t) {
            TreeItem* group = tree->AppendItem(top, "Table " + std::to_string(t), -1, nullptr);
            // Texts are collected in the order of the expanded rows, each group before its
            // children, so texts[i] is the text of row i.
            texts.push_back(group->text);
            // The group itself takes one row of its share: for 10,000 rows, 100 groups with 99
            // children each. The row count has to be a multiple of kTopLevel for the total to come
            // out exactly.
            for (int c = 0; c < rows / kTopLevel - 1; ++c) {
                TreeItem* item = tree->AppendItem(group, "Object " + std::to_string(t * rows + c), -1, nullptr);
                texts.push_back(item->text);
            }
        }
        // Expanded before the layout, so that the children count as rows; collapsed, the tree
        // would have only its 100 groups to scroll through.
        tree->ExpandAll();
        tree->Layout();
        ItemStyle& style = tree->GetItemStyle();
        const int rowH = tree->GetRowHeight();
        // The extra row covers the remainder of the division: a row height of 25 gives 14 whole
        // rows in 360 pixels, and the fifteenth is partly visible.
        const int visible = kViewHeight / rowH + 1;
        std::vector<std::unique_ptr<GLCharBuffer>> caches;
        for (int i = 0; i < visible; ++i)
            caches.push_back(NewTrackedBuffer());
        for (auto _ : state)
            ComparePaired(state, "tree / visible rows " + std::to_string(rows),
                          {"tree",
                           [&] {
                               // Scrolled through the whole tree, a place per frame.
                               for (int frame = 0; frame < kFrames; ++frame) {
                                   // Multiplies before taking the remainder. With 10,000 rows,
                                   // frame 1 starts at row 7919 and frame 2 at row 5838 (15838 %
                                   // 10000). 7919 is prime and does not divide into either row
                                   // count, so no two of the 60 frames share a place. The offset
                                   // is negative because the content moves up.
                                   tree->childOffsetY = -(frame * 7919 % rows) * rowH;
                                   // The origin is shared drawing state, and the tree is drawn
                                   // here directly rather than through its container, so it is set
                                   // again before each frame.
                                   DrawOrigin() = {0, 0};
                                   tree->Draw();
                               }
                               // Flushed before glFinish, which can wait only for commands already
                               // handed to GL. Without the wait, work still queued would fall
                               // outside the measured time.
                               screen.renderer->FlushBatch();
                               glFinish();
                               return true;
                           }},
                          {"plain", [&] {
                               for (int frame = 0; frame < kFrames; ++frame)
                                   for (int i = 0; i < visible; ++i) {
                                       // The same rows are drawn in each frame, so every cache
                                       // keeps to one text and can be reused after the first
                                       // frame.
                                       const std::string& text = texts[size_t(i)];
                                       style.font->RenderString_i(12, float(i * rowH) + style.paddingTop,
                                                                  text.data(), text.data() + text.size(), 1.0f,
                                                                  nullptr, 0, caches[size_t(i)].get(), true,
                                                                  nullptr, nullptr);
                                   }
                               screen.renderer->FlushBatch();
                               glFinish();
                               return true;
                           }});
        // Each buffer from NewTrackedBuffer is given back through its counterpart while the screen
        // is still open.
        for (std::unique_ptr<GLCharBuffer>& cache : caches)
            ReleaseTrackedBuffer(cache);
    }
}
// Each row count is a run of its own with a new screen and tree, and Iterations(1) keeps the
// library from repeating the whole comparison to reach its usual minimum time.
BENCHMARK(BM_EditorTreeAgainstVisibleRows)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
