#pragma once

// The completion list's items for the Orlin service: a name, a grey detail
// (a type's text, "keyword", "class", "enum", "%d overloads") and an icon
// per row; a stub item also names the function it writes an override or an
// implementation of.

#include "orlin/services/CompletionListData.h"

#include <cstdint>
#include <string>
#include <vector>

class INode;

// Icon kinds, the index into the icon table.
enum OrlinCompletionIcon : int32_t {
    kIconClass = 0,
    kIconEnum = 1,
    kIconInterface = 2,
    kIconLocal = 3,
    kIconMethod = 4,
    kIconVar = 5,
};

struct OrlinCompletionItem {
    std::string name;
    std::string detail;
    int32_t icon = 0;
    // The function or interface method a stub item writes; null otherwise.
    INode* node = nullptr;
    std::string display;
};

using AutocompleteData = CompletionListData<OrlinCompletionItem>;
