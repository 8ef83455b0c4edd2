#include "DemoScripts.h"

#include "OrlinStore.h"

bool StoreDemoScript(const std::string& source, bool block, std::string& stored, std::string& error) {
    const OrlinStoredText text = block ? StoreOrlinBlock(source) : StoreOrlinText(source);
    error = text.error;
    stored = text.text;
    for (const OrlinCheckMessage& message : text.messages)
        if (message.level > 0 || stored.empty())
            error += "line " + std::to_string(message.line) + ": " + message.text + "\n";
    if (stored.empty() && error.empty()) error = "it does not parse";
    return error.empty() && !stored.empty();
}
