// The editor's change notifications and filter walks against plain loops:
// - one field change posted and dispatched among 10,000 object links (1,000
//   objects × 10 fields) and 200 table links on other tables, against handing
//   the same event to that field's handler from a plain vector (goal: at most
//   3 times slower, no allocation per delivery), 20,000 changes a side;
// - the same dispatch with 100,000 unrelated links against 1,000 (goal: at
//   most 1.2 times slower: table links are kept per table);
// - CollectObjects of "\eScenes\VSceneObjects\eObjects" over 100,000 objects
//   against a hand loop over the same fields (goal: at most 2 times slower).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "AllocationCount.h"
#include "PairedBench.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "datalayer/TTesObjFilter.h"
#include "platform/Log.h"

namespace {

constexpr int kObjects = 1000;
constexpr int kFields = 10;
constexpr int kOtherTableLinks = 200;
constexpr int kChanges = 20000;

// Adds up field numbers instead of calls, so a delivery with the wrong field can show in the sum
// as well as a lost or doubled one. The cast is unchecked: this handler may be set only on links
// that deliver TesLinkEvent.
class TCountingHandler : public EventHandler {
public:
    bool HandleEvent(Event* event) override {
        count += static_cast<TesLinkEvent*>(event)->field;
        return true;
    }
    int64_t count = 0;
};

// A game with kObjects objects, each watched by one link per field, and table
// links on tables the changes never touch.
class TLinkBench {
public:
    // Fields are numbered from 1 to 10, and every link shares one handler. The 200 table links
    // split evenly between scenes and fonts, while the changes go only to objects of eObjects.
    TLinkBench() {
        SetLogLevel(0);
        SetTessarline(&root);
        for (int i = 0; i < kObjects; ++i) {
            objects.push_back(root.CreateObject(eObjects, TTesObjRef(), -1, true));
            for (int f = 0; f < kFields; ++f) {
                TDataLink* link = new TDataLink(objects.back(), f + 1);
                link->SetHandler(&handler);
                links.push_back(link);
            }
        }
        for (int i = 0; i < kOtherTableLinks; ++i) AddTableLink(i % 2 ? eScenes : eFonts);
    }
    // The links are raw pointers owned by the two vectors and are freed through TDataLink::Delete,
    // while the handler and the project still exist.
    ~TLinkBench() {
        SetUnrelated(0);
        for (TDataLink* link : links) TDataLink::Delete(link);
        SetTessarline(nullptr);
    }

    void AddTableLink(int32_t table) {
        TDataLink* link = new TDataLink(table);
        link->SetHandler(&handler);
        links.push_back(link);
    }

    // Links on objects and tables no change reaches, half each.
    void SetUnrelated(size_t count) {
        // Shrinking takes links from the back, so the pattern by index below stays intact. The
        // scenes made for them are kept and serve again when the count grows.
        while (unrelated.size() > count) {
            TDataLink::Delete(unrelated.back());
            unrelated.pop_back();
        }
        while (unrelatedObjects.size() < count / 2) unrelatedObjects.push_back(root.CreateObject(eScenes, TTesObjRef(), -1, true));
        while (unrelated.size() < count) {
            const size_t i = unrelated.size();
            // Odd indexes watch an object, even ones a table. For 100,000 links, index 99,999
            // takes scene 49,999, the last of the 50,000 made above; of the even indexes,
            // multiples of 4 go to eCursors and the others to eTexts.
            TDataLink* link =
                i % 2 ? new TDataLink(unrelatedObjects[i / 2], 1) : new TDataLink(i % 4 ? eTexts : eCursors);
            link->SetHandler(&handler);
            unrelated.push_back(link);
        }
    }

    bool PostAndDispatch() {
        const int64_t before = handler.count;
        for (int i = 0; i < kChanges; ++i) {
            // 7919 shares no factor with 1,000, so 1,000 changes in a row reach each object once,
            // in scattered order: object 0 field 1, object 919 field 2, object 838 field 3. The
            // product is an int; it would overflow with more than about 271,000 changes.
            PostFieldChange(objects[static_cast<size_t>(i * 7919 % kObjects)], i % kFields + 1);
            // Dispatching after each post measures single deliveries, not one large batch.
            DispatchLinkEvents();
        }
        return handler.count - before == Expected();
    }

    // Takes the same objects and fields in the same order as PostAndDispatch, but fills the event
    // by hand and finds the handler by index. A change to the sequence there must be made here
    // too.
    bool PlainCallbacks() {
        const int64_t before = handler.count;
        for (int i = 0; i < kChanges; ++i) {
            const size_t object = static_cast<size_t>(i * 7919 % kObjects);
            const int field = i % kFields + 1;
            TesLinkEvent event;
            event.object = objects[object];
            event.objectId = objects[object].GetRef();
            event.kind = ON_CHANGEFIELD;
            event.field = field;
            // Ten slots per object, with the field counted from 1: object 919, field 2 is slot
            // 9,191.
            for (EventHandler* callback : callbacks[object * kFields + static_cast<size_t>(field - 1)])
                callback->HandleEvent(&event);
        }
        return handler.count - before == Expected();
    }

    // Every ten changes add 1 + 2 + ... + 10 = 55, so 20,000 changes give 110,000.
    static int64_t Expected() {
        int64_t sum = 0;
        for (int i = 0; i < kChanges; ++i) sum += i % kFields + 1;
        return sum;
    }

    TTessarlineGame root;
    TCountingHandler handler;
    std::vector<TTesObjRef> objects;
    std::vector<TDataLink*> links;
    std::vector<TDataLink*> unrelated;
    std::vector<TTesObjRef> unrelatedObjects;
    // One list with a single entry for each object and field, 10,000 in all. The entries point at
    // this object's own handler, so a copied bench would still call the handler of the first.
    std::vector<std::vector<EventHandler*>> callbacks =
        std::vector<std::vector<EventHandler*>>(kObjects * kFields, std::vector<EventHandler*>{&handler});
};

void BM_EditorFieldChangeAgainstPlainCallbacks(benchmark::State& state) {
    TLinkBench bench;
    for (auto _ : state) {
        // A first pass outside the count, so that storage allocated only on first use is not
        // charged to the changes.
        bench.PostAndDispatch();
        const int64_t allocations = CountAllocations([&bench] { bench.PostAndDispatch(); });
        state.counters["allocations_per_change"] = double(allocations) / kChanges;
        ComparePaired(state, "field change dispatched / plain callbacks",
                      {"dispatch", [&bench] { return bench.PostAndDispatch(); }},
                      {"callbacks", [&bench] { return bench.PlainCallbacks(); }});
        std::printf("allocations per change: %.4f\n", double(allocations) / kChanges);
    }
}
BENCHMARK(BM_EditorFieldChangeAgainstPlainCallbacks)->Iterations(1)->Unit(benchmark::kMillisecond);

// Both sides run the same dispatch on one bench; only the step before the run differs, adding or
// deleting links until the count fits. The scenes made for the large side remain during the small
// one, so the project does not shrink with the links.
void BM_EditorFieldChangeAmongManyUnrelatedLinks(benchmark::State& state) {
    TLinkBench bench;
    for (auto _ : state)
        ComparePaired(state, "dispatch with 100,000 unrelated links / with 1,000",
                      {"many", [&bench] { return bench.PostAndDispatch(); }, [&bench] { bench.SetUnrelated(100000); }},
                      {"few", [&bench] { return bench.PostAndDispatch(); }, [&bench] { bench.SetUnrelated(1000); }});
}
BENCHMARK(BM_EditorFieldChangeAmongManyUnrelatedLinks)->Iterations(1)->Unit(benchmark::kMillisecond);

// 1,000 scenes holding 100 objects each.
class TCollectBench {
public:
    TCollectBench() {
        SetLogLevel(0);
        SetTessarline(&root);
        for (int s = 0; s < 1000; ++s) {
            TTesObjRef scene = root.CreateObject(eScenes, root.GetGameObject(), xn::GameSceneLinks, true);
            for (int o = 0; o < 100; ++o) root.CreateObject(eObjects, scene, xn::SceneObjects, true);
        }
        filter.Parse(&root, "\\eScenes\\VSceneObjects\\eObjects");
    }
    ~TCollectBench() { SetTessarline(nullptr); }

    // The result starts empty in each call, here and in HandLoop, so both sides pay for growing it
    // to 100,000 handles.
    bool Collect() {
        TObjectVector out;
        filter.CollectObjects(out, 0, true);
        return out.size() == 100000;
    }
    bool HandLoop() {
        TObjectVector out;
        TObjectVector scenes;
        root.GetObjects(eScenes, scenes, false);
        for (const TTesObjRef& scene : scenes) {
            if (scene.IsEmpty()) continue;
            TObjectVector objects;
            scene.GetLinkObjects(xn::SceneObjects, 0, objects);
            // Keeps only objects whose parent field is SceneObjects, not ones merely linked there.
            // All 100,000 were created under that field, so none may drop out.
            for (const TTesObjRef& object : objects)
                if (!object.IsEmpty() && object.GetParentField() == xn::SceneObjects) out.push_back(object);
        }
        return out.size() == 100000;
    }

    // Declared before the filter, which was parsed against it, and so destroyed after it.
    TTessarlineGame root;
    TTesObjFilter filter;
};

void BM_EditorCollectObjectsAgainstHandLoop(benchmark::State& state) {
    TCollectBench bench;
    for (auto _ : state)
        ComparePaired(state, "CollectObjects / hand loop", {"collect", [&bench] { return bench.Collect(); }},
                      {"loop", [&bench] { return bench.HandLoop(); }});
}
BENCHMARK(BM_EditorCollectObjectsAgainstHandLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
