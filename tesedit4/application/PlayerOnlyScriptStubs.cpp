/*
 * Overwrites the native entry points of declared script members with small bodies that return
 * zero, null, -1 or an empty value. The table kStubs names each member and its body;
 * BindPlayerOnlyScriptStubs walks it, and Bind looks up the global or the class by interned name
 * and changes the definition in place. That is why the declarations have to exist before the walk.
 * EmptyScriptRenderHooks is separate from the table and swaps two renderer callbacks through their
 * setters.
 */
#include "application/PlayerOnlyScriptStubs.h"

#include "animation/particles/ParticleNode.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/runtime/EngineValueNatives.h"
#include "orlin/runtime/VectorNatives.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "render/renderer/RenderOptions.h"

#include <string>

namespace {

// The bodies, one per kind of result. Compiled code calls natives through
// the declared prototype; a body that reads no argument may take none.
void Nothing() {}
// Answers for entity ids, EntityId and GetEntity, where the other number bodies answer zero.
int32_t MinusOne() {
    return -1;
}
int32_t ZeroInt() {
    return 0;
}
// One byte wide, unlike ZeroInt, for yes-or-no results such as IsRunning. The width matters
// because the caller reads the result by the declared type.
uint8_t False() {
    return 0;
}
float ZeroFloat() {
    return 0.0f;
}
// Stands in for results handed back as a pointer, such as those of Duplicate or CreateBuffer.
void* Null() {
    return nullptr;
}
// Struct results come through a slot the caller passes first; a slot left
// unwritten would hand the script whatever it held.
void ZeroPoint(ScriptPoint* result) {
    *result = ScriptPoint{0, 0};
}
void ZeroRect(ScriptRect* result) {
    *result = ScriptRect{0, 0, 0, 0};
}
void ZeroVec2(ScriptVec2* result) {
    *result = ScriptVec2{};
}
// Leaves filling the slot to the engine's SpriteInit, where the point, rectangle and vector bodies
// assign a value themselves.
void EmptySprite(ScriptSpriteValue* result) {
    EngineValueNatives::SpriteInit(result);
}

// Erases the signature so that bodies of different types fit one table column. From here on the
// compiler can't check a body against its member: a new row must name the body whose result,
// including a result slot, matches the declaration.
template <class F> void* Entry(F* function) {
    return reinterpret_cast<void*>(function);
}

using enum TStubbedMember;

// A property that can be read and written takes two rows, one Getter and one Setter, as CursorPos
// does. The same member name may need different bodies under different owners: Draw is bound to
// Nothing for Font but to False for Movie. Rows don't depend on each other, so their order carries
// no meaning as long as no member and kind appears twice; of two such rows the later would win.
const TPlayerOnlyStub kStubs[] = {
    {nullptr, "Delay", Global, Entry(&Nothing)},
    {nullptr, "NextFrame", Global, Entry(&Nothing)},
    {"Tes", "SetDelay", Method, Entry(&Nothing)},
    {"Tes", "Tween", Method, Entry(&Nothing)},
    {"Tes", "ExecuteObject", Method, Entry(&Nothing)},
    {"Tes", "DisplayResolution", Getter, Entry(&ZeroRect)},
    {"Tes", "CursorPos", Getter, Entry(&ZeroPoint)},
    {"Tes", "CursorPos", Setter, Entry(&Nothing)},
    {"Game", "AttachBehaviour", Method, Entry(&Nothing)},
    {"Game", "RemoveBehaviour", Method, Entry(&Nothing)},
    {"Scene", "AttachBehaviour", Method, Entry(&Nothing)},
    {"Scene", "RemoveBehaviour", Method, Entry(&Nothing)},
    {"Object", "AttachBehaviour", Method, Entry(&Nothing)},
    {"Object", "RemoveBehaviour", Method, Entry(&Nothing)},
    {"Character", "AttachBehaviour", Method, Entry(&Nothing)},
    {"Character", "RemoveBehaviour", Method, Entry(&Nothing)},
    {"Button", "AttachBehaviour", Method, Entry(&Nothing)},
    {"Button", "RemoveBehaviour", Method, Entry(&Nothing)},
    {"Interface", "AttachBehaviour", Method, Entry(&Nothing)},
    {"Interface", "RemoveBehaviour", Method, Entry(&Nothing)},
    {"TesObj", "EntityId", Getter, Entry(&MinusOne)},
    {"TesObj", "To", Method, Entry(&Nothing)},
    {"TesObj", "Duplicate", Method, Entry(&Null)},
    {"TesObj", "Create", Method, Entry(&Null)},
    {"TesObj", "Remove", Method, Entry(&Nothing)},
    {"System", "RegisterActionPartHook", Method, Entry(&Nothing)},
    {"System", "CursorPos", Getter, Entry(&ZeroPoint)},
    {"System", "CursorPos", Setter, Entry(&Nothing)},
    {"Graphics", "AddDrawFunc", Method, Entry(&Nothing)},
    {"Graphics", "RemoveDrawFunc", Method, Entry(&Nothing)},
    {"Graphics", "ShaderUse", Method, Entry(&Nothing)},
    {"Graphics", "ShaderUniform", Method, Entry(&Nothing)},
    {"Graphics", "SetupOffsets", Method, Entry(&Nothing)},
    {"Graphics", "DrawIndexed", Method, Entry(&Nothing)},
    {"Graphics", "CreateFramebuffer", Method, Entry(&Null)},
    {"Graphics", "CreateBuffer", Method, Entry(&Null)},
    {"Graphics", "CreateIndexBuffer", Method, Entry(&Null)},
    {"Graphics", "ShaderAttrib", Method, Entry(&ZeroInt)},
    {"Graphics", "FontShader", Getter, Entry(&ZeroInt)},
    {"Graphics", "FontShader", Setter, Entry(&Nothing)},
    {"Graphics", "FontIndizes", Getter, Entry(&Null)},
    {"Graphics", "FontIndizes", Setter, Entry(&Nothing)},
    {"Font", "Current", Getter, Entry(&Null)},
    {"Font", "LineHeight", Getter, Entry(&ZeroInt)},
    {"Font", "Draw", Method, Entry(&Nothing)},
    {"Font", "Dimension", Method, Entry(&ZeroPoint)},
    {"Character", "CurrentAnimation", Getter, Entry(&Null)},
    {"Character", "TextPosition", Getter, Entry(&ZeroPoint)},
    {"Animation", "Start", Method, Entry(&Nothing)},
    {"Animation", "Stop", Method, Entry(&Nothing)},
    {"ActiveAnimation", "GetCurrentSprite", Method, Entry(&EmptySprite)},
    {"ActiveAnimation", "GetSize", Method, Entry(&ZeroPoint)},
    {"ActiveAnimation", "GetInnerSize", Method, Entry(&ZeroRect)},
    {"Action", "Start", Method, Entry(&Nothing)},
    {"Action", "Stop", Method, Entry(&Nothing)},
    {"Action", "IsRunning", Getter, Entry(&False)},
    {"Action", "GetActiveAction", Method, Entry(&Null)},
    {"Movie", "Draw", Method, Entry(&False)},
    {"Movie", "Time", Getter, Entry(&ZeroFloat)},
    {"Movie", "Time", Setter, Entry(&Nothing)},
    {"Movie", "Duration", Getter, Entry(&ZeroFloat)},
    {"Movie", "Pause", Method, Entry(&Nothing)},
    {"Movie", "Resume", Method, Entry(&Nothing)},
    {"Movie", "Finish", Method, Entry(&Nothing)},
    {"Object", "GetBody", Method, Entry(&Null)},
    {"Object", "GetEntity", Method, Entry(&MinusOne)},
    {"Object", "Movie", Getter, Entry(&Null)},
    {"Object", "StartMovie", Method, Entry(&Nothing)},
    {"ObjectBehaviour", "GetBehaviours", Method, Entry(&Nothing)},
    {"b2Body", "Object", Getter, Entry(&Null)},
    {"Curve", "CurveDirection", Method, Entry(&ZeroFloat)},
    {"Curve", "CurveAt", Method, Entry(&ZeroPoint)},
    {"Curve", "CurveDerivate", Method, Entry(&ZeroVec2)},
    {"Scene", "ActiveObjects", Getter, Entry(&Null)},
    {"Dialog", "CurrentOption", Getter, Entry(&ZeroInt)},
    {"Dialog", "CurrentOption", Setter, Entry(&Nothing)},
    {"Dialog", "ScrollPosition", Getter, Entry(&ZeroInt)},
    {"Dialog", "ScrollPosition", Setter, Entry(&Nothing)},
    {"Dialog", "OptionCount", Getter, Entry(&ZeroInt)},
    {"Dialog", "SelectOption", Method, Entry(&Nothing)},
    {"Network", "DownloadMemory", Method, Entry(&Nothing)},
    {"Network", "DownloadFile", Method, Entry(&Nothing)},
};

bool BindGlobal(const TPlayerOnlyStub& stub) {
    EngineGlobal** global = EngineGlobalTable().Find(InternSymbol(stub.member));
    // Find gives a pointer to the table's slot, so both the slot and the definition in it may be
    // absent.
    if (global == nullptr || *global == nullptr) return false;
    (*global)->address = stub.entry;
    return true;
}

// Returns whether at least one definition took the entry. Names are compared as interned symbols,
// so a match is a comparison of numbers, not of text.
bool BindMember(ClassDef& owner, const TPlayerOnlyStub& stub) {
    const int16_t name = InternSymbol(stub.member);
    bool bound = false;
    if (stub.kind == Method) {
        for (FunctionDef* method : owner.methods) {
            // The loop goes on after a match, because overloads are separate definitions sharing
            // one name. Stopping at the first would leave the others with their former entry.
            if (method == nullptr || method->name != name) continue;
            method->nativeEntry = stub.entry;
            bound = true;
        }
        return bound;
    }
    for (FieldDef* field : owner.fields) {
        // Methods and fields are kept in separate lists, so a row with the wrong kind finds
        // nothing and counts as missing.
        if (field == nullptr || field->name != name) continue;
        // A read-only property has no setter to empty.
        if (stub.kind == Setter && field->nativeSetter == nullptr) continue;
        (stub.kind == Getter ? field->nativeGetter : field->nativeSetter) = stub.entry;
        // Not reached for a Setter row on a read-only property; such a row is reported as missing
        // even though the field exists.
        bound = true;
    }
    return bound;
}

bool Bind(const TPlayerOnlyStub& stub) {
    // Globals have to branch off before the class lookup, since their owner is null and can't be
    // interned.
    if (stub.kind == Global) return BindGlobal(stub);
    ClassDef** owner = BuiltinClassTable().Find(InternSymbol(stub.owner));
    return owner != nullptr && *owner != nullptr && BindMember(**owner, stub);
}

// Both empty callbacks must keep the exact parameter lists the renderer's setters expect.
void NoShaderDrawCallback(const std::string&, const float[16], int32_t, int32_t, TTexture*) {}
void NoParticleShaderCallback(TShader&, const TTesObjRef&) {}

} // namespace

std::span<const TPlayerOnlyStub> PlayerOnlyScriptStubs() {
    // The span points at the static table, so it stays valid for the whole run.
    return kStubs;
}

int32_t BindPlayerOnlyScriptStubs() {
    int32_t missing = 0;
    for (const TPlayerOnlyStub& stub : kStubs) {
        // A row that fails is counted and the walk continues, so one undeclared member doesn't
        // keep the rest from being bound.
        if (Bind(stub)) continue;
        ++missing;
        // The log level affects just the message, not the count. A global has no owner and appears
        // with a bare dot, as in ".Delay".
        if (GetLogLevel() >= 0)
            Log(0, L"Script member %s.%s is not declared",
                wxString::FromCStr(stub.owner ? stub.owner : "").wc_str(),
                wxString::FromCStr(stub.member).wc_str());
    }
    // Zero means that every row found its member.
    return missing;
}

void EmptyScriptRenderHooks() {
    SetShaderDrawCallbackHook(&NoShaderDrawCallback);
    SetParticleShaderCallback(&NoParticleShaderCallback);
}
