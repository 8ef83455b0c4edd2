// The instructions function bodies become: the shapes of conditions,
// loops, switches and the folded and inline operators.

#include "OrlinCheck.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/BodyEmitter.h"
#include "orlin/codegen/CompileUnitClassEmitter.h"
#include "orlin/codegen/ScriptWorld.h"
#include "orlin/ir/MirOptimizationLevel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Operand(const MIR_op_t& op) {
    switch (op.mode) {
    // Addresses of run-time records differ from run to run.
    case MIR_OP_INT: return op.u.i > (int64_t{1} << 40) || op.u.i < -(int64_t{1} << 40) ? "addr" : std::to_string(op.u.i);
    case MIR_OP_REG: return "r";
    case MIR_OP_LABEL: return "L";
    case MIR_OP_REF: return op.u.ref->name;
    case MIR_OP_MEM: return "mem" + std::to_string(op.u.mem.disp);
    default: return "?";
    }
}

// The instructions of the unit's method Use.F, one a line: the name, then
// the operands (L a label, r a register, numbers as they are, addresses as
// "addr"); labels as "LABEL".
std::string EmittedCode(const std::string& source) {
    OrlinCheckedUnit checked = CheckOrlinUnit(source);
    std::string text;
    for (const OrlinCheckMessage& message : checked.messages) text += "message: " + message.text + "\n";
    if (!text.empty()) return text;
    ClassDef* use = checked.Class("Use");
    if (!use) return "no class Use";
    for (FunctionDef* method : use->methods) {
        if (method->name != InternSymbol("F")) continue;
        CompileUnit unit;
        if (!EmitFunctionBody(unit, method, nullptr)) return "refused";
        for (MIR_insn_t insn : FunctionRuntime(method)->mainItem->u.func->insns) {
            text += MIR_insn_name(insn->code);
            for (const MIR_op_t& op : insn->ops) text += " " + Operand(op);
            text += "\n";
        }
        return text;
    }
    return "no method F";
}

std::string Listing(MIR_item_t item) {
    std::string text;
    for (MIR_insn_t insn : item->u.func->insns) {
        text += MIR_insn_name(insn->code);
        for (const MIR_op_t& op : insn->ops) text += " " + Operand(op);
        text += "\n";
    }
    return text;
}

// The code of the class's special functions, emitted as the class hands
// them over: "ctor" the first constructor, "alloc" its allocating entry,
// "dtor" the destructor.
std::string EmittedSpecial(const std::string& source, const char* className, const std::string& which) {
    OrlinCheckedUnit checked = CheckOrlinUnit(source);
    if (!checked.messages.empty()) return "message: " + checked.messages.front().text;
    ClassDef* owner = checked.Class(className);
    if (!owner) return "no class";
    for (ClassDef* other : checked.unit.classes)
        if (other != owner) other->CheckDeclaration(*checked.context);
    CompileUnit unit;
    CompileUnitClassEmitter emitter(unit, nullptr);
    owner->EmitFunctions(emitter);
    if (!emitter.Refused().empty()) return "refused";
    FunctionDef* function = which == "dtor" ? owner->destructor : owner->constructors->functions.front();
    TFunctionRuntime* runtime = FunctionRuntime(function);
    MIR_item_t item = which == "alloc" ? runtime->allocItem : runtime->mainItem;
    return item ? Listing(item) : "no code";
}

struct ShapeCase {
    const char* name;
    const char* source;
    const char* code;
};

// A body that holds an object or a text across a call that may fail links
// its frame record first (the call of ScriptFrameChain and the words after
// it), copies what it holds into the frame and points the record at the
// list of it before each such call, and unlinks the record before it
// returns. The text entries never fail: calls of them store nothing.
const ShapeCase kShapes[] = {
    {"NewIntArrayOfThreeIsThirtySixClearedBytes", "class Use { static void F() { int[] a = new int[](3); } }",
     "ALLOCA r 40\nCALL protop ScriptFrameChain r\nMOV mem16 r\nMOV r mem0\nMOV mem0 r\nMOV mem8 0\n"
     "ADD r r 0\nMOV mem0 r\nMOV r 0\nMOV r 0\nMOV r 0\nMOV mem24 r\nMOV mem32 r\nMOV mem8 addr\n"
     "CALL protopl operator new r 36\nCALL proto_pil memset r 0 36\nMOV mem0 addr\nMOV mem8 1\n"
     "MOV mem16 3\nMOV r r\nMOV r r\nMOV mem24 r\nMOV mem8 addr\nCALL proto_p StructDeref r\nMOV mem8 0\n"
     "CALL proto_p StructDeref r\nMOV r mem16\nMOV r mem0\nMOV mem0 r\nRET\n"},
    {"NewArrayOfAVariableCountTestsItFirst", "class Use { static void F(int n) { int[] a = new int[](n); } }",
     "ALLOCA r 40\nCALL protop ScriptFrameChain r\nMOV mem16 r\nMOV r mem0\nMOV mem0 r\nMOV mem8 0\n"
     "ADD r r 0\nMOV mem0 r\nMOV r 0\nMOV r 0\nEXT32 r r\nBGE L r 0\nMOV mem24 r\nMOV mem8 addr\n"
     "CALL proto_ rangecheck_fail\nLABEL\nMUL r r 4\nADD r r 24\nMOV r 0\nMOV mem24 r\nMOV mem32 r\n"
     "MOV mem8 addr\nCALL protopl operator new r r\nCALL proto_pil memset r 0 r\nMOV mem0 addr\n"
     "MOV mem8 1\nMOV mem16 r\nMOV r r\nMOV r r\nMOV mem24 r\nMOV mem8 addr\nCALL proto_p StructDeref r\n"
     "MOV mem8 0\nCALL proto_p StructDeref r\nMOV r mem16\nMOV r mem0\nMOV mem0 r\nRET\n"},
    {"ElementReadAfterTheNullAndRangeTests", "class Use { static int F(int[] a) { return a[2]; } }",
     "BNE L r 0\nCALL proto_ NullCheckFail\nLABEL\nMOV r 2\nEXT32 r r\nMOV r mem16\nUBLT L r r\nCALL proto_ rangecheck_fail\n"
     "LABEL\nMUL r r 4\nADD r r 24\nADD r r r\nMOV r mem0\nRET r\n"},
    {"LenIsTheCountAtSixteen", "class Use { static int F(int[] a) { return a.Len; } }",
     "BNE L r 0\nCALL proto_ NullCheckFail\nLABEL\nMOV r mem16\nRET r\n"},
    {"BoxOfAnIntIsTwentyEightBytes", "class Use { static object F() { return 5 as object; } }",
     "ALLOCA r 32\nCALL protop ScriptFrameChain r\nMOV mem16 r\nMOV r mem0\nMOV mem0 r\nMOV mem8 0\n"
     "ADD r r 0\nMOV mem0 r\nMOV r 0\nMOV r 0\nMOV mem24 r\nMOV mem8 addr\n"
     "CALL protopl operator new r 28\nMOV mem0 addr\nMOV mem8 1\nMOV mem16 addr\nMOV mem24 5\n"
     "MOV r mem16\nMOV r mem0\nMOV mem0 r\nRET r\n"},
    {"StaticallyKnownTestEvaluatesNothing",
     "class Box { }\nclass Use { static int Calls; static Box Make() { Calls++; return null; }\n"
     "  static bool F() { return Make() is Box; } }", "RET 1\n"},
    {"EmptyWhileOfABool", "class Use { static void F(bool b) { while (b) { } } }",
     "LABEL\nBF L r\nLABEL\nJMP L\nLABEL\nRET\n"},
    {"IntLessAsCondition", "class Use { static int F(int a, int b) { if (a < b) { return 1; } return 2; } }",
     "BLTS L r r\nJMP L\nLABEL\nRET 1\nLABEL\nRET 2\n"},
    {"AndAsConditionMakesNoRegister",
     "class Use { static int F(bool a, bool b) { if (a && b) { return 1; } return 2; } }",
     "BF L r\nBF L r\nRET 1\nLABEL\nRET 2\n"},
    {"OrAsCondition", "class Use { static int F(int a) { if (a == 1 || a == 2) { return 1; } return 2; } }",
     "BEQS L r 1\nBEQS L r 2\nJMP L\nLABEL\nLABEL\nRET 1\nLABEL\nRET 2\n"},
    {"DoWhileBranchesBack", "class Use { static void F(bool b) { do { } while (b); } }",
     "LABEL\nLABEL\nBT L r\nLABEL\nRET\n"},
    {"ForWithoutConditionContinuesBeforeTheStep",
     "class Use { static void F() { for (int i = 0; ; i++) { if (i == 3) { break; } continue; } } }",
     "MOV r 0\nLABEL\nBEQS L r 3\nJMP L\nLABEL\nJMP L\nLABEL\nJMP L\nLABEL\nADDS r r 1\nJMP L\nLABEL\nRET\n"},
    {"LiteralConditionEmitsOnlyItsBlock",
     "class Use { static int F() { if (false) { return 1; } else { return 2; } } }", "RET 2\n"},
    {"NotTrueFolds", "class Use { static bool F() { return !true; } }", "RET 0\n"},
    {"ComplementFolds", "class Use { static int F() { return ~5; } }", "RET -6\n"},
    {"IncrementIsOneAdd", "class Use { static int F(int i) { i++; return i; } }", "ADDS r r 1\nRET r\n"},
    {"SwitchTestsLabels",
     "class Use { static int F(int n) { switch (n) { case 1, 2: return 1; case 3: return 3; } return 0; } }",
     "BEQS L r 1\nBNES L r 2\nLABEL\nRET 1\nJMP L\nLABEL\nBNES L r 3\nLABEL\nRET 3\nJMP L\nLABEL\nLABEL\nRET 0\n"},
    {"DivisionTestsItsDivisor",
     "class Use { static int F(int a, int b) { return a / b; } }",
     "BNES L r 0\nCALL proto_ DivisionByZeroFail\nLABEL\nBEQS L r -1\nDIVS r r r\nJMP L\nLABEL\nNEGS r r\nLABEL\nRET r\n"},
    {"ConstantDivisorIsNotTested", "class Use { static int F(int a) { return a / 4; } }",
     "DIVS r r 4\nJMP L\nLABEL\nNEGS r r\nLABEL\nRET r\n"},
    // The new array's one reference passes to the variable without a count
    // instruction; the variable's old value and, at the return, the variable
    // are released.
    {"ArrayLiteralOfThreeInts", "class Use { static void F() { int[] a = [1, 2, 3]; } }",
     "ALLOCA r 40\nCALL protop ScriptFrameChain r\nMOV mem16 r\nMOV r mem0\nMOV mem0 r\nMOV mem8 0\n"
     "ADD r r 0\nMOV mem0 r\nMOV r 0\nMOV r 0\nMOV r 0\nMOV mem24 r\nMOV mem32 r\nMOV mem8 addr\n"
     "CALL protopl operator new r 36\nMOV mem0 addr\nMOV mem8 1\nMOV mem16 3\nMOV mem24 1\nMOV mem28 2\n"
     "MOV mem32 3\nMOV r r\nMOV r r\nMOV mem24 r\nMOV mem8 addr\nCALL proto_p StructDeref r\nMOV mem8 0\n"
     "CALL proto_p StructDeref r\nMOV r mem16\nMOV r mem0\nMOV mem0 r\nRET\n"},
    {"EmptyArrayLiteral", "class Use { static void F() { int[] a = []; } }",
     "ALLOCA r 40\nCALL protop ScriptFrameChain r\nMOV mem16 r\nMOV r mem0\nMOV mem0 r\nMOV mem8 0\n"
     "ADD r r 0\nMOV mem0 r\nMOV r 0\nMOV r 0\nMOV r 0\nMOV mem24 r\nMOV mem32 r\nMOV mem8 addr\n"
     "CALL protopl operator new r 24\nMOV mem0 addr\nMOV mem8 1\nMOV mem16 0\nMOV r r\nMOV r r\n"
     "MOV mem24 r\nMOV mem8 addr\nCALL proto_p StructDeref r\nMOV mem8 0\nCALL proto_p StructDeref r\n"
     "MOV r mem16\nMOV r mem0\nMOV mem0 r\nRET\n"},
    {"EmptyStringIsOneInit", "class Use { static void F() { string s = \"\"; } }",
     "MOV r 0\nMOV r 0\nMOV r 0\nCALL protop string::Init r\nMOV r r\nMOV r r\n"
     "CALL proto_p string::CleanUp r\nCALL proto_p string::CleanUp r\nRET\n"},
    // The interpolated int's digits go straight into the sum, with no
    // text of their own.
    {"TextPlusIntPlusText", "class Use { static void F(int i) { string s = \"a\" + \"${i}\" + \"b\"; } }",
     "MOV r 0\nMOV r 0\nMOV r 0\nCALL protopp string::InitChar r addr\nCALL proto_pi string::AddAssign(int) r r\n"
     "CALL proto_pp string::AddAssignChar r addr\nMOV r r\nMOV r r\nCALL proto_p string::CleanUp r\n"
     "CALL proto_p string::CleanUp r\nRET\n"},
    {"StaticThroughTheClassBlock", "class Score { static int a; static int b; }\n"
                                   "class Use { static void F() { Score.b = 7; } }",
     "MOV r Score::__s\nMOV mem4 7\nRET\n"},
};

} // namespace

TEST(EmittedCode, BodiesHaveTheirShapes) {
    for (const ShapeCase& shape : kShapes) EXPECT_EQ(EmittedCode(shape.source), shape.code) << shape.name;
}

struct SpecialCase {
    const char* name;
    const char* source;
    const char* className;
    const char* which;
    const char* code;
};

// Constructors write the table, the count 1 and each interface table
// before the member initialisers; one that delegates writes none of them;
// the allocating entry passes the new object first, holding it in its frame
// record over the constructor's call; the destructor releases
// weak members weakly and strong ones strongly after its body.
const SpecialCase kSpecials[] = {
    {"ParameterlessConstructorName", "class Actor { }", "Actor", "alloc",
     "ALLOCA r 32\nCALL protop ScriptFrameChain r\nMOV mem16 r\nMOV r mem0\nMOV mem0 r\nMOV mem8 0\nADD r r 0\nMOV mem0 r\n"
     "CALL protopl ScriptAllocateObject r 16\nMOV mem24 r\nMOV mem8 addr\nCALL protopp Actor::.ctor() r r\n"
     "MOV r mem16\nMOV r mem0\nMOV mem0 r\nRET r\n"},
    {"HeaderWordsBeforeInitialisers", "interface IA { int A(); }\ninterface IB { int B(); }\n"
                                      "class Two : IA, IB { int v = 3; int A() { return 1; } int B() { return 2; } }",
     "Two", "ctor", "MOV mem0 addr\nMOV mem8 1\nMOV mem16 addr\nMOV mem24 addr\nMOV mem32 3\nRET r\n"},
    {"DelegatingConstructorWritesNoHeader", "class Del { int v; Del() : this(2) { } Del(int x) { v = x; } }", "Del",
     "ctor", "CALL protoppi Del::.ctor(int) r r 2\nRET r\n"},
    {"AllocatingEntryPassesTheObjectFirst", "class Pair { int a; int b; Pair(int x, int y) { a = x; b = y; } }", "Pair",
     "alloc", "ALLOCA r 32\nCALL protop ScriptFrameChain r\nMOV mem16 r\nMOV r mem0\nMOV mem0 r\nMOV mem8 0\nADD r r 0\nMOV mem0 r\n"
     "CALL protopl ScriptAllocateObject r 24\nMOV mem24 r\nMOV mem8 addr\nCALL protoppii Pair::.ctor(int,int) r r r r\n"
     "MOV r mem16\nMOV r mem0\nMOV mem0 r\nRET r\n"},
    {"DestructorReleasesWeakAndStrongMembers", "class Node { Node next; weak Node back; ~Node { } }", "Node", "dtor",
     "MOV r mem16\nCALL proto_p StructDeref r\nMOV r mem24\nCALL proto_p StructWeakDeref r\nRET 0\n"},
};

TEST(EmittedCode, SpecialFunctionsHaveTheirShapes) {
    for (const SpecialCase& special : kSpecials)
        EXPECT_EQ(EmittedSpecial(special.source, special.className, special.which), special.code) << special.name;
}

struct BorrowCase {
    const char* name;
    const char* body;
    int level;
    bool borrows;
};

// A local naming an element of an array parameter takes and gives back no
// reference only where nothing in the function can let go of an object; of
// an array local the function keeps to itself, where nothing writes the
// array after the local is declared; only with the passes on. A borrowing
// local makes fewer count updates than the same body without the passes.
const BorrowCase kBorrows[] = {
    {"QuietLoopsOverAParameter",
     "static int F(Box[] a, float dt) { int n = a.Len; int t = 0;\n"
     "  for (int i = 0; i < n; i++) { Box b = a[i]; for (int j = i + 1; j < n; j++) { Box c = a[j];\n"
     "    b.f += dt * Math.Sqrt(c.f); t += b.v * c.v; c.v -= 1; } }\n"
     "  return t; }",
     2, true},
    {"PassesOff", "static int F(Box[] a) { Box b = a[0]; return b.v; }", 0, false},
    {"ACall", "static int F(Box[] a) { Box b = a[0]; return b.Get(); }", 2, false},
    {"AReferenceStore", "static int F(Box[] a) { Box b = a[0]; a[1] = null; return b.v; }", 2, false},
    {"AReferenceField", "static int F(Box[] a) { Box b = a[0]; b.next = null; return b.v; }", 2, false},
    {"ATextLocal", "static int F(Box[] a) { Box b = a[0]; string s = \"x\"; return b.v; }", 2, false},
    {"TheElementReturned", "static Box F(Box[] a) { Box b = a[0]; return b; }", 2, false},
    {"AnArrayOfTheFunctionsOwn",
     "static int F() { Box[] a = new Box[](2); a[0] = new Box(); int t = 0;\n"
     "  for (int i = 0; i < 2; i++) { Box b = a[i]; t += b.Get(); } return t; }",
     2, true},
    {"AnArrayLocalWrittenAfterTheLocal",
     "static int F() { Box[] a = new Box[](1); Box b = a[0]; a[0] = null; return b.v; }", 2, false},
    {"AnArrayLocalGivenToACall",
     "static void G(Box[] x) { } static int F() { Box[] a = new Box[](1); Box b = a[0]; G(a); return b.v; }",
     2, false},
    {"AnArrayLocalReplaced",
     "static int F() { Box[] a = new Box[](1); Box b = a[0]; a = new Box[](1); return b.v; }", 2, false},
    {"AnArrayLocalOfAParameter", "static int F(Box[] p) { Box[] a = p; Box b = a[0]; return b.Get(); }", 2,
     false},
    {"AnArrayLocalInALoop",
     "static int F() { int t = 0;\n"
     "  for (int i = 0; i < 2; i++) { Box[] a = new Box[](1); Box b = a[0]; t += b.Get(); } return t; }",
     2, false},
    {"AnArrayLocalBesideAClosure",
     "static int F() { Box[] a = new Box[](1); Box b = a[0];\n"
     "  Func<int, int> f = x => x; return b.Get() + f(1); }",
     2, false},
    {"AnArrayLocalsElementLocalAssigned",
     "static int F() { Box[] a = new Box[](1); Box b = a[0]; b = new Box(); return b.Get(); }", 2, false},
    {"AnArrayByReference", "static int F(ref Box[] a) { Box b = a[0]; return b.v; }", 2, false},
    {"AWeakLocal", "static int F(Box[] a) { weak Box b = a[0]; return 1; }", 2, false},
};

namespace {

size_t CountUpdates(const std::string& code) {
    size_t updates = 0;
    for (const char* name : {"AddRef", "AddWeakRef", "Deref"})
        for (size_t at = code.find(name); at != std::string::npos; at = code.find(name, at + 1))
            ++updates;
    return updates;
}

} // namespace

TEST(EmittedCode, ElementLocalsBorrowOnlyWhereNothingLetsGo) {
    const int level = MirOptimizationLevel();
    for (const BorrowCase& entry : kBorrows) {
        MirSetOptimizationLevel(entry.level);
        const std::string source =
            std::string("class Box { int v; float f; Box next; int Get() { return v; } }\nclass Use { ") +
            entry.body + " }";
        const std::string code = EmittedCode(source);
        EXPECT_EQ(code.find("message:"), std::string::npos) << entry.name << "\n" << code;
        MirSetOptimizationLevel(0);
        const std::string held = EmittedCode(source);
        EXPECT_EQ(CountUpdates(code) < CountUpdates(held), entry.borrows) << entry.name << "\n" << code;
    }
    MirSetOptimizationLevel(level);
}
