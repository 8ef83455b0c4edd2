// A released module takes its functions and their names with it; a kept
// prototype made while it was open still serves the modules after it.

#include "MirTestSupport.h"

namespace {

using mirtest::MirTest;

int64_t AddHundred(int64_t value) {
    return value + 100;
}

class MirModuleRelease : public MirTest {
protected:
    MirModuleRelease() {
        linkInterface = mirtest::Interpreting() ? nullptr : MIR_set_gen_interface;
        mirtest::Natives()["addHundred"] = reinterpret_cast<void*>(&AddHundred);
    }

    // "step" adds the increment to its argument.
    MIR_item_t Step(int64_t increment) {
        const MIR_var_t arg{MIR_T_I64, "x"};
        MIR_item_t step = Func("step", {MIR_T_I64}, {arg});
        const MIR_reg_t sum = Reg(step, "sum");
        Emit(step, MIR_ADD, {R(sum), R(1), I(increment)});
        Ret(step, {R(sum)});
        End();
        return step;
    }

    // "caller" returns step(x) through a forward and the native through the
    // prototype.
    MIR_item_t Caller(MIR_item_t proto) {
        const MIR_var_t arg{MIR_T_I64, "x"};
        MIR_item_t caller = Func("caller", {MIR_T_I64}, {arg});
        const MIR_reg_t stepped = Reg(caller, "stepped");
        const MIR_reg_t added = Reg(caller, "added");
        Emit(caller, MIR_CALL, {Ref(proto), Ref(MIR_new_forward(ctx, "step")), R(stepped), R(1)});
        Emit(caller, MIR_CALL, {Ref(proto), Ref(MIR_new_import(ctx, "addHundred")), R(added), R(stepped)});
        Ret(caller, {R(added)});
        End();
        return caller;
    }

    MIR_item_t KeptProto() {
        const MIR_var_t arg{MIR_T_I64, "value"};
        MIR_item_t proto = Proto("proto_ll", {MIR_T_I64}, {arg});
        MIR_keep_item(ctx, proto);
        return proto;
    }
};

TEST_F(MirModuleRelease, ALaterModuleDefinesTheNamesAgainAndCallsThroughAKeptPrototype) {
    Module("first");
    MIR_item_t proto = KeptProto();
    MIR_item_t first = Step(1);
    Link();
    EXPECT_EQ(RunInt(first, {1}), 2);
    MIR_release_module(ctx, module);

    Module("second");
    Step(10);
    MIR_item_t caller = Caller(proto);
    Link();
    EXPECT_EQ(RunInt(caller, {1}), 111);
}

TEST_F(MirModuleRelease, ManyModulesComeAndGoEachRunningItsOwnCode) {
    Module("kept");
    MIR_item_t proto = KeptProto();
    Link();
    for (int64_t round = 1; round <= 50; ++round) {
        Module(("round" + std::to_string(round)).c_str());
        Step(round);
        MIR_item_t caller = Caller(proto);
        Link();
        ASSERT_EQ(RunInt(caller, {0}), round + 100) << "round " << round;
        MIR_release_module(ctx, module);
    }
}

// A call through a value asks which function its address is at; what was
// found for a released function's closure is not kept for the next one,
// whose closure may well take the same address.
TEST_F(MirModuleRelease, ACallThroughAnAddressReachesTheFunctionAtItNow) {
    Module("kept");
    MIR_item_t proto = KeptProto();
    MIR_item_t through = Func("through", {MIR_T_I64}, {{MIR_T_I64, "f"}, {MIR_T_I64, "x"}});
    const MIR_reg_t result = Reg(through, "result");
    Emit(through, MIR_CALL, {Ref(proto), R(1), R(result), R(2)});
    Ret(through, {R(result)});
    End();
    Link();
    for (int64_t round = 1; round <= 5; ++round) {
        Module(("step" + std::to_string(round)).c_str());
        MIR_item_t step = Step(round);
        Link();
        const auto address = reinterpret_cast<int64_t>(MIR_func_address(ctx, step));
        ASSERT_EQ(RunInt(through, {address, 1}), round + 1) << "round " << round;
        MIR_release_module(ctx, module);
    }
}

TEST_F(MirModuleRelease, AForwardToAReleasedFunctionIsAnError) {
    Module("first");
    MIR_item_t proto = KeptProto();
    Step(1);
    Link();
    MIR_release_module(ctx, module);
    EXPECT_EXIT(
        {
            Module("second");
            Caller(proto);
            Link();
        },
        ::testing::ExitedWithCode(1), "forward step is not defined");
}

} // namespace
