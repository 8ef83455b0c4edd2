#pragma once

// The code generator's side of the once-per-class emission: each function a
// class hands over is emitted into one compile unit, its static initialiser
// with the initial values of the class's static variables. A function whose
// kind the generator does not take yet is left out unemitted (a call of it is
// refused where it is made); one refused during its emission is noted (the
// refusal is logged with its reason), and a unit with any refusal must not
// be linked.

#include "orlin/analysis/ClassCodeEmitter.h"
#include "orlin/codegen/BodyEmitter.h"

#include <string>
#include <vector>

class CompileUnitClassEmitter : public ClassCodeEmitter {
public:
    CompileUnitClassEmitter(CompileUnit& unit, TokenLineFunction lineOf) : m_unit(unit), m_lineOf(std::move(lineOf)) {}

    void EmitBody(FunctionDef& function) override;
    void EmitFunctionLiteral(ClassDef& owner, size_t index) override;

    // The qualified names of the refused functions, in emission order.
    const std::vector<std::string>& Refused() const { return m_refused; }
    const std::vector<FunctionDef*>& LeftOut() const { return m_leftOut; }

private:
    CompileUnit& m_unit;
    TokenLineFunction m_lineOf;
    std::vector<std::string> m_refused;
    std::vector<FunctionDef*> m_leftOut;
};
