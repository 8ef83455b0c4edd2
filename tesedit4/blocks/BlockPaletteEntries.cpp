// The texts, spans, categories and pin tests of the palette's class entries.

#include "blocks/BlockPaletteEntries.h"

#include "blocks/BlockDrawing.h"
#include "blocks/BlockEditor.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// Writes the palette's entry texts and decides which entries suit the pin a wire was dragged from.
// The text functions empty the caller's buffer and append parts to it, recording a coloured span
// for each type as byte offsets into the text. The fit functions let everything through while the
// filter is inactive; otherwise they look at what an entry takes in when the wire comes from an
// output, and at what it yields when it comes from an input. Both halves read a signature as a
// list of parameter types with the result last.
constexpr uint8_t kClassValueKind = 20;

std::string Name(int16_t symbol) {
    const char* text = SymbolName(symbol);
    return text != nullptr ? text : "";
}

bool StartsWith(const std::string& text, const char* prefix) {
    // A text shorter than the prefix compares unequal, so "b" does not start with "b2".
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool OneOf(const std::string& text, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [&](const char* name) { return text == name; });
}

bool ReferenceKind(uint8_t kind) {
    return kind == kTypeClass || kind == kTypeArray || kind == kTypeFunc;
}

// The candidate's class is a kind of the target's.
bool KindOf(const ClassDef* candidate, const ClassDef* target) {
    // Inherits takes the base first and the derived class second, the reverse of this function's
    // own order. A missing class on either side means no.
    return candidate != nullptr && target != nullptr && ClassDef::Inherits(target, candidate);
}

bool NamesClass(const bpType& type, const ClassDef& c) {
    // Symbol 0 stands for no name, so a nameless type does not match a nameless class.
    return type.name != 0 && type.name == c.name;
}

// Equal types, or two reference types whose value's class is a kind of the
// wanted one's.
bool Accepts(const bpType& wanted, const bpType& value) {
    if (wanted.Equals(value)) return true;
    // Plain kinds must be equal; the looser test by class is open to classes, arrays and
    // functions, and needs a class on both sides.
    return ReferenceKind(wanted.kind) && ReferenceKind(value.kind) && KindOf(value.classDef, wanted.classDef);
}

// The parameter types of a signature list (parameters, then the result).
size_t ParameterCount(const bpType& signature) {
    // A list of A, B and result R has two parameters. The test for an empty list keeps the
    // unsigned subtraction from wrapping round to a huge count.
    return signature.args.empty() ? 0 : signature.args.size() - 1;
}

bool SomeParameterTakes(const bpType& signature, const bpType& value) {
    for (size_t i = 0; i < ParameterCount(signature); ++i) {
        const bpType& parameter = signature.args[i];
        // Looks at the classes alone, without the check of kinds that Accepts makes.
        if (parameter.Equals(value) || KindOf(value.classDef, parameter.classDef)) return true;
    }
    return false;
}

bpType ResultOf(const bpType& signature) {
    // An empty list has no result to read, so a default type stands in for it.
    return signature.args.empty() ? bpType() : signature.args.back();
}

std::string_view ParameterName(const std::vector<bpParam*>& params, size_t i) {
    // The names may be fewer than the types or have null slots; the parameter is then shown by its
    // type alone, as in "(A x, B)".
    if (i >= params.size() || params[i] == nullptr) return {};
    const char* text = SymbolName(params[i]->name);
    return text != nullptr ? text : "";
}

void AddParameterList(PaletteEntryText& out, const bpType& signature, const std::vector<bpParam*>& params) {
    out.Add("(");
    for (size_t i = 0; i < ParameterCount(signature); ++i) {
        if (i > 0) out.Add(", ");
        out.AddType(signature.args[i]);
        const std::string_view name = ParameterName(params, i);
        if (name.empty()) continue;
        out.Add(" ");
        out.Add(name);
    }
    out.Add(")");
}

void AddResult(PaletteEntryText& out, const bpType& signature) {
    const bpType result = ResultOf(signature);
    // A function without a result ends at its closing bracket, with no arrow.
    if (result.kind == kTypeVoid) return;
    out.Add(" -> ");
    out.AddType(result);
}

// An operator's symbol for the entry text; null for ordinary names and for
// those shown by name (ToString, Len).
const char* OperatorSymbol(std::string_view name) {
    const char* symbol = OperatorHeader(name);
    if (symbol == nullptr || symbol[0] == '\0' || std::strcmp(symbol, "#") == 0) return nullptr;
    return symbol;
}

} // namespace

// The texts of the types the palette shows again and again: plain kinds and
// named classes, by kind and name. Types with arguments are written anew.
// The last one asked for is asked for again most often (a parameter list,
// a member's type and its class's next member's): it is kept apart from the
// table, whose texts stay where they are as it grows.
const std::string& TypeText(const bpType& type) {
    static std::unordered_map<uint32_t, std::string> known;
    static std::string written;
    static uint32_t lastKey = 0;
    static const std::string* lastText = nullptr;
    // Returns the one shared buffer, so the reference holds its text just until the next type with
    // arguments is asked for; copy it before that. Plain types return a reference into the table,
    // which stays good.
    if (!type.args.empty()) return written = TypeToString(type);
    // Packs kind, reference flag and name into separate bits: kind 5, a reference, name 3 gives
    // 0x05010003. The cast to 16 bits keeps a negative name from spreading into the upper fields.
    const uint32_t key = uint32_t(type.kind) << 24 | uint32_t(type.isRef) << 16 | uint16_t(type.name);
    // The null test is needed at the start, when lastKey is 0 without any text having been stored
    // for that key.
    if (lastText != nullptr && key == lastKey) return *lastText;
    auto [at, added] = known.try_emplace(key);
    if (added) at->second = TypeToString(type);
    lastKey = key;
    lastText = &at->second;
    return at->second;
}

void PaletteEntryText::AddType(const bpType& type) {
    // Taken before the text grows; the span's end is the position after the last byte.
    const auto first = int32_t(text.size());
    text += TypeText(type);
    spans.push_back({first, int32_t(text.size()), PaletteTypeColour(type)});
}

int32_t PaletteTypeColour(const bpType& type) {
    return int32_t(PackPinColour(PinTypeColour(type)));
}

// Later tests overwrite earlier ones, so their order is their priority: "vec2[]" is first put
// under "_Arrays" and ends up in "Math", and a data object class called "File" lands in
// "FileSystem".
std::string PaletteCategory(const std::string& n, bool dataObjectClass) {
    std::string category;
    if (StartsWith(n, "b2") || n == "userdata") category = "Box2D";
    if (dataObjectClass) category = "Tessarline Objects";
    if (n.find("[]") != std::string::npos || n.find("Func<") != std::string::npos) category = "_Arrays";
    // The prefixes are case-sensitive: "mat" does not cover "Math", which is why that name is
    // listed as well.
    if (StartsWith(n, "vec") || StartsWith(n, "mat") || OneOf(n, {"rect", "point", "Math", "Random"}))
        category = "Math";
    if (OneOf(n, {"Graphics", "Picture", "Tween", "Movie", "Color"})) category = "Graphics";
    if (OneOf(n, {"Directory", "File"})) category = "FileSystem";
    return category;
}

void ClassEntryText(std::string_view n, PaletteEntryText& out) {
    out.Clear();
    out.Add(n);
    out.Add(" -> ");
    // One span covers the whole type, put together by hand: "Foo -> Class<Foo>" is coloured from 7
    // to 17.
    const auto first = int32_t(out.text.size());
    out.Add("Class<");
    out.Add(n);
    out.Add(">");
    out.spans.push_back({first, int32_t(out.text.size()), PaletteTypeColour(bpType(kClassValueKind))});
}

void MethodEntryText(const FunctionDef& f, bool construct, PaletteEntryText& out) {
    const char* name = SymbolName(f.name);
    MethodEntryText(f, name != nullptr ? name : "", construct, out);
}

void MethodEntryText(const FunctionDef& f, std::string_view shown, bool construct, PaletteEntryText& out) {
    out.Clear();
    if (const char* symbol = OperatorSymbol(shown)) {
        const size_t count = ParameterCount(f.type);
        // A single operand has the symbol in front; with more, the symbol stands between them, so
        // two give "A + B" and one gives "-A".
        if (count == 1) out.Add(symbol);
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) {
                out.Add(" ");
                out.Add(symbol);
                out.Add(" ");
            }
            out.AddType(f.type.args[i]);
        }
        if (construct) out.Add("Construct");
    } else {
        out.Add(shown);
        if (construct) out.Add("Construct");
        AddParameterList(out, f.type, f.params);
    }
    AddResult(out, f.type);
}

void InterfaceEntryText(const IFunctionDef& f, PaletteEntryText& out) {
    out.Clear();
    out.Add(Name(f.name));
    AddParameterList(out, f.type, f.params);
    AddResult(out, f.type);
}

void MemberEntryText(std::string_view name, const bpType& type, PaletteEntryText& out) {
    out.Clear();
    out.Add(name);
    out.Add(" -> ");
    out.AddType(type);
}

bool ClassEntryFits(const ClassDef& c, const PaletteClassFilter& filter) {
    if (!filter.active) return true;
    // A class entry suits no wire dragged from an input.
    if (!filter.fromOutput) return false;
    // From an output, the dragged type must be this class or a kind of it, so entries of its base
    // classes fit too.
    return NamesClass(filter.type, c) || KindOf(filter.type.classDef, &c);
}

bool MethodEntryFits(const FunctionDef& f, const PaletteClassFilter& filter) {
    if (!filter.active) return true;
    // A function without parameters has nowhere to plug the value in.
    if (filter.fromOutput) return ParameterCount(f.type) > 0 && SomeParameterTakes(f.type, filter.type);
    if (f.type.args.empty()) return false;
    const bpType result = ResultOf(f.type);
    // A pin of the any kind takes every result except void.
    return Accepts(filter.type, result) || (result.kind != kTypeVoid && filter.type.kind == kTypeAny);
}

bool FunctionEntryFits(const ClassDef& c, const IFunctionDef& f, const PaletteClassFilter& filter) {
    if (!filter.active) return true;
    if (filter.fromOutput) return ParameterCount(f.type) > 0 && SomeParameterTakes(f.type, filter.type);
    // Wider than the test for methods: from an input, the function also fits when its class is the
    // wanted one or a kind of it, whatever it returns.
    if (NamesClass(filter.type, c)) return true;
    if (ReferenceKind(filter.type.kind) && KindOf(&c, filter.type.classDef)) return true;
    return !f.type.args.empty() && Accepts(filter.type, ResultOf(f.type));
}

bool MemberEntryFits(const ClassDef& c, const bpType& memberType, const PaletteClassFilter& filter) {
    if (!filter.active) return true;
    // From an output, the dragged value is the object the member is read from, so the class counts
    // here; from an input, the member's own type does.
    if (filter.fromOutput) return NamesClass(filter.type, c) || KindOf(filter.type.classDef, &c);
    return memberType.Equals(filter.type) || KindOf(memberType.classDef, filter.type.classDef);
}
