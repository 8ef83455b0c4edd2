#pragma once

// What "tes_orlin store" and "tes_orlin dump" do: a script as its stored
// unit ("#" + Base64 text, as a game script keeps it), and a stored unit
// loaded, checked and printed back as source. Shared by the tool and its
// tests.

#include "OrlinCheck.h"

#include "orlin/analysis/StoredUnit.h"

#include <string>
#include <string_view>
#include <vector>

struct OrlinStoredText {
    // Empty when the script has syntax errors or cannot be stored.
    std::string text;
    // Why it cannot be stored (a list too long for the format), or empty.
    std::string error;
    // The messages of the script's check, as "tes_orlin check" gives them.
    std::vector<OrlinCheckMessage> messages;
};

// The checked tree is stored, as the script editors store it: calls with
// their hidden arguments in place (a read call counts them as there) and
// coroutines by the body as written; the records leave the checker's own
// nodes out, and a read unit is checked again. A script with check errors is
// stored too, for looking at with "dump".
OrlinStoredText StoreOrlinText(std::string_view text);

// A statement list (the body of an Orlin action part) as its stored unit,
// a block node after the token table; not checked: its names belong to the
// game's classes.
OrlinStoredText StoreOrlinBlock(std::string_view text);

// A loaded and checked unit; the classes the checks made go before the
// unit, the unit before the context.
struct OrlinLoadedUnit {
    std::unique_ptr<CompileContext> context = std::make_unique<CompileContext>();
    StoredUnit stored;
    std::vector<std::unique_ptr<ClassDef>> made;
    bool loaded = false;
    // With the lines of the unit's token table.
    std::vector<OrlinCheckMessage> messages;
};

OrlinLoadedUnit LoadAndCheckStored(std::string_view storedText);
// The unit's enums, classes and block as source text.
std::string StoredUnitSource(const OrlinLoadedUnit& loaded);
