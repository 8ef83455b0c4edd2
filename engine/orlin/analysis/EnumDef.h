#pragma once

// An enum: its entries by name, each with its value and the literal that a
// member access to the entry refers to.

#include "orlin/analysis/INode.h"
#include "orlin/analysis/LiteralNodes.h"

#include <memory>
#include <string>

struct EnumValueEntry {
    std::string name;
    uint32_t value = 0;
    uint32_t extra = 0;
    // The entry's literal, at a fixed address for the accesses that refer to it.
    std::unique_ptr<IntNode> valueNode;

    // An entry the engine declares: its literal holds the value.
    static EnumValueEntry Native(const char* name, uint32_t value) {
        EnumValueEntry entry;
        entry.name = name;
        entry.value = value;
        entry.valueNode = std::make_unique<IntNode>();
        entry.valueNode->value = static_cast<int32_t>(value);
        return entry;
    }
};

class EnumDef : public INode {
public:
    int16_t name = 0;
    std::vector<EnumValueEntry> entries;

    EnumDef() : INode(kTagEnumDef, 0) {}
};
