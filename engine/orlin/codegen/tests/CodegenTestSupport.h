#pragma once

// Functions written by hand in the code layer and entered in the script
// world as a compiled function definition would be, and a log capture.

#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptWorld.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace codegentest {

// The mode of the whole run: machine code, or the interpreter when the
// environment sets TES_ORLIN_INTERPRET=1 (the suite runs both ways).
inline bool Interpreting() {
    const char* value = std::getenv("TES_ORLIN_INTERPRET");
    return value && value[0] == '1';
}

class LogCapture {
public:
    LogCapture() : m_file(std::tmpfile()) { SetLogFile(m_file); }
    ~LogCapture() {
        SetLogFile(nullptr);
        std::fclose(m_file);
    }
    std::string Text() {
        std::fflush(m_file);
        std::string text;
        std::rewind(m_file);
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, m_file)) > 0) text.append(chunk, n);
        return text;
    }
    int Count(const std::string& part) {
        const std::string text = Text();
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
        return count;
    }

private:
    FILE* m_file;
};

// Builds the body of a function of one I64 result (or none) and no argument.
using BodyBuilder = std::function<void(MIR_context_t ctx, MIR_item_t func)>;

class WorldTest : public ::testing::Test {
protected:
    std::vector<std::unique_ptr<FunctionDef>> functions;

    void SetUp() override {
        InitMirContext();
        SetScriptInterpretation(Interpreting());
    }
    // The test's definitions go: their code ranges go with them.
    void TearDown() override {
        SetScriptInterpretation(Interpreting());
        std::vector<TCodeRange>& table = CodeRangeTable();
        table.erase(std::remove_if(table.begin(), table.end(),
                                   [this](const TCodeRange& range) {
                                       return std::any_of(functions.begin(), functions.end(), [&](const auto& f) {
                                           return f.get() == range.function;
                                       });
                                   }),
                    table.end());
    }

    static MIR_op_t R(MIR_reg_t reg) { return MIR_new_reg_op(ScriptMirContext(), reg); }
    static MIR_op_t I(int64_t value) { return MIR_new_int_op(ScriptMirContext(), value); }
    static MIR_op_t Ref(MIR_item_t item) { return MIR_new_ref_op(ScriptMirContext(), item); }
    static void Emit(MIR_item_t f, MIR_insn_code_t code, std::vector<MIR_op_t> ops) {
        MIR_append_insn(ScriptMirContext(), f, MIR_new_insn_arr(ScriptMirContext(), code, ops.size(), ops.data()));
    }
    static void Ret(MIR_item_t f, std::vector<MIR_op_t> ops) {
        MIR_append_insn(ScriptMirContext(), f, MIR_new_ret_insn(ScriptMirContext(), ops.size(), ops.data()));
    }
    // An import of a native with the given C signature's prototype.
    static MIR_item_t Proto(const char* name, std::vector<MIR_type_t> results, std::vector<MIR_var_t> args) {
        return MIR_new_proto_arr(ScriptMirContext(), name, results.size(), results.data(), args.size(), args.data());
    }
    static MIR_item_t Import(const char* name) { return MIR_new_import(ScriptMirContext(), name); }

    // A definition named name whose main entry the body builds, emitted
    // into the current module and added to the unit.
    FunctionDef* Define(CompileUnit& unit, const char* name, const BodyBuilder& body, bool hasResult = true,
                        const char* source = "Scripts") {
        auto function = std::make_unique<FunctionDef>(SourceSpan());
        function->name = InternSymbol(name);
        const MIR_type_t result = MIR_T_I64;
        MIR_item_t item = MIR_new_func_arr(ScriptMirContext(), name, hasResult ? 1 : 0, &result, 0, nullptr);
        item->u.func->node = function.get();
        body(ScriptMirContext(), item);
        MIR_finish_func(ScriptMirContext());
        TFunctionRuntime* runtime = FunctionRuntime(function.get());
        runtime->mainItem = item;
        runtime->sourceName = source;
        unit.functions.push_back(function.get());
        functions.push_back(std::move(function));
        return functions.back().get();
    }
    // A definition returning value.
    FunctionDef* Returning(CompileUnit& unit, const char* name, int64_t value) {
        return Define(unit, name, [value](MIR_context_t, MIR_item_t f) { Ret(f, {I(value)}); });
    }
};

} // namespace codegentest
