// A native of the runtime library that fails ends the script call at its
// guard, as the script world's own natives do.

#include "CodegenTestSupport.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/NameTable.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/runtime/RuntimeNatives.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using codegentest::LogCapture;
using codegentest::WorldTest;

// Two compiled functions call regex_init, each with a pattern fixed when it is built. The first
// gets a regex object; the second fails inside the native and comes back to the guard around the
// call as 0. The strings stand at namespace scope because the code holds their addresses as
// constants.
const std::string goodPattern = "a+";
const std::string badPattern = "a(";
const std::string noOptions;

class RuntimeNativeFailure : public WorldTest {
protected:
    LogCapture log;

    // Returns what "regex_init" gives for the pattern.
    FunctionDef* Compiling(CompileUnit& unit, const char* name, const std::string& pattern) {
        return Define(unit, name, [&](MIR_context_t ctx, MIR_item_t f) {
            const MIR_reg_t v = MIR_new_func_reg(ctx, f->u.func, MIR_T_I64, "v");
            MIR_item_t proto = Proto("test_lpp", {MIR_T_I64}, {{MIR_T_P, "p0"}, {MIR_T_P, "p1"}});
            Emit(f, MIR_CALL,
                 {Ref(proto), Ref(Import("regex_init")), R(v), I(reinterpret_cast<intptr_t>(&pattern)),
                  I(reinterpret_cast<intptr_t>(&noOptions))});
            Ret(f, {R(v)});
        });
    }
};

TEST_F(RuntimeNativeFailure, APatternThatDoesNotCompileEndsTheCallAtItsGuard) {
    // Entered before the unit is built and linked, so the import of that name finds its address.
    ImportTable().FindOrInsert("regex_init") = reinterpret_cast<uintptr_t>(FindRuntimeNative("Regex::Init"));
    CompileUnit unit;
    FunctionDef* good = Compiling(unit, "compiles", goodPattern);
    FunctionDef* bad = Compiling(unit, "fails", badPattern);
    unit.FinishAndLink();
    void* regex = reinterpret_cast<void*>(CallCompiledFunction(good));
    EXPECT_NE(regex, nullptr);
    // The caller owns the object that the native returned.
    ScriptObjectRelease(regex);
    EXPECT_EQ(CallCompiledFunction(bad), 0);
    // A failure still pending here would be taken for one of the next call.
    EXPECT_FALSE(ScriptFailurePending());
    // The 2 is the length of "a(": the open group is noticed at the pattern's end.
    EXPECT_EQ(log.Count("fail: regex compile fail at 2: "), 1) << log.Text();
}

} // namespace
