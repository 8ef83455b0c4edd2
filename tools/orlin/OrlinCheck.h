#pragma once

// What "tes_orlin check" does with a script: parse it, build its tree, run
// the class passes of the checker, and give every message with its source
// line. Shared by the tool and its tests, which also look at the checked
// classes.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct OrlinCheckMessage {
    int32_t line = 0;  // 0 when the message belongs to no token
    int32_t level = 0; // 1 an error of the checks, 0 a syntax error or a warning
    std::string text;
    // The tokens the message stands at (-1 for none) and the source text
    // they cover.
    int32_t firstToken = -1;
    int32_t lastToken = -1;
    std::string where;
};

// A checked script. The classes the checks made for it (template instances)
// go before the unit, the unit before the context that points into it.
struct OrlinCheckedUnit {
    std::unique_ptr<CompileContext> context = std::make_unique<CompileContext>();
    CompileResult unit;
    std::vector<std::unique_ptr<ClassDef>> made;
    std::vector<OrlinCheckMessage> messages;
    // The source line of each token of the parse, by token index.
    std::vector<int32_t> tokenLines;

    // The unit's class or instance of that name, or null.
    ClassDef* Class(std::string_view name) const;
};

// A text with syntax errors is not checked (its tree is partial): its
// messages are the syntax errors.
OrlinCheckedUnit CheckOrlinUnit(std::string_view text);
std::vector<OrlinCheckMessage> CheckOrlinText(std::string_view text);

// "file:line: message" (without the line for a message of no token).
std::string FormatCheckMessage(const std::string& file, const OrlinCheckMessage& message);
