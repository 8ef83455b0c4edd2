// The palette's built-in rows and its pin filter.

#include "blocks/BlockPaletteRows.h"

#include "blocks/BlockDrawing.h"
#include "blocks/BlockEditor.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

// Type kinds of the pins the filter tells apart.
enum : uint8_t {
    kKindVoid = 0,
    kKindMember = 1,
    kKindExec = 2,
    kKindAny = 3,
    kKindInt = 5,
    kKindChar = 6,
    kKindEnum = 10,
    kKindString = 11,
    kKindArray = 14,
    kKindFunction = 16,
    kKindDelegate = 17,
    kKindFunc = 18,
    kKindRange = 19,
    kKindClassValue = 20,
    kKindState = 23,
};

// The comparison is exact and case-sensitive, so each literal passed here must match the text
// column of PaletteBuiltInRows letter for letter. Rewording a row there alone makes the filter
// stop admitting it, with no error. "Call On Func" does not match "Call On Func Exec".
bool Named(const PaletteRow& row, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return std::strcmp(row.text, name) == 0; });
}

// Reached only through the default case of PaletteAdmits, so t is never void, member, exec, any or
// state. A string input gets "String", "? Select" and "Return"; an int input gets just the last
// two.
bool AdmitsFromInput(const PaletteRow& row, uint8_t t) {
    if (Named(row, {"? Select", "Return"})) return true;
    return (t == kKindString && Named(row, {"String"})) || (t == kKindArray && Named(row, {"[] Array"})) ||
           (t == kKindFunc && Named(row, {"FuncNode"})) || (t == kKindRange && Named(row, {"... Range"}));
}

// Five rows take a value of whatever kind gets here, and the tests below add to them by kind. An
// int output ends with seven: the five, "Switch" and "... Range". An array output ends with six,
// "Foreach" being the extra one.
bool AdmitsFromOutput(const PaletteRow& row, uint8_t t) {
    if (Named(row, {"[] Array", "[] Map", "? Select", "= Assign", "Create Var"})) return true;
    if (t == kKindString && Named(row, {"String"})) return true;
    if ((t == kKindInt || t == kKindChar || t == kKindEnum || t == kKindString) && Named(row, {"Switch"})) return true;
    if (t == kKindInt && Named(row, {"... Range"})) return true;
    if ((t == kKindArray || t == kKindClassValue) && Named(row, {"Foreach"})) return true;
    return (t == kKindFunction || t == kKindDelegate || t == kKindFunc) &&
           Named(row, {"Call On Func Exec", "Call On Func"});
}

} // namespace

const std::vector<PaletteRow>& PaletteBuiltInRows() {
    // Built on the first call and never changed afterwards. PaletteRowsFor hands out pointers to
    // these elements, which stay valid only because the vector is never resized. The two flags say
    // whether the block has an exec input and an exec output.
    static const std::vector<PaletteRow> rows = {
        {"New Class", "", BlockKindClass, false, false},
        {"New Field", "", BlockKindField, false, true},
        {"New Variable", "", BlockKindVariable, false, false},
        {"New Function", "", BlockKindFunction, false, true},
        {"New Enum", "", BlockKindEnum, false, false},
        {"New State", "", BlockKindState, false, false},
        {"New Event", "", BlockKindEvent, false, false},
        {"New Comment", "", BlockKindComment, false, false},
        {"String", "Helpers", BlockKindString, false, false},
        {"Is", "Helpers", BlockKindIs, false, false},
        {"As", "Helpers", BlockKindCastTo, false, false},
        {"[] Array", "Helpers", BlockKindMakeArray, false, false},
        {"[] Map", "Helpers", BlockKindMakeMap, false, false},
        {"? Select", "Helpers", BlockKindTernary, false, false},
        {"?? Opt", "Helpers", BlockKindCoalesce, false, false},
        {"... Range", "Helpers", BlockKindRange, false, false},
        {"Branch", "Control Flow", BlockKindBranch, true, true},
        {"= Assign", "", BlockKindAssign, true, true},
        {"Switch", "Control Flow", BlockKindSwitch, true, true},
        {"Foreach", "Control Flow", BlockKindForeach, true, true},
        {"For", "Control Flow", BlockKindFor, true, true},
        {"While", "Control Flow", BlockKindWhile, true, true},
        {"Return", "Control Flow", BlockKindReturn, true, false},
        {"Break", "Control Flow", BlockKindBreak, true, false},
        {"Continue", "Control Flow", BlockKindContinue, true, false},
        {"Create Var", "", BlockKindLocalVariable, true, true},
        {"FuncNode", "Helpers", BlockKindLambda, false, true},
        {"Call On Func Exec", "Helpers", BlockKindExecInvoke, true, true},
        {"Call On Func", "Helpers", BlockKindInvoke, false, false},
    };
    return rows;
}

bool PaletteAdmits(const PaletteRow& row, const PalettePinFilter& filter) {
    // An inactive filter admits the row before its kind is looked at, so a default
    // PalettePinFilter stands for the whole table.
    if (!filter.active) return true;
    const uint8_t t = filter.typeKind;
    switch (t) {
    case kKindVoid:
    case kKindState:
        // No built-in row fits these kinds. For a state pin the palette can still offer overrides,
        // which BlockSelectOverlay::AddOverrides adds without asking this filter.
        return false;
    case kKindMember:
        return filter.fromOutput && Named(row, {"New Field", "New Variable", "New Function", "New State"});
    case kKindExec:
        // A wire from an output needs a block with an exec input, and the other way round.
        // "Return" is therefore offered from an exec output but not from an exec input, and "New
        // Function" the opposite.
        return filter.fromOutput ? row.execIn : row.execOut;
    case kKindAny:
        return Named(row, {"String", "... Range"});
    default:
        // A kind without a case of its own also lands here and still gets the general rows: five
        // from an output, two from an input.
        return filter.fromOutput ? AdmitsFromOutput(row, t) : AdmitsFromInput(row, t);
    }
}

std::vector<const PaletteRow*> PaletteRowsFor(const PalettePinFilter& filter, const std::string& search) {
    std::vector<const PaletteRow*> shown;
    for (const PaletteRow& row : PaletteBuiltInRows()) {
        if (!PaletteAdmits(row, filter)) continue;
        // FindNoCase gives a negative result when the text is not found; a match at position 0
        // counts. An empty search skips the test and keeps each admitted row.
        if (!search.empty() && FindNoCase(row.text, search) < 0) continue;
        shown.push_back(&row);
    }
    return shown;
}
