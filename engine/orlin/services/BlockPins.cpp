// The pins of each block kind, from its kind, its type text, its name or
// signature text and its count; and the parsers of type texts.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/LogWithTexts.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"
#include "orlin/frontend/ErrorListener.h"
#include "orlin/frontend/OrlinParse.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "orlin/frontend/TypeText.h"
#include "orlin/services/BlockModel.h"

#include "OrlinParser.h"

#include <algorithm>
#include <cctype>

namespace {

const bpType kExec(2);
const bpType kLink(1);
const bpType kStateLink(23);
// Also the output type of kinds 6 and 7 when the class has no member of the given name.
const bpType kVoid(kTypeVoid);

bpType Kind(uint8_t kind) {
    return bpType(kind);
}

// Resolves against the engine's and the game's classes in a context of its
// own. The classes the resolution made (template instances) join the global
// table where it has no entry of that name yet: an editor block never
// replaces a class the engine or a script declared.
void ResolveType(bpType& type) {
    CompileContext context;
    type.Resolve(context, nullptr);
    context.classes.ForEach([](int16_t symbol, ClassDef* made) {
        if (made == nullptr) return;
        ClassDef** existing = BuiltinClassTable().Find(symbol);
        // The table may already hold this very class, and then there is nothing to add or keep. If
        // it holds a different class under the name, that entry stays, but the new class is still
        // kept because the resolved type points at it.
        if (existing != nullptr && *existing == made) return;
        if (existing == nullptr) BuiltinClassTable().FindOrInsert(symbol) = made;
        // Made here, and pointed at by the type: kept for the run.
        KeepForRun(made);
    });
}

// Takes and returns a copy, so a freshly built type can be resolved inside an expression while the
// caller's original stays as it was.
bpType Resolved(bpType type) {
    ResolveType(type);
    return type;
}

// Null stands both for a name the class does not have and for an entry that holds null.
INode* MemberOf(const ClassDef& found, int16_t symbol) {
    INode* const* member = found.members.Find(symbol);
    return member != nullptr ? *member : nullptr;
}

// The first function of an overload set, else the member itself.
INode* FirstOverload(INode* member) {
    if (member != nullptr && member->tag == kTagOverloadNode) {
        auto* set = static_cast<OverloadNode*>(member);
        return set->functions.empty() ? nullptr : set->functions.front();
    }
    return member;
}

// For both kinds of function this is the function type, whose last argument is the result and
// whose earlier ones are the parameters. The pointer leads into the member, so callers copy the
// type before changing it.
const bpType* MemberType(INode* member) {
    if (member == nullptr) return nullptr;
    if (member->tag == kTagFunctionDef) return &static_cast<FunctionDef*>(member)->type;
    if (member->tag == kTagIFunctionDef) return &static_cast<IFunctionDef*>(member)->type;
    return member->GetType();
}

// The overload whose function type equals wanted, retried as a method type.
FunctionDef* PickOverload(const OverloadNode& overloads, bpType& wanted, bool& asMethod) {
    if (FunctionDef* found = overloads.FindBySignature(wanted)) return found;
    wanted.kind = kTypeMemFuncPtr;
    asMethod = true;
    return overloads.FindBySignature(wanted);
}

// Input ids run from 0 to 999 (outputs from 1000): a stored count beyond
// that makes no more pins than the ids can name.
constexpr int32_t kMaxRepeatedPins = 999;

// For kinds that need at least one repeated pin: a count of 0 or -5 gives 1, and 5000 gives 999.
int32_t Repetitions(int32_t count) {
    return std::clamp(count, 1, kMaxRepeatedPins);
}

// Unlike Repetitions this lets zero through, for kinds whose repeated pins may be absent; a
// negative count also gives none.
int32_t Repeated(int32_t count) {
    return std::clamp(count, 0, kMaxRepeatedPins);
}

// An unnamed pin is the fallback: the result is empty when the member is not a function, the index
// is past its parameters or the parameter is null.
std::string ParameterName(INode* chosen, size_t index) {
    const std::vector<bpParam*>* params = nullptr;
    if (chosen->tag == kTagFunctionDef) params = &static_cast<FunctionDef*>(chosen)->params;
    if (chosen->tag == kTagIFunctionDef) params = &static_cast<IFunctionDef*>(chosen)->params;
    if (params == nullptr || index >= params->size() || (*params)[index] == nullptr) return {};
    return SymbolName((*params)[index]->name);
}

bool StartsWith(const std::string& text, const char* prefix) {
    // With a start position of 0, rfind can match at the beginning alone, so the rest of the text
    // is not searched.
    return text.rfind(prefix, 0) == 0;
}

// Tells a bare name from a signature text: "Run_2" passes, while "2Run", ".ctor(" and the empty
// text do not. The casts matter because the cctype functions are undefined for negative char
// values.
bool IsPlainName(const std::string& text) {
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0])) != 0) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == '_' || std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// A name alone reads as the function type of that name without a signature,
// as the parser's repair of the text would give it.
bpType NamedFunction(const std::string& name) {
    bpType type(kTypeFuncPtr);
    type.name = InternSymbol(name);
    return type;
}

} // namespace

// A well-formed type text is read directly (TypeText.h); only a text with
// a syntax error takes the generated parser, for its partial type.
std::vector<bpType> ParseTypes(const std::string& text) {
    if (text.empty()) return {};
    if (std::vector<bpType> read; ReadTypeListText(text, read)) return read;
    CompileContext context;
    OrlinParse parse(text, context);
    antlr4::ParserRuleContext* root = parse.Run([](OrlinParser& p) { return p.types(); });
    antlrcpp::Any built = BuildTreeOf(root, context);
    return built.is<std::vector<bpType>>() ? built.as<std::vector<bpType>>() : std::vector<bpType>();
}

// Falls back to the any type for an empty text and for a text whose tree yields no type, so
// callers get a usable type in either case. Nothing is resolved here.
bpType ParseType(const std::string& text) {
    if (text.empty()) return Kind(kTypeAny);
    if (bpType read; ReadSignatureText(text, read)) return read;
    CompileContext context;
    OrlinParse parse(text, context);
    antlr4::ParserRuleContext* root = parse.Run([](OrlinParser& p) { return p.typeList(); });
    antlrcpp::Any built = BuildTreeOf(root, context);
    return built.is<bpType>() ? built.as<bpType>() : Kind(kTypeAny);
}

// The variant for a single type, which logs the syntax errors it meets and still returns whatever
// type could be built. "ref " is cut off before reading and put back as a flag: "ref int" is read
// as "int" and then gets isRef = 1.
bpType ParseTypeChecked(const std::string& text) {
    // Answered before any reader sees it, so the bare word gives the enum kind directly.
    if (text == "enum") return Kind(kTypeEnum);
    if (text.empty()) return Kind(kTypeAny);
    const bool byReference = StartsWith(text, "ref ");
    const std::string rest = byReference ? text.substr(4) : text;
    if (bpType read; ReadTypeText(rest, read)) {
        if (byReference) read.isRef = 1;
        return read;
    }
    CompileContext context;
    OrlinParse parse(rest, context);
    antlr4::ParserRuleContext* root =
        parse.RunOnce(antlr4::atn::PredictionMode::LL_EXACT_AMBIG_DETECTION, [](OrlinParser& p) { return p.typeEof(); });
    antlrcpp::Any built = BuildTreeOf(root, context);
    for (const CompileErrorRecord& error : context.errors) LogWithArgument(2, L"%s", " " + error.message);
    bpType type = built.is<bpType>() ? built.as<bpType>() : Kind(kTypeAny);
    if (byReference) type.isRef = 1;
    return type;
}

// Rebuilds both pin lists from nothing, so references to earlier pins do not survive a call. Kinds
// with fixed pins return from the first switch without reading className. The others parse and
// resolve it into classType, and AddKindPins then works from that type.
void BlockModel::BuildPins() {
    inputs.clear();
    outputs.clear();
    switch (blockType) {
    case 0:
        for (int32_t i = 0; i < Repeated(count); ++i) outputs.emplace_back("", kLink);
        return;
    case 8:
        for (int32_t i = 0; i < Repetitions(count); ++i) inputs.emplace_back("", Kind(kTypeString));
        outputs.emplace_back("", Kind(kTypeString));
        return;
    case 19:
        inputs = {{"", kExec}, {"if", Kind(kTypeBool)}};
        outputs = {{"", kExec}, {"true", kExec}, {"false", kExec}};
        return;
    case 23:
    case 31: inputs = {{"", kExec}}; return;
    case 24:
        inputs = {{"", kExec}, {"cond", Kind(kTypeBool)}};
        outputs = {{"", kExec}, {"do", kExec}};
        return;
    case 28:
        inputs = {{"from", Kind(kTypeInt)}, {"to", Kind(kTypeInt)}};
        outputs = {{"", Kind(kTypeRange)}};
        return;
    case 33:
        // The two named outputs come first, so the state links start at output index 2; with a
        // count of 3 they take indexes 2 to 4.
        inputs = {{"", kLink}, {"", kExec}};
        outputs = {{"OnEnter", kExec}, {"OnExit", kExec}};
        for (int32_t i = 0; i < Repeated(count); ++i) outputs.emplace_back("", kStateLink);
        return;
    case 34: return;
    default: break;
    }
    // These statement kinds get their execution pins ahead of all others. Their cases in
    // AddKindPins must therefore append to the lists; assigning a whole list there would drop
    // these pins.
    if (blockType == 15 || blockType == 17 || blockType == 18 || blockType == 21) {
        inputs.emplace_back("", kExec);
        outputs.emplace_back("", kExec);
    }
    const bool functionPointer = StartsWith(className, "FuncPtr_");
    // Turns a flattened name back into type text: "FuncPtr_int_void_" becomes "FuncPtr,int,void,",
    // then index 7 is set to '<' and the last character to '>', giving "FuncPtr<int,void>". Index
    // 10 is the same place in the longer prefix. className itself is changed, so a second build no
    // longer finds the prefix and leaves the text alone.
    if ((functionPointer || StartsWith(className, "MemFuncPtr_")) && !className.empty()) {
        std::replace(className.begin(), className.end(), '_', ',');
        className[functionPointer ? 7 : 10] = '<';
        className.back() = '>';
    }
    *classType = ParseTypeChecked(className);
    // Must come before AddKindPins, which reads classDef once at its start and looks members up
    // through it.
    ResolveType(*classType);
    AddKindPins();
}

// c refers to the block's own type, so arguments filled in through classType below are visible
// through c as well. Needs the type already parsed and resolved by BuildPins.
void BlockModel::AddKindPins() {
    const bpType& c = *classType;
    ClassDef* d = c.classDef;
    switch (blockType) {
    case 1: inputs.emplace_back("", kLink); outputs.emplace_back("", kExec); return;
    case 2: inputs.emplace_back("", kLink); return;
    case 3:
        inputs = {{"", kLink}, {"value", c}};
        outputs = {{"get", kLink}, {"set", kLink}};
        return;
    case 4: inputs = {{"", kLink}, {"value", c}}; return;
    case 5: outputs.emplace_back("", c); return;
    case 6:
    case 7: {
        // Without a class there is no member to look up. AddCallPins returns at once in that case,
        // so the block ends up with no pins.
        if (d == nullptr) {
            AddCallPins(false);
            return;
        }
        // Kind 6 reads the member from an object and so takes that object as input; kind 7 has no
        // such pin.
        if (blockType == 6) inputs.emplace_back("", c);
        INode* member = FirstOverload(MemberOf(*d, InternSymbol(funcName)));
        const bpType* type = MemberType(member);
        // A copy, because the lines below may change the kind and remove an argument, which must
        // not reach the member's declared type.
        bpType result = type != nullptr ? *type : kVoid;
        // A method read from an object becomes a plain function, as the input pin already supplies
        // the object. Arguments {Foo, int, bool} turn into {int, bool}: the object goes, the
        // parameter and the result stay.
        if (blockType == 6 && member != nullptr && member->tag == kTagFunctionDef && result.kind == kTypeMemFuncPtr) {
            result.kind = kTypeFunc;
            if (!result.args.empty()) result.args.erase(result.args.begin());
        }
        outputs.emplace_back("", result);
        return;
    }
    case 9:
        inputs.emplace_back("", Resolved(bpType::ClassNamed("object")));
        outputs.emplace_back("", Kind(kTypeBool));
        return;
    case 10:
        // funcName holds the type of the value put in; when it is empty, any object is accepted.
        inputs.emplace_back("", funcName.empty() ? Resolved(bpType::ClassNamed("object")) : Resolved(ParseTypeChecked(funcName)));
        outputs.emplace_back("", c);
        return;
    case 11: inputs = {{"", c}, {"", c}}; outputs.emplace_back("", c); return;
    case 12: {
        // An array without a stated type becomes an array of any. The argument is stored in the
        // block's type, so the output pin carries it too.
        if (c.kind == kTypeAny && classType->args.empty()) classType->args.push_back(Kind(kTypeAny));
        const bpType element = classType->args.empty() ? Kind(kTypeAny) : classType->args[0];
        for (int32_t i = 0; i < Repetitions(count); ++i) inputs.emplace_back("", element);
        outputs.emplace_back("", *classType);
        return;
    }
    case 13: {
        // The pins come from the first overload of the class's index member. Its arguments end
        // with the result, so {Foo, int, string} gives the inputs Foo and int and the output
        // string.
        INode* index = d != nullptr ? FirstOverload(MemberOf(*d, kSymIndex)) : nullptr;
        if (index == nullptr || index->tag != kTagFunctionDef || static_cast<FunctionDef*>(index)->type.args.empty()) {
            AddCallPins(false);
            return;
        }
        const std::vector<bpType>& args = static_cast<FunctionDef*>(index)->type.args;
        for (size_t i = 0; i + 1 < args.size(); ++i) inputs.emplace_back("", args[i]);
        outputs.emplace_back("", args.back());
        return;
    }
    case 14:
    case 15: AddCallPins(blockType == 15); return;
    case 16:
    case 17: {
        // The function's type comes from funcName, not from the class text. If it reads as any,
        // its parameters are unknown and the func pin stays alone.
        const bpType function = Resolved(ParseTypeChecked(funcName));
        inputs.emplace_back("func", function);
        if (function.kind == kTypeAny) return;
        for (size_t i = 0; i + 1 < function.args.size(); ++i) inputs.emplace_back("", function.args[i]);
        // Kind 16 is the expression form and offers the result unless it is void. Kind 17 is the
        // statement form: it has execution pins from BuildPins and no result pin.
        if (blockType == 16 && !function.args.empty() && function.args.back().kind != kTypeVoid)
            outputs.emplace_back("", function.args.back());
        return;
    }
    case 18: inputs.emplace_back("", c); return;
    case 20:
        inputs.emplace_back("", kExec);
        // With a void type there is no value to hand over, so the execution pin is the single
        // input.
        if (c.kind != kTypeVoid) inputs.emplace_back("", c);
        return;
    case 21: inputs.emplace_back("", c); inputs.emplace_back("", c); return;
    case 22: outputs = {{"", c}, {"", kExec}}; return;
    case 25:
        inputs = {{"", kExec}, {"value", c}};
        outputs = {{"", kExec}, {"foreach", kExec}};
        FindElementType();
        // The loop variable needs a name, and the default is written back into the block, not just
        // used for the pins.
        if (funcName.empty()) funcName = "i";
        return;
    case 26:
        inputs = {{"", kExec}, {"while", Kind(kTypeBool)}};
        outputs = {{"", kExec}, {"var", kExec}, {"incr", kExec}, {"do", kExec}};
        return;
    case 27:
        inputs = {{"", kExec}, {"on", c}};
        outputs = {{"", kExec}, {"default", kExec}};
        // Each round adds one input and one output, so case i sits at index 2 + i in both lists,
        // after the two fixed pins. A count of 2 gives four inputs and four outputs.
        for (int32_t i = 0; i < Repetitions(count); ++i) {
            inputs.emplace_back("", c);
            outputs.emplace_back("", kExec);
        }
        return;
    case 29: {
        // A map without stated types gets any for both key and value, stored in the block's type
        // so that the output pin shows both arguments.
        if (c.kind == kTypeAny && classType->args.empty()) classType->args = {Kind(kTypeAny), Kind(kTypeAny)};
        const std::vector<bpType>& args = classType->args;
        const bpType key = args.size() > 0 ? args[0] : Kind(kTypeAny);
        const bpType value = args.size() > 1 ? args[1] : Kind(kTypeAny);
        // Keys and values alternate: pair i takes the inputs 2i and 2i + 1.
        for (int32_t i = 0; i < Repetitions(count); ++i) {
            inputs.emplace_back("", key);
            inputs.emplace_back("", value);
        }
        outputs.emplace_back("", *classType);
        return;
    }
    case 30:
        inputs = {{"isA", Kind(kTypeBool)}, {"A", c}, {"B", c}};
        outputs.emplace_back("", c);
        return;
    default: AddCallPins(false); return;
    }
}

// A call of a function, method or constructor named by its signature text
// or by its name alone. A class the tables do not hold (yet: a class of
// the game's blocks, an event's function type) offers nothing to pick, so
// its text is not read: a name alone would only log a syntax error at
// every load.
void BlockModel::AddCallPins(bool forStatement) {
    ClassDef* d = classType->classDef;
    if (d == nullptr) return;
    // A bare name is wrapped without parsing, as it is not a signature and would not read as one.
    // Any other text goes through ParseType, which yields the any type when nothing can be built.
    bpType wanted = Resolved(IsPlainName(funcName) ? NamedFunction(funcName) : ParseType(funcName));
    INode* chosen = nullptr;
    bool asMethod = wanted.kind == kTypeMemFuncPtr;
    const bool constructor = StartsWith(funcName, ".ctor(");
    if (constructor) {
        if (d->constructors == nullptr) return;
        chosen = PickOverload(*d->constructors, wanted, asMethod);
    } else {
        INode* member = MemberOf(*d, wanted.name);
        // The second lookup uses the whole text as the name, for when the name in the parsed type
        // leads to no member.
        if (member == nullptr) member = MemberOf(*d, InternSymbol(funcName));
        if (member != nullptr && member->tag == kTagOverloadNode)
            member = PickOverload(*static_cast<OverloadNode*>(member), wanted, asMethod);
        chosen = member;
    }
    // Fields and failed searches end here without pins. Past this line MemberType cannot return
    // null, since both remaining tags have a function type.
    if (chosen == nullptr || (chosen->tag != kTagFunctionDef && chosen->tag != kTagIFunctionDef)) return;
    const std::vector<bpType>& args = MemberType(chosen)->args;
    // The requested signature decides whether there is a result pin, but the pin's type is taken
    // from the function found. A request without arguments gets no result pin, nor does a
    // statement.
    if (!wanted.args.empty() && wanted.args.back().kind != kTypeVoid && !forStatement && !args.empty())
        outputs.emplace_back("", args.back());
    // A constructor matched as a method type has the object under construction as its first
    // argument, which the user does not supply. With {Foo, int, void} the loop starts at 1 and
    // stops before the result, leaving the one pin int.
    const size_t first = constructor && asMethod ? 1 : 0;
    for (size_t i = first; i + 1 < args.size(); ++i) inputs.emplace_back(ParameterName(chosen, i), args[i]);
}

// Sets the type of the loop variable by trying the enumerator, then the index member, then the
// built-in array and range kinds. If none applies, elementType keeps its earlier value.
void BlockModel::FindElementType() {
    const bpType& c = *classType;
    if (ClassDef* d = c.classDef) {
        const bpType* enumerate = MemberType(FirstOverload(MemberOf(*d, kSymGetEnumerator)));
        if (enumerate != nullptr && !enumerate->args.empty()) {
            bpType enumerator = enumerate->args.back();
            // The result type of a member may not be bound to its class yet, and Current can be
            // looked up only through that class.
            if (enumerator.classDef == nullptr) ResolveType(enumerator);
            if (enumerator.classDef != nullptr)
                if (const bpType* current = MemberType(FirstOverload(MemberOf(*enumerator.classDef, kSymCurrent))))
                    *elementType = *current;
            // Having an enumerator settles the question: the index member is not tried, even if no
            // Current was found.
            return;
        }
        const bpType* index = MemberType(FirstOverload(MemberOf(*d, kSymIndex)));
        if (index != nullptr && !index->args.empty()) {
            *elementType = index->args.back();
            return;
        }
    }
    // Also reached by a class that has neither member. An array gives its first argument, and a
    // range counts in int.
    if (c.kind == kTypeArray && !c.args.empty()) *elementType = Resolved(c.args[0]);
    else if (c.kind == kTypeRange) *elementType = Resolved(Kind(kTypeInt));
}
