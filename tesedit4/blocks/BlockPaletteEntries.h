#pragma once

// What the block palette makes of one member of a script class: the
// category node of an engine class, the text of an entry with its coloured
// spans (each type in its pin colour), and whether an entry fits the pin
// the palette was opened from. A class is "a kind of" another when it is
// that class, derives from it or implements it.

#include "orlin/analysis/bpType.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ClassDef;
class FunctionDef;
class IFunctionDef;

struct PaletteSpan {
    int32_t first = 0;
    int32_t end = 0;
    int32_t colour = 0; // 0xBBGGRR
};

struct PaletteEntryText {
    std::string text;
    std::vector<PaletteSpan> spans;

    void Add(std::string_view part) { text += part; }
    // The type's text with a span in its pin colour.
    void AddType(const bpType& type);
    // Empty, keeping the room: the palette makes thousands in a row.
    void Clear() {
        text.clear();
        spans.clear();
    }
};

// The pin a filtered palette was opened from.
struct PaletteClassFilter {
    bool active = false;
    bool fromOutput = false;
    bpType type;
};

constexpr int32_t kPaletteMatchColour = 0x0000FF; // red

// The pin colour of the type, packed as 0xBBGGRR.
int32_t PaletteTypeColour(const bpType& type);
// The category node of an engine class under "Internal Classes", or ""
// for none; dataObjectClass: the engine made the class for a table of
// the game's data objects.
std::string PaletteCategory(const std::string& className, bool dataObjectClass);

// Each into out, emptied first.
void ClassEntryText(std::string_view className, PaletteEntryText& out);
void MethodEntryText(const FunctionDef& f, bool construct, PaletteEntryText& out);
// The same with f's name given, as the caller looked it up already.
void MethodEntryText(const FunctionDef& f, std::string_view name, bool construct, PaletteEntryText& out);
void InterfaceEntryText(const IFunctionDef& f, PaletteEntryText& out);
void MemberEntryText(std::string_view name, const bpType& type, PaletteEntryText& out);

bool ClassEntryFits(const ClassDef& c, const PaletteClassFilter& filter);
bool MethodEntryFits(const FunctionDef& f, const PaletteClassFilter& filter);
bool FunctionEntryFits(const ClassDef& c, const IFunctionDef& f, const PaletteClassFilter& filter);
bool MemberEntryFits(const ClassDef& c, const bpType& memberType, const PaletteClassFilter& filter);
