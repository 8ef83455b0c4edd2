#pragma once

// What the code generator offers the once-per-class emission: the code of
// one function, and of one plain function literal of a class (by its index
// in the class's list, which the emission of a literal may extend).

#include <cstddef>

class ClassDef;
class FunctionDef;

class ClassCodeEmitter {
public:
    virtual ~ClassCodeEmitter() = default;
    // Sets the function's compiledCode.
    virtual void EmitBody(FunctionDef& function) = 0;
    // Sets the literal's compiledCode.
    virtual void EmitFunctionLiteral(ClassDef& owner, size_t index) = 0;
};
