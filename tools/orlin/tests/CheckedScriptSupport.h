#pragma once

// What the checker's tests read back from a checked script: its messages as
// one text, and a class's method by name.

#include "OrlinCheck.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"

#include <string>
#include <vector>

// Every message with the source text its tokens cover, a line each.
inline std::string Listed(const std::vector<OrlinCheckMessage>& messages) {
    std::string text;
    for (const OrlinCheckMessage& message : messages) text += message.text + " @ " + message.where + "\n";
    return text;
}

inline FunctionDef* Method(const ClassDef& owner, const char* name) {
    for (FunctionDef* method : owner.methods)
        if (method != nullptr && method->name == InternSymbol(name)) return method;
    return nullptr;
}
