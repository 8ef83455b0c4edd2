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

namespace {

constexpr uint8_t kClassValueKind = 20;

std::string Name(int16_t symbol) {
    const char* text = SymbolName(symbol);
    return text != nullptr ? text : "";
}

bool StartsWith(const std::string& text, const char* prefix) {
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
    return candidate != nullptr && target != nullptr && ClassDef::Inherits(target, candidate);
}

bool NamesClass(const bpType& type, const ClassDef& c) {
    return type.name != 0 && type.name == c.name;
}

// Equal types, or two reference types whose value's class is a kind of the
// wanted one's.
bool Accepts(const bpType& wanted, const bpType& value) {
    if (wanted.Equals(value)) return true;
    return ReferenceKind(wanted.kind) && ReferenceKind(value.kind) && KindOf(value.classDef, wanted.classDef);
}

// The parameter types of a signature list (parameters, then the result).
size_t ParameterCount(const bpType& signature) {
    return signature.args.empty() ? 0 : signature.args.size() - 1;
}

bool SomeParameterTakes(const bpType& signature, const bpType& value) {
    for (size_t i = 0; i < ParameterCount(signature); ++i) {
        const bpType& parameter = signature.args[i];
        if (parameter.Equals(value) || KindOf(value.classDef, parameter.classDef)) return true;
    }
    return false;
}

bpType ResultOf(const bpType& signature) {
    return signature.args.empty() ? bpType() : signature.args.back();
}

std::string ParameterName(const std::vector<bpParam*>& params, size_t i) {
    return i < params.size() && params[i] != nullptr ? Name(params[i]->name) : "";
}

void AddParameterList(PaletteEntryText& out, const bpType& signature, const std::vector<bpParam*>& params) {
    out.Add("(");
    for (size_t i = 0; i < ParameterCount(signature); ++i) {
        if (i > 0) out.Add(", ");
        out.AddType(signature.args[i]);
        const std::string name = ParameterName(params, i);
        if (!name.empty()) out.Add(" " + name);
    }
    out.Add(")");
}

void AddResult(PaletteEntryText& out, const bpType& signature) {
    const bpType result = ResultOf(signature);
    if (result.kind == kTypeVoid) return;
    out.Add(" -> ");
    out.AddType(result);
}

// An operator's symbol for the entry text; null for ordinary names and for
// those shown by name (ToString, Len).
const char* OperatorSymbol(const std::string& name) {
    const char* symbol = OperatorHeader(name);
    if (symbol == nullptr || symbol[0] == '\0' || std::strcmp(symbol, "#") == 0) return nullptr;
    return symbol;
}

} // namespace

void PaletteEntryText::AddType(const bpType& type) {
    const std::string part = TypeToString(type);
    const auto first = int32_t(text.size());
    text += part;
    spans.push_back({first, int32_t(text.size()), PaletteTypeColour(type)});
}

int32_t PaletteTypeColour(const bpType& type) {
    return int32_t(PackPinColour(PinTypeColour(type)));
}

std::string PaletteCategory(const std::string& n, bool dataObjectClass) {
    std::string category;
    if (StartsWith(n, "b2") || n == "userdata") category = "Box2D";
    if (dataObjectClass) category = "Tessarline Objects";
    if (n.find("[]") != std::string::npos || n.find("Func<") != std::string::npos) category = "_Arrays";
    if (StartsWith(n, "vec") || StartsWith(n, "mat") || OneOf(n, {"rect", "point", "Math", "Random"}))
        category = "Math";
    if (OneOf(n, {"Graphics", "Picture", "Tween", "Movie", "Color"})) category = "Graphics";
    if (OneOf(n, {"Directory", "File"})) category = "FileSystem";
    return category;
}

PaletteEntryText ClassEntryText(const std::string& n) {
    PaletteEntryText out;
    out.Add(n + " -> ");
    const auto first = int32_t(out.text.size());
    out.Add("Class<" + n + ">");
    out.spans.push_back({first, int32_t(out.text.size()), PaletteTypeColour(bpType(kClassValueKind))});
    return out;
}

PaletteEntryText MethodEntryText(const FunctionDef& f, bool construct) {
    PaletteEntryText out;
    const std::string name = Name(f.name);
    if (const char* symbol = OperatorSymbol(name)) {
        const size_t count = ParameterCount(f.type);
        if (count == 1) out.Add(symbol);
        for (size_t i = 0; i < count; ++i) {
            if (i > 0) out.Add(std::string(" ") + symbol + " ");
            out.AddType(f.type.args[i]);
        }
        if (construct) out.Add("Construct");
    } else {
        out.Add(construct ? name + "Construct" : name);
        AddParameterList(out, f.type, f.params);
    }
    AddResult(out, f.type);
    return out;
}

PaletteEntryText InterfaceEntryText(const IFunctionDef& f) {
    PaletteEntryText out;
    out.Add(Name(f.name));
    AddParameterList(out, f.type, f.params);
    AddResult(out, f.type);
    return out;
}

PaletteEntryText MemberEntryText(const std::string& name, const bpType& type) {
    PaletteEntryText out;
    out.Add(name + " -> ");
    out.AddType(type);
    return out;
}

bool ClassEntryFits(const ClassDef& c, const PaletteClassFilter& filter) {
    if (!filter.active) return true;
    if (!filter.fromOutput) return false;
    return NamesClass(filter.type, c) || KindOf(filter.type.classDef, &c);
}

bool MethodEntryFits(const FunctionDef& f, const PaletteClassFilter& filter) {
    if (!filter.active) return true;
    if (filter.fromOutput) return ParameterCount(f.type) > 0 && SomeParameterTakes(f.type, filter.type);
    if (f.type.args.empty()) return false;
    const bpType result = ResultOf(f.type);
    return Accepts(filter.type, result) || (result.kind != kTypeVoid && filter.type.kind == kTypeAny);
}

bool FunctionEntryFits(const ClassDef& c, const IFunctionDef& f, const PaletteClassFilter& filter) {
    if (!filter.active) return true;
    if (filter.fromOutput) return ParameterCount(f.type) > 0 && SomeParameterTakes(f.type, filter.type);
    if (NamesClass(filter.type, c)) return true;
    if (ReferenceKind(filter.type.kind) && KindOf(&c, filter.type.classDef)) return true;
    return !f.type.args.empty() && Accepts(filter.type, ResultOf(f.type));
}

bool MemberEntryFits(const ClassDef& c, const bpType& memberType, const PaletteClassFilter& filter) {
    if (!filter.active) return true;
    if (filter.fromOutput) return NamesClass(filter.type, c) || KindOf(filter.type.classDef, &c);
    return memberType.Equals(filter.type) || KindOf(memberType.classDef, filter.type.classDef);
}
