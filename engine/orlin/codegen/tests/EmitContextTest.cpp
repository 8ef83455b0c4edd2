// The emission framework: prototypes, imports, calls with write-back,
// literals, function headers, registers and frame slots.

#include "CodegenTestSupport.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/codegen/EmitContext.h"
#include "orlin/codegen/FunctionHeader.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptGuard.h"

#include <iterator>
#include <set>
#include <string>

using codegentest::WorldTest;

namespace {

// Called from the generated code with the addresses of two frame slots. It writes eight bytes
// through the first and one byte through the second, which fits the slot sizes 8 and 1 that the
// by-reference test reserves.
void SetThrough(double* d, int8_t* b) {
    *d = 2.5;
    *b = 1;
}
// The two functions differ only in their result, so the number a compiled call returns tells which
// address it reached.
int64_t FirstImport() { return 1; }
int64_t SecondImport() { return 2; }

} // namespace

// Tests that only look at emitted instructions use Open and Close. Those that run their code build
// it inside Define with a unit, then link the unit and call the function.
class EmitTest : public WorldTest {
protected:
    // One context serves the whole test. Open and the Define callbacks replace it, and it stays
    // readable after a callback has returned, which the write-back checks use.
    EmitContext context;
    // Counts the functions opened by this fixture, so that two in one test get different names.
    int32_t serial = 0;

    // An open function of one I64 result and no argument.
    MIR_item_t Open() {
        const MIR_type_t result = MIR_T_I64;
        // The fixture's address keeps names of different live fixtures apart, and the serial those
        // within one test.
        const std::string name = "emit_test_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" + std::to_string(serial++);
        // A fresh context drops the registers, frame slots and write-backs of the function before;
        // they would mean nothing in the new one.
        context = EmitContext();
        context.ctx = ScriptMirContext();
        context.function = MIR_new_func_arr(ScriptMirContext(), name.c_str(), 1, &result, 0, nullptr);
        return context.function;
    }
    // The return must carry as many operands as the function has results, which is one after Open.
    // The function is finished here, so a test can open the next one.
    void Close(std::vector<MIR_op_t> ret) {
        context.Append(MIR_new_ret_insn(context.ctx, ret.size(), ret.data()));
        MIR_finish_func(context.ctx);
    }
    // A reference to the function's live list, so each call sees what was emitted since the last
    // one.
    std::vector<MIR_insn_t>& Insns() { return context.function->u.func->insns; }
};

TEST_F(EmitTest, APrototypeIsMadeOncePerNameAcrossModules) {
    Open();
    // The name is built from the types: "proto", the result, then the arguments. I32 gives "i" and
    // P gives "p", hence "protoipp". An underscore stands for no result, and a true last argument
    // adds "_s".
    const MIR_op_t first = context.Prototype2(MIR_T_I32, MIR_T_P, MIR_T_P, false);
    EXPECT_EQ(first.u.ref->name, "protoipp");
    EXPECT_EQ(context.Prototype1(MIR_T_UNDEF, MIR_T_P, false).u.ref->name, "proto_p");
    EXPECT_EQ(context.Prototype1(MIR_T_UNDEF, MIR_T_P, true).u.ref->name, "proto_p_s");
    const MIR_op_t none = context.VoidPrototype();
    EXPECT_EQ(none.u.ref->name, "proto_");
    Close({I(0)});
    // A unit compiled and linked between the two functions puts another module after the one that
    // holds the prototypes.
    CompileUnit unit;
    Returning(unit, "next_module", 0);
    unit.FinishAndLink();
    Open();
    // The items themselves are compared, not their names: a second prototype with an equal name
    // would fail here.
    EXPECT_EQ(context.Prototype2(MIR_T_I32, MIR_T_P, MIR_T_P, false).u.ref, first.u.ref);
    EXPECT_EQ(context.VoidPrototype().u.ref, none.u.ref);
    EXPECT_EQ(none.u.ref->u.proto->res_types.size(), 0u);
    Close({I(0)});
}

// A bool result (U8) and no result over the same arguments are two
// prototypes: a call through the wrong one has the wrong operand count.
TEST_F(EmitTest, EveryResultTypeHasAPrototypeOfItsOwn) {
    Open();
    // U8 is spelled "B", so the bool form "protoBpp" cannot collide with "proto_pp", which has no
    // result.
    const MIR_op_t flag = context.Prototype2(MIR_T_U8, MIR_T_P, MIR_T_P, false);
    const MIR_op_t none = context.Prototype2(MIR_T_UNDEF, MIR_T_P, MIR_T_P, false);
    EXPECT_NE(flag.u.ref, none.u.ref);
    EXPECT_EQ(flag.u.ref->name, "protoBpp");
    EXPECT_EQ(none.u.ref->name, "proto_pp");
    ASSERT_EQ(flag.u.ref->u.proto->res_types.size(), 1u);
    EXPECT_EQ(flag.u.ref->u.proto->res_types[0], MIR_T_U8);
    EXPECT_EQ(none.u.ref->u.proto->res_types.size(), 0u);
    const MIR_type_t kinds[] = {MIR_T_I8, MIR_T_U8, MIR_T_I16, MIR_T_U16, MIR_T_I32, MIR_T_U32,
                                MIR_T_I64, MIR_T_U64, MIR_T_F, MIR_T_D, MIR_T_LD, MIR_T_P};
    // The set merges equal names. If two of the twelve result types shared a letter, it would hold
    // fewer than twelve names.
    std::set<std::string> names;
    for (MIR_type_t kind : kinds) names.insert(context.Prototype1(kind, MIR_T_P, false).u.ref->name);
    EXPECT_EQ(names.size(), std::size(kinds));
    Close({I(0)});
}

// Two overloads share their qualified name: a call emitted with the second
// address reaches it, and the first keeps the name.
TEST_F(EmitTest, AnImportEnteredTwiceWithAnotherAddressKeepsBoth) {
    CompileUnit unit;
    FunctionDef* f = Define(unit, "calls_import", [&](MIR_context_t ctx, MIR_item_t item) {
        context = EmitContext();
        context.ctx = ctx;
        context.function = item;
        const MIR_reg_t v = MIR_new_func_reg(ctx, item->u.func, MIR_T_I64, "v");
        // The operand is not used. The call is there to enter the name with the first address, so
        // that the next line meets a name already taken.
        context.ImportOperand("test_entered_twice", reinterpret_cast<void*>(&FirstImport));
        // A MIR call lists the prototype, the callee, the results and then the arguments. Slot 0
        // stays empty here because the prototype is handed to EmitCallN on its own.
        MIR_op_t ops[3] = {{}, context.ImportOperand("test_entered_twice", reinterpret_cast<void*>(&SecondImport)), R(v)};
        context.EmitCallN(3, ops, context.Prototype(MIR_T_I64, 0, nullptr, false));
        Ret(item, {R(v)});
    });
    // The bare name still resolves to the first address, while the compiled call below returns 2
    // and so went through the second.
    EXPECT_EQ(ResolveImport("test_entered_twice"), reinterpret_cast<void*>(&FirstImport));
    unit.FinishAndLink();
    EXPECT_EQ(CallCompiledFunction(f), 2);
}

TEST_F(EmitTest, ACallReloadsEachVariablePassedByReferenceAndDropsItsEntry) {
    CompileUnit unit;
    MIR_insn_t call = nullptr;
    FunctionDef* f = Define(unit, "by_reference", [&](MIR_context_t ctx, MIR_item_t item) {
        context = EmitContext();
        context.ctx = ctx;
        context.function = item;
        const MIR_reg_t d = context.NewRegister(MIR_T_D, "d", false);
        // The bool lives in a 64-bit register although its frame slot is one byte, so its reload
        // has to widen the value.
        const MIR_reg_t b = context.NewRegister(MIR_T_I64, "b", false);
        const MIR_reg_t other = context.NewRegister(MIR_T_I64, "o", false);
        // The slots are reserved before the addresses are computed, since the frame that
        // framePointer refers to is set up with the first slot.
        const int32_t dSlot = context.AllocFrameSlot(8, true, MIR_op_t{});
        const int32_t bSlot = context.AllocFrameSlot(1, true, MIR_op_t{});
        const MIR_reg_t dAddress = context.NewRegister(MIR_T_I64, "a", false);
        const MIR_reg_t bAddress = context.NewRegister(MIR_T_I64, "a", false);
        context.Append(MIR_new_insn(ctx, MIR_ADD, R(dAddress), R(context.framePointer), I(dSlot)));
        context.Append(MIR_new_insn(ctx, MIR_ADD, R(bAddress), R(context.framePointer), I(bSlot)));
        // An entry holds the address register, the slot, the variable's register and its kind. The
        // first entry names register other + 100, which is no argument of the call, so it must
        // survive. The other two match arguments and must be used up.
        context.writeBacks = {{other + 100, 0, other, kTypeInt}, {dAddress, dSlot, d, kTypeDouble}, {bAddress, bSlot, b, kTypeBool}};
        MIR_op_t ops[4] = {{}, context.ImportOperand("test_set_through", reinterpret_cast<void*>(&SetThrough)),
                           R(dAddress), R(bAddress)};
        context.EmitCallN(4, ops, context.Prototype2(MIR_T_UNDEF, MIR_T_P, MIR_T_P, false));
        // Right after EmitCallN the list ends with the call and its two reloads, so the call is
        // third from the end. It is kept now because the code below appends more.
        call = item->u.func->insns[item->u.func->insns.size() - 3];
        const MIR_reg_t v = context.NewRegister(MIR_T_I64, "v", false);
        // MIR_D2I cuts the fraction off, so 2.5 becomes 2. Adding the bool 1 gives 3, a result
        // that needs both reloads to have worked.
        context.Append(MIR_new_insn(ctx, MIR_D2I, R(v), R(d)));
        context.Append(MIR_new_insn(ctx, MIR_ADD, R(v), R(v), R(b)));
        Ret(item, {R(v)});
    });
    const std::vector<MIR_insn_t>& insns = FunctionRuntime(f)->mainItem->u.func->insns;
    ASSERT_EQ(call->code, MIR_CALL);
    // The body ends with call, reload of d, reload of b, conversion, addition and return. Counted
    // from the end the reloads are therefore fifth and fourth.
    const MIR_insn_t reloadD = insns[insns.size() - 5];
    const MIR_insn_t reloadB = insns[insns.size() - 4];
    EXPECT_EQ(reloadD->code, MIR_DMOV);
    EXPECT_EQ(reloadD->ops[1].u.mem.type, MIR_T_D);
    EXPECT_EQ(reloadB->code, MIR_MOV);
    // The memory type follows the variable's kind: one byte for a bool, even though the register
    // is 64 bits wide.
    EXPECT_EQ(reloadB->ops[1].u.mem.type, MIR_T_I8);
    ASSERT_EQ(context.writeBacks.size(), 1u) << "the entry no argument named stays";
    EXPECT_EQ(context.writeBacks[0].kind, kTypeInt);
    // Linking comes after the instruction checks, because MIR simplifies functions when it links
    // them.
    unit.FinishAndLink();
    EXPECT_EQ(CallCompiledFunction(f), 3) << "2.5 as 2, plus true";
}

TEST_F(EmitTest, AnIntegerLiteralTakesTheFormTheExpectedTypeAsks) {
    Open();
    IntNode literal;
    literal.value = 3;
    const MIR_reg_t target = context.NewRegister(MIR_T_I64, "t", false);
    // With a float expected, the integer 3 becomes the constant 3.0f. The target register is
    // passed but not written.
    EmitIntLiteral(context, literal, &FloatType, static_cast<int32_t>(target));
    EXPECT_EQ(context.result.mode, MIR_OP_FLOAT);
    EXPECT_EQ(context.result.u.f, 3.0f);
    EXPECT_TRUE(Insns().empty()) << "no move for a float constant";
    // A target of -1 means that no register is asked for, so the literal stays a plain integer
    // operand.
    EmitIntLiteral(context, literal, &IntType, -1);
    EXPECT_EQ(context.result.mode, MIR_OP_INT);
    EXPECT_TRUE(Insns().empty());
    EmitIntLiteral(context, literal, &IntType, static_cast<int32_t>(target));
    EXPECT_EQ(context.result.mode, MIR_OP_REG);
    EXPECT_EQ(context.result.u.reg, target);
    // The earlier forms emitted nothing, so the single instruction here is the move into the
    // target.
    ASSERT_EQ(Insns().size(), 1u);
    EXPECT_EQ(Insns()[0]->code, MIR_MOV);
    Close({R(target)});
}

TEST_F(EmitTest, TheFirstSlotPutsTheFrameInFrontAndLaterSlotsReuseFreedUnits) {
    Open();
    context.function->u.func->line = 5;
    // One ordinary instruction goes in first, so that a frame set up in front of it can be told
    // from one appended behind it.
    context.Append(MIR_new_insn(context.ctx, MIR_MOV, R(context.NewRegister(MIR_T_I64, "x", false)), I(1)));
    EXPECT_EQ(context.AllocFrameSlot(16, true, MIR_op_t{}), 0);
    ASSERT_EQ(Insns().size(), 2u);
    EXPECT_EQ(Insns()[0]->code, MIR_ALLOCA);
    EXPECT_EQ(Insns()[0]->line, 0);
    EXPECT_EQ(context.function->u.func->line, 5) << "the line is restored";
    // The first slot covers offsets 0 to 15, so this one starts at 16 and the frame grows to 24
    // bytes.
    EXPECT_EQ(context.AllocFrameSlot(8, true, MIR_op_t{}), 16);
    EXPECT_EQ(Insns()[0]->ops[1].u.i, 24) << "a later slot patches the size";
    EXPECT_EQ(Insns().size(), 2u);
    // Frees the whole 16-byte slot at offset 0, not just one unit. Offset 16 stays taken.
    context.FreeFrameSlot(0);
    // The copy has its own slot state, so two ways to go on can be tried from the same free run.
    // The function behind it is still shared.
    EmitContext wide = context;
    EXPECT_EQ(context.AllocFrameSlot(8, true, MIR_op_t{}), 8) << "the top of the free run";
    EXPECT_EQ(wide.AllocFrameSlot(20, true, MIR_op_t{}), 24) << "no free run is long enough";
    // The free run has 16 bytes and the request is 20, so the slot is added at the old end: 24 +
    // 20 = 44.
    EXPECT_EQ(wide.frameSize, 44);
    // Offsets 0 to 7 are still free. The one-byte slot takes the top four-byte unit, 4 to 7, and
    // leaves 0 to 3 for the next line.
    EXPECT_EQ(context.AllocFrameSlot(1, true, MIR_op_t{}), 4) << "a bool takes a whole unit";
    EXPECT_EQ(context.AllocFrameSlot(4, true, MIR_op_t{}), 0);
    // Now the free run is used up, so this slot extends the frame at 24 and the next one starts a
    // unit later at 28. The copy's growth to 44 has no effect here.
    EXPECT_EQ(context.AllocFrameSlot(1, true, MIR_op_t{}), 24);
    EXPECT_EQ(context.AllocFrameSlot(1, true, MIR_op_t{}), 28);
    Close({I(0)});
}

TEST_F(EmitTest, FloatRegistersAreNeverReusedAnd64BitOnesArePooled) {
    Open();
    const MIR_reg_t f1 = context.NewRegister(MIR_T_F, "f", false);
    const MIR_reg_t f2 = context.NewRegister(MIR_T_F, "f", false);
    EXPECT_NE(f1, f2);
    // Register numbers start at 1 and the table at 0, hence the minus one. A float keeps the given
    // prefix, while the 64-bit register below is named "r2" whatever name was passed.
    EXPECT_EQ(context.function->u.func->regs[f1 - 1].name, "f0");
    const MIR_reg_t r1 = context.NewRegister(MIR_T_I64, "ignored", false);
    EXPECT_EQ(context.function->u.func->regs[r1 - 1].name, "r2");
    // Both registers are given back, but only the 64-bit one may be handed out again.
    context.FreeRegister(r1);
    context.FreeRegister(f1);
    EXPECT_EQ(context.ScratchRegister().u.reg, r1);
    EXPECT_NE(context.NewRegister(MIR_T_F, "f", false), f1);
    // Four registers were made: two floats, one 64-bit and one more float. The reuse by
    // ScratchRegister must not raise the counter.
    EXPECT_EQ(context.registerCounter, static_cast<int32_t>(context.function->u.func->regs.size()));
    Close({I(0)});
}

// Checks what BeginMirFunction makes of a declaration and a signature. No script source is parsed:
// the tests build the definitions by hand and read the opened function.
class HeaderTest : public WorldTest {
protected:
    // The owner of the definitions made by Def. Each test that uses it sets its name first, which
    // becomes the "Hero::" in the function names.
    ClassDef hero;
    // Keeps the definitions alive until the test ends, since units and contexts refer to them by
    // plain pointer.
    std::vector<std::unique_ptr<FunctionDef>> defs;
    // A struct by value. The tests set a second member of 1 for a struct by reference, which is
    // returned in another way.
    bpType structType{kTypeStruct};

    // A kind of -1 makes an ordinary method and 0 a constructor, as the names expected below show.
    FunctionDef* Def(const char* name, int32_t kind, bool isStatic, uint8_t typeKind) {
        defs.push_back(std::make_unique<FunctionDef>(SourceSpan()));
        FunctionDef* f = defs.back().get();
        f->name = InternSymbol(name);
        f->owner = &hero;
        f->functionKind = kind;
        f->isStatic = isStatic;
        f->type.kind = typeKind;
        return f;
    }
    // The header's arguments as "type name" texts, the function closed.
    std::vector<std::string> Args(EmitContext& context) {
        std::vector<std::string> texts;
        for (const MIR_var_t& var : context.function->u.func->vars)
            texts.push_back(std::string(MirTypeNameForTest(var.type)) + " " + var.name);
        const size_t results = context.function->u.func->res_types.size();
        // One operand is enough: the functions tested here have one result or none, and with none
        // the return reads no operand.
        const MIR_op_t zero = I(0);
        MIR_append_insn(context.ctx, context.function, MIR_new_ret_insn(context.ctx, results, &zero));
        MIR_finish_func(context.ctx);
        return texts;
    }
    static const char* MirTypeNameForTest(MIR_type_t type) {
        // A type outside these three turns into "?", so an unexpected one shows up as a difference
        // in the compared texts.
        return type == MIR_T_P ? "P" : type == MIR_T_I32 ? "I32" : type == MIR_T_D ? "D" : "?";
    }
};

TEST_F(HeaderTest, TheArgumentsFollowTheCallingConvention) {
    hero.name = InternSymbol("Hero");
    bpType heroType{kTypeClass};
    bpType structByRef{kTypeStruct, 1};
    struct Case {
        const char* name;
        int32_t kind;
        bool isStatic;
        uint8_t typeKind;
        // The last type is the result. For a member function the first is the receiver, and the
        // parameters stand between them.
        std::vector<bpType> signature;
        // Asks for the form of the constructor that makes the object itself: it takes no receiver
        // and returns a pointer.
        bool allocating;
        std::vector<std::string> args;
        const char* functionName;
        size_t results;
        const char* proto;
    };
    // A struct by value comes back through a hidden pointer, so MakeBox gets "stackret" in front
    // and no MIR result. BoxRef returns a reference as an ordinary pointer. Unnamed arguments are
    // numbered by their place in the signature, so Walk starts at arg1 behind its receiver, while
    // MakeBox starts at arg0.
    const Case cases[] = {
        {"MakeBox", -1, true, kTypeFuncPtr, {IntType, structType}, false, {"P stackret", "I32 arg0"},
         "Hero::MakeBox()", 0, "proto_pi"},
        {"BoxRef", -1, true, kTypeFuncPtr, {structByRef}, false, {}, "Hero::BoxRef()", 1, "protop"},
        {"Walk", -1, false, kTypeMemFuncPtr, {heroType, IntType, DoubleType, VoidType}, false,
         {"P thisArg", "I32 arg1", "D arg2"}, "Hero::Walk()", 0, "proto_pid"},
        {"Hero", 0, false, kTypeMemFuncPtr, {heroType, IntType, heroType}, true, {"I32 arg1"}, "Hero::.ctor()ccp", 1,
         "protopi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionDef* f = Def(c.name, c.kind, c.isStatic, c.typeKind);
        CompileUnit unit;
        EmitContext context;
        BeginMirFunction(unit, f, c.signature, context, c.allocating);
        EXPECT_EQ(context.function->name, c.functionName);
        EXPECT_EQ(context.function->u.func->res_types.size(), c.results);
        EXPECT_EQ(context.registerCounter, static_cast<int32_t>(c.args.size()));
        const TFunctionRuntime* runtime = FunctionRuntime(f);
        // The allocating form stores its prototype in a field of its own, apart from that of the
        // ordinary entry.
        EXPECT_EQ((c.allocating ? runtime->allocProto : runtime->mainProto)->name, c.proto);
        EXPECT_EQ(context.hiddenResultReg, c.args.size() && c.args[0] == "P stackret" ? 1 : -1);
        // The hidden result pointer takes register 1 but is not a parameter, so the parameters
        // then start at 2. The receiver does count as one: for Walk the first is register 1.
        if (!context.paramRegs.empty()) EXPECT_EQ(context.paramRegs.front(), context.hiddenResultReg == 1 ? 2u : 1u);
        EXPECT_EQ(unit.functions, std::vector<FunctionDef*>{f});
        EXPECT_EQ(Args(context), c.args);
    }
}

TEST_F(HeaderTest, NamedParametersKeepTheirNamesAndEnterTheVariableList) {
    hero.name = InternSymbol("Hero");
    FunctionDef* f = Def("Jump", -1, true, kTypeFuncPtr);
    // The parameters go in the same order as the types in the signature passed below, which is
    // matched by position.
    for (const char* name : {"height", "speed"}) {
        auto* param = new bpParam;
        param->name = InternSymbol(name);
        param->type = IntType;
        f->params.push_back(param);
    }
    CompileUnit unit;
    EmitContext context;
    BeginMirFunction(unit, f, {IntType, IntType, VoidType}, context, false);
    // Declared parameters put their types into the name, where the cases without any end in "()".
    EXPECT_EQ(context.function->name, "Hero::Jump(int,int)");
    const std::vector<TVariableEntry>& variables = *context.variables;
    ASSERT_EQ(variables.size(), 2u);
    // Registers are numbered from 1, so the second parameter at index 1 is register 2.
    EXPECT_EQ(variables[1].reg, 2);
    EXPECT_STREQ(SymbolName(variables[1].name), "speed");
    EXPECT_EQ(Args(context), (std::vector<std::string>{"I32 height", "I32 speed"}));
}

TEST_F(HeaderTest, AFunctionLiteralTakesItsClosureOnlyAsAFunctionValue) {
    bpType closureType{kTypeClass};
    bpType structByRef{kTypeStruct, 1};
    const struct {
        const char* name;
        uint8_t kind;
        std::vector<bpType> signature;
        std::vector<std::string> args;
        size_t results;
    } cases[] = {
        {"closure returning a struct by value", kTypeFunc, {closureType, IntType, structType},
         {"P stackret", "P thisArg", "I32 x"}, 0},
        {"plain literal returning a struct by reference", kTypeFuncPtr, {IntType, structByRef}, {"I32 x"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FunctionNode node;
        node.type.kind = c.kind;
        auto* param = new bpParam;
        // The parameter gets only a name here. Its type stands in the signature.
        param->name = InternSymbol("x");
        node.params.push_back(param);
        CompileUnit unit;
        EmitContext context;
        BeginMirFunction(unit, &node, c.signature, context);
        EXPECT_EQ(context.function->name, LambdaCodeName(&node));
        EXPECT_EQ(context.function->u.func->res_types.size(), c.results);
        // A literal enters the unit's list of function nodes, and the list of declared functions
        // stays empty.
        EXPECT_EQ(unit.functionNodes, std::vector<FunctionNode*>{&node});
        EXPECT_TRUE(unit.functions.empty());
        EXPECT_EQ(FunctionRuntime(&node)->mainProto, nullptr) << "no prototype for a literal";
        EXPECT_EQ(Args(context), c.args);
        context.function->u.func->node = nullptr; // the node dies with this case
    }
}
