/*
 * Runs a background loop that turns queued object ids into changes of the Lua symbol index and of
 * the service's list of globals. Callers push an id and post the signal; the loop pops at most one
 * id per wake and hands it on. Table -2 leads to a full rebuild, a Script or Action Part to a
 * re-index of that object alone. Both paths copy the stored text under the data gate, let the gate
 * go, and only then take the index mutex, which keeps the two locks apart.
 */
#include "application/LuaIndexThread.h"

#include "application/EditorSearchThreads.h"
#include "application/LuaSymbolIndex.h"
#include "application/SearchKinds.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/EditorData.h"
#include "datalayer/ProjectDataGate.h"
#include "lua/ObjectReferences.h"
#include "orlin/services/LuaGlobalIndex.h"
#include "platform/TFileStream.h"
#include "platform/TUtf8String.h"
#include "platform/wxString.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace searchkinds;

// The action-part command whose text is Lua code.
constexpr int32_t kLuaPartCommand = 138;

struct RequestQueue {
    std::mutex mutex;
    std::deque<TObjectId> requests;
    CountingSignal signal;
};

// Never destroyed: an exit() from inside a library (Xlib's, when the X
// server goes) runs the static destructors while the index thread still
// waits on the queue's signal, and destroying a waited condition variable
// blocks for ever.
RequestQueue& Queue() {
    static RequestQueue& queue = *new RequestQueue;
    return queue;
}

struct ObjectText {
    std::string source;
    std::string text;
};

// Any table but Scripts is taken for Action Parts, so callers must have sorted out other tables
// before.
int32_t LuaField(int32_t table) {
    return table == kScripts ? xn::ScriptScript : xn::ActionPartString;
}

// The texts a full rebuild starts from: Scripts, then the Lua parts, each in
// ordering-number order.
std::vector<ObjectText> CollectLuaTexts(TTessarline& root) {
    std::vector<ObjectText> texts;
    std::lock_guard<ProjectDataGate> hold(ProjectData());
    // A busy data root gives the same empty result as a project without Lua code.
    if (IsDataRootBusy()) return texts;
    for (int32_t table : {kScripts, kActionParts}) {
        TObjectVector objects;
        root.GetObjects(table, objects, true);
        for (const TTesObjRef& object : objects) {
            if (table == kActionParts && object.GetInt(xn::ActionPartCommand) != kLuaPartCommand) continue;
            // The text is copied out as a plain string, so parsing can go on after the gate is
            // released.
            texts.push_back({LuaSourceName(object.GetRef()), LinesOfStoredText(object.GetString(LuaField(table)).c_str())});
        }
    }
    return texts;
}

void AppendNew(std::vector<std::string>& pending, std::vector<std::string> names) {
    for (std::string& name : names)
        pending.push_back(std::move(name));
}

// Built aside and swapped in, so readers wait only for the swap.
void Rebuild(TTessarline& root, LuaSymbolIndex& index, LuaGlobalIndex& globals) {
    const std::vector<ObjectText> texts = CollectLuaTexts(root);
    LuaSymbolIndex fresh;
    std::vector<std::string> pending;
    for (const ObjectText& text : texts) {
        fresh.AddSource(text.source);
        AppendNew(pending, fresh.Index(text.text));
    }
    // Walked by position because AppendNew lengthens the list meanwhile; the name is copied since
    // that growth may move the strings. If a requires b and b requires a, the second a is already
    // a source and is skipped, so circular requires come to an end.
    for (size_t i = 0; i < pending.size(); ++i) {
        const std::string name = pending[i];
        if (fresh.FindSource(name) != -1) continue;
        const std::string path = name + ".lua";
        if (!FileExists(wxString::FromStdString(path))) continue;
        fresh.AddSource(name);
        AppendNew(pending, fresh.Index(ReadFileToString(path.c_str())));
    }
    LuaGlobalIndex freshGlobals;
    fresh.FillGlobals(freshGlobals);
    // Both forms change under one lock, so a reader holding it cannot see a new symbol tree beside
    // old globals. The lock is declared last and thus released first; the replaced contents are
    // destroyed after that, without holding readers up.
    std::lock_guard<std::mutex> hold(globals.lock);
    index.Swap(fresh);
    globals.entries.swap(freshGlobals.entries);
}

// An object that can't be found any more loses its occurrences and gets no new ones, which is how
// a deletion reaches the index. Modules named by require are not followed here; only Rebuild reads
// their files.
void Reindex(TTessarline& root, const TObjectId& id, LuaSymbolIndex& index, LuaGlobalIndex& globals) {
    bool found = false;
    std::string text;
    {
        std::lock_guard<ProjectDataGate> hold(ProjectData());
        // Leaves before the index is touched, so the object's earlier entries stay.
        if (IsDataRootBusy()) return;
        TTesObjRef object;
        found = root.LookupObject(id, object, false) && !object.IsEmpty();
        if (found) text = LinesOfStoredText(object.GetString(LuaField(id.tableIndex)).c_str());
    }
    const std::string name = LuaSourceName(id);
    std::lock_guard<std::mutex> hold(globals.lock);
    // A known source keeps its position, because the occurrences carry that number and are sorted
    // by it.
    const int32_t source = index.FindSource(name);
    if (source != -1) index.RemoveSourceOccurrences(source);
    if (found) {
        if (source == -1)
            index.AddSource(name);
        else
            index.SetCurrentSource(source);
        index.Index(text);
    }
    index.FillGlobals(globals);
}

} // namespace

LuaSymbolIndex& EditorLuaSymbols() {
    static LuaSymbolIndex index;
    return index;
}

LuaGlobalIndex& EditorLuaGlobalIndex() {
    static LuaGlobalIndex index;
    return index;
}

std::string LuaSourceName(const TObjectId& id) {
    return FormatIdPairUtf8(id);
}

void RequestLuaIndex(const TObjectId& id) {
    RequestQueue& queue = Queue();
    {
        std::lock_guard<std::mutex> hold(queue.mutex);
        queue.requests.push_back(id);
    }
    // Posted after the push and outside the mutex: the woken thread finds the request and need not
    // wait for this one to unlock.
    queue.signal.Post();
}

void WakeLuaIndexThread() {
    Queue().signal.Post();
}

size_t PendingLuaIndexRequests() {
    RequestQueue& queue = Queue();
    std::lock_guard<std::mutex> hold(queue.mutex);
    return queue.requests.size();
}

void HandleLuaIndexRequest(TTessarline& root, const TObjectId& id, LuaSymbolIndex& index, LuaGlobalIndex& globals) {
    if (id.tableIndex == -2)
        Rebuild(root, index, globals);
    else if (id.tableIndex == kActionParts || id.tableIndex == kScripts)
        Reindex(root, id, index, globals);
}

int LuaIndexThreadMain() {
    RequestQueue& queue = Queue();
    while (!SearchStopFlag().load()) {
        queue.signal.Wait();
        // Looked at again after the wait, so a wake meant for quitting starts no further request,
        // even with some still queued.
        if (SearchStopFlag().load()) break;
        TObjectId request;
        bool taken = false;
        {
            std::lock_guard<std::mutex> hold(queue.mutex);
            if (!queue.requests.empty()) {
                request = queue.requests.front();
                queue.requests.pop_front();
                taken = true;
            }
        }
        TTessarline* root = nullptr;
        {
            std::lock_guard<ProjectDataGate> hold(ProjectData());
            root = GetTessarline();
        }
        // A wake without a request does nothing here, and a request taken while no project root
        // exists is dropped.
        if (taken && root != nullptr) HandleLuaIndexRequest(*root, request, EditorLuaSymbols(), EditorLuaGlobalIndex());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 0;
}
