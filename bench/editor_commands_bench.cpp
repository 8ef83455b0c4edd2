// The editor's commands against the direct writes they stand for, in a
// 10,000-object project watched by 100 bindings:
// - undoing one int setValue against writing the old value back directly
//   (setter, Touch, PostFieldChange, dispatch) (goal: at most 4 times slower
//   and at most 1 ms), 1,000 undo and redo pairs a side;
// - 10,000 edits by ExecuteCommandString against the direct setter with its
//   post (goal: at most 60 times slower);
// - undoing the creation of a 1,000-object tree (a scene and its objects)
//   watched by 1,000 links, one per object of the tree, against the store
//   deleting the same tree (goal: at most 5 times slower).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "PairedBench.h"
#include "commands/CmdSetValue.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "lua/CommandSystem.h"
#include "lua/TCommandQueue.h"
#include "platform/Log.h"

namespace {

constexpr int kObjects = 10000;
constexpr int kBindings = 100;
constexpr int kEdits = 10000;
constexpr int kUndos = 1000;

// Accepts every event and only counts it, so a dispatch is measured with next to no work at its
// receiving end.
class TNullHandler : public EventHandler {
public:
    bool HandleEvent(Event*) override {
        ++calls;
        return true;
    }
    int64_t calls = 0;
};

class TCommandBench {
public:
    // The objects are created directly in the store before the command system starts, so no
    // command stands behind them.
    TCommandBench() {
        SetLogLevel(0);
        SetTessarline(&root);
        for (int i = 0; i < kObjects; ++i) objects.push_back(root.CreateObject(eObjects, TTesObjRef(), -1, true));
        for (int i = 0; i < kBindings; ++i) {
            // Spreads the bindings over the project: link 1 watches object 97 and link 99 object
            // 9603. The products stay below 10,000, so the 100 objects are distinct, and object 0,
            // which the undo benchmark writes, has exactly one link.
            TDataLink* link = new TDataLink(objects[static_cast<size_t>(i * 97 % kObjects)], xn::ObjectScrollFactorX);
            link->SetHandler(&handler);
            links.push_back(link);
        }
        InitEditorCommands(&root);
    }
    // The links are deleted and the remaining events dispatched while the handler and the game
    // still exist, as both are members and end only after this body.
    ~TCommandBench() {
        ShutdownEditorCommands();
        for (TDataLink* link : links) TDataLink::Delete(link);
        DispatchLinkEvents();
        SetTessarline(nullptr);
    }

    // Needs a command on the queue that can be undone. Each round ends with the command applied
    // again, so the next round and the next run start from the same state.
    bool UndoRedo() {
        for (int i = 0; i < kUndos; ++i) {
            if (!CommandQueue()->Undo()) return false;
            DispatchLinkEvents();
            if (!CommandQueue()->Redo()) return false;
            DispatchLinkEvents();
        }
        return true;
    }
    bool DirectWrites() {
        TTesObjRef& object = objects[0];
        for (int i = 0; i < kUndos; ++i) {
            // Two writes a round stand for one undo and one redo. The 7 is the value the command
            // sets, and alternating with 100 makes each write after the first a real change.
            for (int32_t value : {100, 7}) {
                if (!object.SetInt(xn::ObjectScrollFactorX, value, kSetAlways)) return false;
                object.Touch();
                PostFieldChange(object, xn::ObjectScrollFactorX);
                DispatchLinkEvents();
            }
        }
        return true;
    }
    bool Commands() {
        for (int i = 0; i < kEdits; ++i) {
            // For i = 3 the text is setValue(VObjectScrollFactorX,3,'(6,21)'). Since 7 and 10,000
            // share no factor, the 10,000 edits reach each object once, in scattered order.
            const std::wstring text = L"setValue(VObjectScrollFactorX," + std::to_wstring(i % 50) + L",'(6," +
                                      std::to_wstring(i * 7 % kObjects) + L")')";
            if (!ExecuteCommandString(text.c_str(), nullptr, 0, L"")) return false;
        }
        // Empties the queue after each run, so the commands of one run do not pile up into the
        // next. Clearing is part of the timed work.
        CommandQueue()->Clear();
        DispatchLinkEvents();
        return true;
    }
    // Writes the same values to the same objects in the same order as the command side, and
    // likewise dispatches once at the end.
    bool Setters() {
        for (int i = 0; i < kEdits; ++i) {
            TTesObjRef& object = objects[static_cast<size_t>(i * 7 % kObjects)];
            if (!object.SetInt(xn::ObjectScrollFactorX, i % 50, kSetAlways)) return false;
            object.Touch();
            PostFieldChange(object, xn::ObjectScrollFactorX);
        }
        DispatchLinkEvents();
        return true;
    }

    TTessarlineGame root;
    TNullHandler handler;
    std::vector<TTesObjRef> objects;
    std::vector<TDataLink*> links;
};

void BM_EditorUndoAgainstDirectWrite(benchmark::State& state) {
    TCommandBench bench;
    // Puts the one command on the queue that all the undo and redo rounds work on; it writes 7 to
    // object 0.
    ExecuteCommandString(L"setValue(VObjectScrollFactorX,7,'(6,0)')", nullptr, 0, L"");
    for (auto _ : state) {
        const TPairResult result = RunPaired({"undo and redo", [&bench] { return bench.UndoRedo(); }},
                                             {"direct writes", [&bench] { return bench.DirectWrites(); }});
        ReportPaired(state, "undo / direct write of the old value", result);
        // Seconds for 1,000 pairs become milliseconds for one: a run of 0.5 s prints 0.5 ms. The
        // size is that of the command object alone, without heap memory its members may own.
        std::printf("one undo and redo: %.4f ms; a queued setValue: %zu bytes of command object\n",
                    result.subjectSeconds * 1e3 / kUndos, sizeof(CmdSetValue));
    }
}
BENCHMARK(BM_EditorUndoAgainstDirectWrite)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_EditorCommandsAgainstSetters(benchmark::State& state) {
    TCommandBench bench;
    for (auto _ : state)
        ComparePaired(state, "setValue by command text / direct setter with its post",
                      {"commands", [&bench] { return bench.Commands(); }}, {"setters", [&bench] { return bench.Setters(); }});
}
BENCHMARK(BM_EditorCommandsAgainstSetters)->Iterations(1)->Unit(benchmark::kMillisecond);

// Counts the scene itself, so the loops that add objects start at 1 and make 999.
constexpr int kTreeObjects = 1000;

// The created scene is undone and redone; the links watching it are made
// anew before every undo, since the undo's deletion unbinds them.
class TTreeBench {
public:
    TTreeBench() {
        SetLogLevel(0);
        SetTessarline(&root);
        InitEditorCommands(&root);
    }
    ~TTreeBench() {
        ShutdownEditorCommands();
        DropLinks();
        DispatchLinkEvents();
        SetTessarline(nullptr);
    }

    // Only the scene is made by a command; its objects go straight into the store. The queue thus
    // holds a single command, whose undo has to remove the whole tree.
    bool CreateByCommand() {
        if (!ExecuteCommandString(L"createObject(eScenes)", nullptr, 0, L"")) return false;
        scene = SelectedObject();
        TTesObjRef parent;
        if (!ResolveCommandObject(scene, parent)) return false;
        for (int i = 1; i < kTreeObjects; ++i) root.CreateObject(eObjects, parent, xn::SceneObjects, true);
        DispatchLinkEvents();
        return true;
    }
    // Links the scene and each of its objects, with -1 in place of a field. If the scene cannot be
    // resolved no links remain, and the count check in Undo fails the run.
    void Watch() {
        DropLinks();
        TTesObjRef parent;
        if (!ResolveCommandObject(scene, parent)) return;
        TObjectVector children;
        parent.GetLinkedObjects(xn::SceneObjects, children);
        std::vector<TTesObjRef> tree{parent};
        for (const TTesObjRef& child : children) tree.push_back(child);
        for (const TTesObjRef& object : tree) {
            TDataLink* link = new TDataLink(object, -1);
            link->SetHandler(&handler);
            links.push_back(link);
        }
    }
    void DropLinks() {
        for (TDataLink* link : links) TDataLink::Delete(link);
        links.clear();
    }
    // Untimed: the tree back in the project and watched.
    void PrepareUndo() {
        // On the first run the tree is still there and nothing is redone; after each undo it has
        // to be brought back. The redo's notices are dispatched before the new links exist.
        if (!root.FindObject(scene)) {
            CommandQueue()->Redo();
            DispatchLinkEvents();
        }
        Watch();
    }
    bool Undo() {
        const bool undone = CommandQueue()->Undo();
        DispatchLinkEvents();
        // The link count proves that the tree was complete before the undo: 1,000 links mean the
        // redo restored the scene with all 999 objects.
        return undone && !root.FindObject(scene) && links.size() == kTreeObjects;
    }

    void BuildPlain() {
        plain = root.CreateObject(eScenes, root.GetGameObject(), xn::GameSceneLinks, true);
        for (int i = 1; i < kTreeObjects; ++i) root.CreateObject(eObjects, plain, xn::SceneObjects, true);
    }
    bool DeletePlain() {
        // The id is taken before the deletion, so the check afterwards does not depend on a
        // reference to a deleted object.
        const TObjectId id = plain.GetRef();
        plain.DeleteObject();
        return !root.FindObject(id);
    }

    TTessarlineGame root;
    TNullHandler handler;
    // Kept as an id, since the object behind it is deleted by each undo and made again by each
    // redo.
    TObjectId scene;
    TTesObjRef plain;
    std::vector<TDataLink*> links;
};

void BM_EditorTreeUndoAgainstStoreDelete(benchmark::State& state) {
    TTreeBench bench;
    if (!bench.CreateByCommand()) {
        state.SkipWithError("createObject failed");
        return;
    }
    for (auto _ : state)
        ComparePaired(state, "undo of a watched tree's creation / the store's delete of the tree",
                      {"undo", [&bench] { return bench.Undo(); }, [&bench] { bench.PrepareUndo(); }},
                      {"store delete", [&bench] { return bench.DeletePlain(); }, [&bench] { bench.BuildPlain(); }});
}
BENCHMARK(BM_EditorTreeUndoAgainstStoreDelete)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
