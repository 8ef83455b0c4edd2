#include "orlin/codegen/ScriptFrameHooks.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/RuntimeTypeRecords.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/NativeBindings.h"
#include "orlin/codegen/NativeClassTable.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/runtime/HandlerLists.h"
#include "orlin/runtime/NativeObject.h"
#include "orlin/runtime/ScriptArray.h"
#include "orlin/runtime/TesObjNatives.h"
#include "orlin/runtime/VectorNatives.h"

#include <cstring>

namespace {

void AddListStatic(ClassDef& owner, const char* name, const char* listClass, void* getter) {
    auto* property = new FieldDef();
    property->owner = &owner;
    property->name = InternSymbol(name);
    property->type = bpType(kTypeStruct);
    property->type.name = InternSymbol(listClass);
    property->nativeGetter = getter;
    property->isReadOnly = 1;
    property->isStatic = 1;
    owner.fields.push_back(property);
}

// The hook's view as the interface and the entry of the interface's one
// method there. A list may hold the object as its class or as the
// interface: both lead to the object's start, and from there to the
// interface's table in it.
struct THookView {
    void* receiver = nullptr;
    void* entry = nullptr;
};

THookView HookView(void* hook, const char* interfaceName) {
    ClassDef** found = BuiltinClassTable().Find(InternSymbol(interfaceName));
    if (found == nullptr || *found == nullptr || (*found)->interfaceMethods.empty()) return {};
    const int32_t slot = InterfaceSlotOffset((*found)->interfaceMethods.front());
    void* start = ScriptObjectStart(hook);
    void** primary = start != nullptr ? *static_cast<void***>(start) : nullptr;
    const auto* locator = primary != nullptr ? static_cast<const RTObjectLocator*>(primary[-1]) : nullptr;
    if (slot < 0 || locator == nullptr || locator->owner == nullptr) return {};
    const int32_t at = InterfaceObjectOffset(locator->owner, *found);
    if (at <= 0) return {};
    void* receiver = static_cast<char*>(start) + at;
    void** table = *static_cast<void***>(receiver);
    return {receiver, table != nullptr ? table[slot / 8] : nullptr};
}

struct TTextTextCall {
    void* entry;
    void* hook;
    void* text;
};

void RunTextText(void* context) {
    auto* call = static_cast<TTextTextCall*>(context);
    reinterpret_cast<void (*)(void*, void*)>(call->entry)(call->hook, call->text);
}

void CallTextTextHook(void* hook, void* context) {
    const THookView view = HookView(hook, "TextTextHook");
    if (view.entry == nullptr) return;
    TTextTextCall call{view.entry, view.receiver, TesObjWrap(*static_cast<const TTesObjRef*>(context))};
    RunGuardedScriptCall(&RunTextText, &call);
    ScriptObjectRelease(call.text);
}

struct TTextRenderArgs {
    void* text;
    void* lines;
    void* widths;
    ScriptPoint at;
};

struct TTextRenderCall {
    const TScriptTextDraw* draw;
    void* entry = nullptr;
    void* hook = nullptr;
    TTextRenderArgs args{};
    bool drawn = false;
};

void RunTextRender(void* context) {
    auto* call = static_cast<TTextRenderCall*>(context);
    const TScriptTextDraw& draw = *call->draw;
    const TTextRenderArgs& args = call->args;
    using TEntry = int64_t (*)(void*, void*, void*, void*, const ScriptPoint*, int64_t, float);
    const int64_t drawn = reinterpret_cast<TEntry>(call->entry)(call->hook, args.text, args.lines, args.widths,
                                                                 &args.at, draw.alignment, draw.opacity);
    call->drawn = (drawn & 0xFF) != 0;
}

// The arguments are made for each hook and let go after it, also when it
// fails: a hook takes its own references of what it keeps.
void CallTextRenderHook(void* hook, void* context) {
    auto* call = static_cast<TTextRenderCall*>(context);
    call->drawn = false;
    const THookView view = HookView(hook, "TextRenderHook");
    if (view.entry == nullptr) return;
    call->hook = view.receiver;
    call->entry = view.entry;
    const TScriptTextDraw& draw = *call->draw;
    call->args = {TesObjWrap(*draw.activeText), NewScriptStringArray(draw.lines),
                  ArrayNew(ArrayClassOfElement(IntType), int64_t(draw.widths.size())), {draw.x, draw.y}};
    if (!draw.widths.empty())
        std::memcpy(ArrayElements(call->args.widths), draw.widths.data(), draw.widths.size() * sizeof(int32_t));
    if (!RunGuardedScriptCall(&RunTextRender, call)) call->drawn = false;
    ScriptObjectRelease(call->args.widths);
    ScriptObjectRelease(call->args.lines);
    ScriptObjectRelease(call->args.text);
}

bool CallMainLoopHandler(void* invoke, void* handler) { return TryCallSlotEntry(invoke, handler); }

} // namespace

void DeclareTextHookLists() {
    ClassDef** game = BuiltinClassTable().Find(InternSymbol("Game"));
    if (game == nullptr || *game == nullptr) return;
    // The lists' members name the hook interfaces, which the engine's
    // classes bring: declared after them.
    CompileContext context;
    context.isLibraryUnit = true;
    for (const char* name : {"TextTextHookList", "TextRenderHookList"}) {
        const NativeClassInfo* entry = FindNativeClass(name);
        if (entry == nullptr) continue;
        RegisterNativeClasses({entry, 1});
        if (ClassDef** made = BuiltinClassTable().Find(InternSymbol(name))) (*made)->CheckDeclaration(context);
    }
    AddListStatic(**game, "TextTextHook", "TextTextHookList", reinterpret_cast<void*>(&GameGetTextTextHook));
    AddListStatic(**game, "TextRenderHook", "TextRenderHookList", reinterpret_cast<void*>(&GameGetTextRenderHook));
}

void RunScriptMainLoop() { EventHandlerCallEach(TesMainLoopList(), &CallMainLoopHandler); }

void CallScriptTextTextHooks(const TTesObjRef& activeText) {
    HookListCallEach(GameTextTextHookList(), &CallTextTextHook, const_cast<TTesObjRef*>(&activeText));
}

bool CallScriptTextRenderHooks(const TScriptTextDraw& draw) {
    if (draw.activeText == nullptr) return false;
    TTextRenderCall call{&draw};
    HookListCallEach(GameTextRenderHookList(), &CallTextRenderHook, &call);
    return call.drawn;
}

void ClearScriptFrameHooks() {
    HandlerListClear(GameTextTextHookList());
    HandlerListClear(GameTextRenderHookList());
    HandlerListClear(TesMainLoopList());
}
