/*
 * Checks that each script member which only the player can serve is bound to a stub inside the
 * editor, and that the stub gives a harmless empty result. A table of expected members drives the
 * main test: for each row it looks up the stub by name and kind, collects the native entries that
 * the script library declares, compares the two and then calls the stub through a pointer of the
 * matching signature. The library has to be loaded before the stubs are bound, because the binding
 * fills entries of its declarations. These declarations live in global tables, so a second binding
 * meets the entries left by the first.
 */
#include "application/PlayerOnlyScriptStubs.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/library/LibraryUnits.h"
#include "orlin/runtime/EngineValueNatives.h"
#include "orlin/runtime/VectorNatives.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using enum TStubbedMember;

// Stands for a return type as well as a value, since ExpectResult picks the function signature by
// it. Zero, False and Null are thus kept apart: they are read as a 32-bit integer, a byte and a
// pointer.
enum class TResult {
    Nothing,
    MinusOne,
    Zero,
    False,
    ZeroFloat,
    Null,
    ZeroPoint,
    ZeroRect,
    ZeroVec2,
    EmptySprite
};

// One row covers all overloads of a member, while a getter and a setter of the same name need a
// row each. A null owner marks a global function.
struct TExpected {
    const char* owner;
    const char* member;
    TStubbedMember kind;
    TResult result;
};

using enum TResult;

// What a script gets from each player-only member inside the editor.
const TExpected kExpected[] = {
    {nullptr, "Delay", Global, Nothing},
    {nullptr, "NextFrame", Global, Nothing},
    {"Tes", "SetDelay", Method, Nothing},
    {"Tes", "Tween", Method, Nothing},
    {"Tes", "ExecuteObject", Method, Nothing},
    {"Tes", "DisplayResolution", Getter, ZeroRect},
    {"Tes", "CursorPos", Getter, ZeroPoint},
    {"Tes", "CursorPos", Setter, Nothing},
    {"Game", "AttachBehaviour", Method, Nothing},
    {"Game", "RemoveBehaviour", Method, Nothing},
    {"Scene", "AttachBehaviour", Method, Nothing},
    {"Scene", "RemoveBehaviour", Method, Nothing},
    {"Object", "AttachBehaviour", Method, Nothing},
    {"Object", "RemoveBehaviour", Method, Nothing},
    {"Character", "AttachBehaviour", Method, Nothing},
    {"Character", "RemoveBehaviour", Method, Nothing},
    {"Button", "AttachBehaviour", Method, Nothing},
    {"Button", "RemoveBehaviour", Method, Nothing},
    {"Interface", "AttachBehaviour", Method, Nothing},
    {"Interface", "RemoveBehaviour", Method, Nothing},
    {"TesObj", "EntityId", Getter, MinusOne},
    {"TesObj", "To", Method, Nothing},
    {"TesObj", "Duplicate", Method, Null},
    {"TesObj", "Create", Method, Null},
    {"TesObj", "Remove", Method, Nothing},
    {"System", "RegisterActionPartHook", Method, Nothing},
    {"System", "CursorPos", Getter, ZeroPoint},
    {"System", "CursorPos", Setter, Nothing},
    {"Graphics", "AddDrawFunc", Method, Nothing},
    {"Graphics", "RemoveDrawFunc", Method, Nothing},
    {"Graphics", "ShaderUse", Method, Nothing},
    {"Graphics", "ShaderUniform", Method, Nothing},
    {"Graphics", "SetupOffsets", Method, Nothing},
    {"Graphics", "DrawIndexed", Method, Nothing},
    {"Graphics", "CreateFramebuffer", Method, Null},
    {"Graphics", "CreateBuffer", Method, Null},
    {"Graphics", "CreateIndexBuffer", Method, Null},
    {"Graphics", "ShaderAttrib", Method, Zero},
    {"Graphics", "FontShader", Getter, Zero},
    {"Graphics", "FontShader", Setter, Nothing},
    {"Graphics", "FontIndizes", Getter, Null},
    {"Graphics", "FontIndizes", Setter, Nothing},
    {"Font", "Current", Getter, Null},
    {"Font", "LineHeight", Getter, Zero},
    {"Font", "Draw", Method, Nothing},
    {"Font", "Dimension", Method, ZeroPoint},
    {"Character", "CurrentAnimation", Getter, Null},
    {"Character", "TextPosition", Getter, ZeroPoint},
    {"Animation", "Start", Method, Nothing},
    {"Animation", "Stop", Method, Nothing},
    {"ActiveAnimation", "GetCurrentSprite", Method, EmptySprite},
    {"ActiveAnimation", "GetSize", Method, ZeroPoint},
    {"ActiveAnimation", "GetInnerSize", Method, ZeroRect},
    {"Action", "Start", Method, Nothing},
    {"Action", "Stop", Method, Nothing},
    {"Action", "IsRunning", Getter, False},
    {"Action", "GetActiveAction", Method, Null},
    {"Movie", "Draw", Method, False},
    {"Movie", "Time", Getter, ZeroFloat},
    {"Movie", "Time", Setter, Nothing},
    {"Movie", "Duration", Getter, ZeroFloat},
    {"Movie", "Pause", Method, Nothing},
    {"Movie", "Resume", Method, Nothing},
    {"Movie", "Finish", Method, Nothing},
    {"Object", "GetBody", Method, Null},
    {"Object", "GetEntity", Method, MinusOne},
    {"Object", "Movie", Getter, Null},
    {"Object", "StartMovie", Method, Nothing},
    {"ObjectBehaviour", "GetBehaviours", Method, Nothing},
    {"b2Body", "Object", Getter, Null},
    {"Curve", "CurveDirection", Method, ZeroFloat},
    {"Curve", "CurveAt", Method, ZeroPoint},
    {"Curve", "CurveDerivate", Method, ZeroVec2},
    {"Scene", "ActiveObjects", Getter, Null},
    {"Dialog", "CurrentOption", Getter, Zero},
    {"Dialog", "CurrentOption", Setter, Nothing},
    {"Dialog", "ScrollPosition", Getter, Zero},
    {"Dialog", "ScrollPosition", Setter, Nothing},
    {"Dialog", "OptionCount", Getter, Zero},
    {"Dialog", "SelectOption", Method, Nothing},
    {"Network", "DownloadMemory", Method, Nothing},
    {"Network", "DownloadFile", Method, Nothing},
};

std::string Named(const char* owner, const char* member, TStubbedMember kind) {
    // Indexed by the enumerator's value, so the order must match TStubbedMember. A global has no
    // owner and reads like ".Delay global".
    static const char* const kKinds[] = {"method", "getter", "setter", "global"};
    return std::string(owner ? owner : "") + "." + member + " " + kKinds[static_cast<int>(kind)];
}

// Every entry the registered API holds for the member: one per overload.
std::vector<void*> DeclaredEntries(const TExpected& wanted) {
    // The tables hold interned symbols, so members are compared by number and not by text.
    const int16_t name = InternSymbol(wanted.member);
    std::vector<void*> entries;
    if (wanted.kind == Global) {
        // Find gives a pointer to the table's slot, and the slot itself may hold null, so both are
        // tested before use.
        if (EngineGlobal** global = EngineGlobalTable().Find(name); global && *global)
            entries.push_back((*global)->address);
        return entries;
    }
    ClassDef** owner = BuiltinClassTable().Find(InternSymbol(wanted.owner));
    // An unknown owner gives an empty list, which the test reports as a failure instead of passing
    // over it.
    if (owner == nullptr || *owner == nullptr) return entries;
    if (wanted.kind == Method) {
        // Goes on after a match, because overloads share a name: "ShaderUniform" yields nine
        // entries.
        for (FunctionDef* method : (*owner)->methods)
            if (method && method->name == name) entries.push_back(method->nativeEntry);
        return entries;
    }
    // Getter and setter sit on the same field, so the kind decides which pointer is taken. A field
    // that lacks the wanted one adds a null entry, which then differs from the stub's.
    for (FieldDef* field : (*owner)->fields)
        if (field && field->name == name)
            entries.push_back(wanted.kind == Getter ? field->nativeGetter : field->nativeSetter);
    return entries;
}

// The kind is part of the key, as "CursorPos" of "Tes" occurs as both getter and setter. A null
// owner is compared as an empty string, since strcmp must not be given null.
const TPlayerOnlyStub* StubOf(const TExpected& wanted) {
    for (const TPlayerOnlyStub& stub : PlayerOnlyScriptStubs())
        if (std::strcmp(stub.owner ? stub.owner : "", wanted.owner ? wanted.owner : "") == 0 &&
            std::strcmp(stub.member, wanted.member) == 0 && stub.kind == wanted.kind)
            return &stub;
    return nullptr;
}

// Nothing checks the cast: the caller must name the signature that the stub really has, which is
// what the result column of the table supplies.
template <class F> F As(void* entry) {
    return reinterpret_cast<F>(entry);
}

// Struct slots start dirty: a body must write the whole result.
void ExpectResult(void* entry, TResult result) {
    // Plain values come back as the return value, while structs are written through a pointer to
    // the caller's slot, the only argument passed.
    switch (result) {
    case Nothing:
        As<void (*)()>(entry)();
        return;
    case MinusOne:
        EXPECT_EQ(As<int32_t (*)()>(entry)(), -1);
        return;
    case Zero:
        EXPECT_EQ(As<int32_t (*)()>(entry)(), 0);
        return;
    case False:
        EXPECT_EQ(As<uint8_t (*)()>(entry)(), 0);
        return;
    case ZeroFloat:
        EXPECT_EQ(As<float (*)()>(entry)(), 0.0f);
        return;
    case Null:
        EXPECT_EQ(As<void* (*)()>(entry)(), nullptr);
        return;
    case ZeroPoint: {
        // Neither value is zero, so a stub that writes only one coordinate, or none, is caught.
        ScriptPoint point{7, -3};
        As<void (*)(ScriptPoint*)>(entry)(&point);
        EXPECT_EQ(point.x, 0);
        EXPECT_EQ(point.y, 0);
        return;
    }
    case ZeroRect: {
        ScriptRect rect{7, 7, 7, 7};
        As<void (*)(ScriptRect*)>(entry)(&rect);
        // The bitwise or is zero only if all four numbers are, negative ones included.
        EXPECT_EQ(rect.x | rect.y | rect.w | rect.h, 0);
        return;
    }
    case ZeroVec2: {
        ScriptVec2 vec;
        vec.e[0] = vec.e[1] = 7.0f;
        As<void (*)(ScriptVec2*)>(entry)(&vec);
        EXPECT_EQ(vec.e[0], 0.0f);
        EXPECT_EQ(vec.e[1], 0.0f);
        return;
    }
    case EmptySprite: {
        ScriptSpriteValue sprite;
        // Only the numbers are made dirty. The path is a pointer that is looked at below and
        // cleaned up, so it must not hold rubbish.
        sprite.x = sprite.y = 7;
        As<void (*)(ScriptSpriteValue*)>(entry)(&sprite);
        // An empty sprite may have no string at all or an empty one; both count.
        EXPECT_TRUE(sprite.path == nullptr || sprite.path->empty());
        EXPECT_EQ(sprite.x, 0);
        EXPECT_EQ(sprite.y, 0);
        EXPECT_EQ(sprite.pause, -1);
        // Comes after the checks, because it gives up what the sprite holds, its path included.
        EngineValueNatives::SpriteCleanUp(&sprite);
        return;
    }
    }
}

TEST(PlayerOnlyScriptStubs, EveryMemberOfTheRegisteredApiGivesItsEmptyResult) {
    ASSERT_TRUE(LoadScriptLibrary());
    EXPECT_EQ(BindPlayerOnlyScriptStubs(), 0);
    // The loop below finds a stub for every expected row; the equal counts add the other
    // direction, so that a new stub without a row here is noticed.
    EXPECT_EQ(PlayerOnlyScriptStubs().size(), std::size(kExpected));
    for (const TExpected& wanted : kExpected) {
        SCOPED_TRACE(Named(wanted.owner, wanted.member, wanted.kind));
        const TPlayerOnlyStub* stub = StubOf(wanted);
        ASSERT_NE(stub, nullptr);
        const std::vector<void*> declared = DeclaredEntries(wanted);
        // With no declared entry the next loop would compare nothing and the row would pass
        // unseen.
        ASSERT_FALSE(declared.empty());
        bool allBound = true;
        for (void* entry : declared) {
            // Does not stop at the first difference, so every overload that missed its stub is
            // reported.
            EXPECT_EQ(entry, stub->entry);
            allBound = allBound && entry == stub->entry;
        }
        // Only a bound entry is called: the player's own would need a game.
        if (allBound) ExpectResult(stub->entry, wanted.result);
    }
}

TEST(PlayerOnlyScriptStubs, BindingTwiceKeepsTheSameEntries) {
    ASSERT_TRUE(LoadScriptLibrary());
    ASSERT_EQ(BindPlayerOnlyScriptStubs(), 0);
    const TExpected shaderUniform{"Graphics", "ShaderUniform", Method, Nothing};
    // Read after the first binding, so the comparison below shows whether the second one changed
    // any overload's entry.
    const std::vector<void*> first = DeclaredEntries(shaderUniform);
    EXPECT_EQ(BindPlayerOnlyScriptStubs(), 0);
    EXPECT_EQ(DeclaredEntries(shaderUniform), first);
    // Makes sure that the comparison covered all the overloads, since two empty lists would be
    // equal too.
    EXPECT_EQ(first.size(), 9u);
}

} // namespace
