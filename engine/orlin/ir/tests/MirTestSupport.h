#pragma once

// A context of its own per test, and short forms for building functions.
// Programs run as generated machine code, or under the interpreter when the
// environment sets TES_ORLIN_INTERPRET=1: the test suite runs both ways and
// the interpreter is the oracle of the generator.

#include "orlin/ir/Mir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace mirtest {

// Natives the test programs import, by name.
inline std::map<std::string, void*>& Natives() {
    static std::map<std::string, void*> natives;
    return natives;
}

inline void* ResolveTestImport(const char* name) {
    const auto found = Natives().find(name);
    return found == Natives().end() ? nullptr : found->second;
}

inline bool Interpreting() {
    const char* value = std::getenv("TES_ORLIN_INTERPRET");
    return value && value[0] == '1';
}

// How the generator's suites link for machine code: as the script world
// links without tiers, or (TES_ORLIN_TEST_FIRST_CODE=1) tiered, so that
// programs run as first code until their heat runs out.
inline void (*GenInterface())(MIR_context_t, MIR_item_t) {
    const char* value = std::getenv("TES_ORLIN_TEST_FIRST_CODE");
    return value && value[0] == '1' ? MIR_set_tiered_gen_interface : MIR_set_gen_interface;
}

class MirTest : public ::testing::Test {
protected:
    MIR_context_t ctx = MIR_init();
    MIR_module_t module = nullptr;

    ~MirTest() override { MIR_finish(ctx); }

    MIR_op_t R(MIR_reg_t reg) { return MIR_new_reg_op(ctx, reg); }
    MIR_op_t I(int64_t value) { return MIR_new_int_op(ctx, value); }
    MIR_op_t F(float value) { return MIR_new_float_op(ctx, value); }
    MIR_op_t D(double value) { return MIR_new_double_op(ctx, value); }
    MIR_op_t Ref(MIR_item_t item) { return MIR_new_ref_op(ctx, item); }
    MIR_op_t Mem(MIR_type_t type, int64_t disp, MIR_reg_t base, MIR_reg_t index = 0, MIR_scale_t scale = 1) {
        return MIR_new_mem_op(ctx, type, disp, base, index, scale);
    }
    MIR_op_t L(MIR_label_t label) { return MIR_new_label_op(ctx, label); }

    void Module(const char* name) { module = MIR_new_module(ctx, name); }
    MIR_item_t Func(const char* name, std::vector<MIR_type_t> results, std::vector<MIR_var_t> args) {
        return MIR_new_func_arr(ctx, name, results.size(), results.data(), args.size(), args.data());
    }
    MIR_item_t Proto(const char* name, std::vector<MIR_type_t> results, std::vector<MIR_var_t> args) {
        return MIR_new_proto_arr(ctx, name, results.size(), results.data(), args.size(), args.data());
    }
    MIR_reg_t Reg(MIR_item_t func, const char* name, MIR_type_t type = MIR_T_I64) {
        return MIR_new_func_reg(ctx, func->u.func, type, name);
    }
    void Emit(MIR_item_t func, MIR_insn_code_t code, std::vector<MIR_op_t> ops) {
        MIR_append_insn(ctx, func, MIR_new_insn_arr(ctx, code, ops.size(), ops.data()));
    }
    void Ret(MIR_item_t func, std::vector<MIR_op_t> ops) {
        MIR_append_insn(ctx, func, MIR_new_ret_insn(ctx, ops.size(), ops.data()));
    }
    void Place(MIR_item_t func, MIR_label_t label) { MIR_append_insn(ctx, func, label); }
    void End() { MIR_finish_func(ctx); }
    // How Link links: for the interpreter unless a suite says otherwise.
    void (*linkInterface)(MIR_context_t, MIR_item_t) = nullptr;

    void Link() {
        MIR_finish_module(ctx);
        MIR_load_module(ctx, module);
        MIR_link(ctx, linkInterface, ResolveTestImport);
    }
    // Runs a function of 64-bit integer arguments (at most 3) and result.
    int64_t RunInt(MIR_item_t func, std::vector<int64_t> args = {}) {
        if (!Interpreting()) {
            void* entry = MIR_gen(ctx, 0, func);
            switch (args.size()) {
            case 0: return reinterpret_cast<int64_t (*)()>(entry)();
            case 1: return reinterpret_cast<int64_t (*)(int64_t)>(entry)(args[0]);
            case 2: return reinterpret_cast<int64_t (*)(int64_t, int64_t)>(entry)(args[0], args[1]);
            default: return reinterpret_cast<int64_t (*)(int64_t, int64_t, int64_t)>(entry)(args[0], args[1], args[2]);
            }
        }
        std::vector<MirValue> values(args.size());
        for (size_t i = 0; i < args.size(); ++i) values[i].i = args[i];
        MirValue result{};
        MIR_interp_arr(ctx, func, &result, values.size(), values.data());
        return result.i;
    }
};

} // namespace mirtest
