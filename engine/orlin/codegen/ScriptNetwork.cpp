/*
 * Starts downloads through the functions the game handed over and turns a script's function value
 * into the C++ callback that ends them. Done wraps the value; when the transfer ends, the wrapper
 * runs the entry at index 2 of the value's table under a script guard, with or without the body
 * text. SetScriptDownloads has to come first, since a request made while its pointer is null is
 * dropped and its callback never called.
 */
#include "orlin/codegen/ScriptNetwork.h"

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/ScriptStrings.h"
#include "orlin/runtime/NativeObject.h"

#include <memory>

namespace {

TScriptDownloads downloads;

// One reference to the function value for as long as the transfer runs.
struct THeldFunction {
    explicit THeldFunction(void* closure) : closure(closure) { ScriptObjectAddRef(closure); }
    THeldFunction(const THeldFunction&) = delete;
    THeldFunction& operator=(const THeldFunction&) = delete;
    ~THeldFunction() { ScriptObjectRelease(closure); }
    void* closure;
};

struct TDoneCall {
    void* entry;
    void* closure;
    std::string* body;
};

void CallWithBody(void* context) {
    auto* call = static_cast<TDoneCall*>(context);
    reinterpret_cast<void (*)(void*, std::string*)>(call->entry)(call->closure, call->body);
}

void CallPlain(void* context) {
    auto* call = static_cast<TDoneCall*>(context);
    reinterpret_cast<void (*)(void*)>(call->entry)(call->closure);
}

// The function called when the transfer ends; it borrows the body text.
TScriptDownloads::TDone Done(void* callback, bool withBody) {
    // std::function copies what it captures, so the reference sits behind a shared_ptr: all copies
    // of the callback share one AddRef, and the last to go does the one release.
    auto held = std::make_shared<THeldFunction>(callback);
    return [held, withBody](const std::string& body) {
        void** table = static_cast<ScriptObjectHeader*>(held->closure)->table;
        if (table == nullptr || table[2] == nullptr) return;
        TDoneCall call{table[2], held->closure, nullptr};
        if (!withBody) {
            RunGuardedScriptCall(&CallPlain, &call);
            return;
        }
        SetScriptText(&call.body, body);
        RunGuardedScriptCall(&CallWithBody, &call);
        ScriptStringCleanUp(call.body);
    };
}

} // namespace

void SetScriptDownloads(const TScriptDownloads& given) { downloads = given; }

void NetworkDownloadMemory(const std::string* url, void* callback) {
    if (downloads.memory == nullptr || callback == nullptr) return;
    downloads.memory(ScriptText(url), Done(callback, true));
}

void NetworkDownloadFile(const std::string* url, const std::string* file, void* callback) {
    if (downloads.file == nullptr || callback == nullptr) return;
    downloads.file(ScriptText(url), ScriptText(file), Done(callback, false));
}
