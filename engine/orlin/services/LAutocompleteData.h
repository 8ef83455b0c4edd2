#pragma once

// The completion list's items for the Lua service: a name, a grey detail
// ("global", "keyword" or "field") and an icon per row.

#include "orlin/services/CompletionListData.h"

#include <cstdint>
#include <string>
#include <vector>

struct LAutocompleteItem {
    std::string name;
    std::string detail;
    int32_t icon = 0;
    // name, a space and the detail; built when first drawn.
    std::string display;
};

using LAutocompleteData = CompletionListData<LAutocompleteItem>;
