// The block dialogs' working copies and their rules.

#include "blocks/BlockDialogModels.h"

#include "blocks/BlockDialogCommit.h"
#include "blocks/BlockDrawing.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"

#include <algorithm>

namespace {

// Row tags of the type chooser: a heading, a class or built-in kind, and an enum. Apply ignores
// the headings.
constexpr int32_t kTagCategory = 0;
constexpr int32_t kTagType = 2;
constexpr int32_t kTagEnum = 3;

// Turns a symbol without text into an empty string, so that callers can compare and search without
// a null check.
std::string Name(int16_t id) {
    const char* text = SymbolName(id);
    return text != nullptr ? text : "";
}

// An empty filter lets everything through, even an empty name; any other filter must occur
// somewhere in the name, whatever the case.
bool Matches(const std::string& text, const std::string& filter) {
    return filter.empty() || (!text.empty() && FindNoCase(text, filter) >= 0);
}

// False for template instances and arrays, such as "Map<int,float>" or "int[]", which would
// otherwise stand in the chooser beside the plain classes.
bool PlainName(const std::string& name) {
    return name.find('<') == std::string::npos && name.find('[') == std::string::npos;
}

bool CommonSuperclassTest(const ClassDef& c) {
    return c.isInterface == 0 && c.isSealed == 0 && c.isStruct == 0 && c.isHandle == 0;
}

bool HasConstructor(const ClassDef& c) {
    return c.constructors != nullptr && !c.constructors->functions.empty();
}

bool EndsWithBracket(const std::string& name) {
    return !name.empty() && name.back() == ']';
}

// Table entries can be null; they are skipped here so that the callbacks can take a reference.
template <class F> void EachClass(const SymbolMap<ClassDef*>& table, F&& fn) {
    table.ForEach([&](int16_t, ClassDef* c) {
        if (c != nullptr) fn(*c);
    });
}

} // namespace

// Empty parts count except at the very end: ",IA" gives "" and "IA", "A,,B" gives three parts, but
// "A," gives only "A". Keeping the empty first part is what lets a class have interfaces without a
// superclass.
std::vector<std::string> SplitBlockList(const std::string& text) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            if (start < text.size()) parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// Works on copies, so the block is untouched until the commit. In type.args the parameters come
// first and the return type is last, while names covers the parameters only. A void or any type
// means there is no signature yet: it becomes a function taking "this" of the owner class and
// returning void.
FunctionDialogModel::FunctionDialogModel(const BlockModel& config, const std::string& owner)
    : type(config.classType != nullptr ? *config.classType : bpType()), names(config.names),
      name(config.funcName), flags(config.count), className(owner), isEvent(config.blockType == BlockKindEvent) {
    if (type.kind == kTypeVoid || type.kind == kTypeAny) {
        names.push_back("this");
        type = bpType(kTypeFuncPtr, ClassType(), bpType(kTypeVoid));
    }
    Rebuild();
}

bpType FunctionDialogModel::ClassType() const {
    bpType made(kTypeClass);
    made.name = InternSymbol(className);
    return made;
}

// Brings kind and signature back in line with the name after each change. A destructor or static
// constructor has a fixed signature, so SelectKind resets it and an added argument does not
// survive. For ".ctor" the call to SelectKind comes last, because it reads the first and last
// entries of type.args and needs the list filled.
void FunctionDialogModel::Rebuild() {
    if (name == ".dtor") return SelectKind(2);
    if (name == ".sctor") return SelectKind(3);
    if (name != ".ctor") SelectKind(0);
    if (type.kind == kTypeClass) type.kind = kTypeFuncPtr;
    if (type.args.empty()) type.args.push_back(bpType(kTypeVoid));
    while (type.args.size() < names.size()) type.args.push_back(bpType(kTypeInt));
    if (name == ".ctor") SelectKind(1);
}

// SelectKind and Rebuild call each other. The flag ends the cycle: a nested call only records the
// index and leaves name and type alone.
void FunctionDialogModel::SelectKind(int32_t kind) {
    kindIndex = kind;
    if (inKindChange) return;
    inKindChange = true;
    if (name.empty()) name = "f";
    switch (kind) {
    case 0:
        if (!name.empty() && name[0] == '.') {
            // A static constructor has no "this", so the plain function it turns into starts as
            // static, with all other flags dropped.
            if (name == ".sctor") flags = 1;
            name = "f";
        }
        break;
    case 1: {
        name = ".ctor";
        // A single entry is just the return type, so it must not be taken for the receiver even if
        // it names the class. For class Foo, (int) returning void becomes (Foo, int) returning
        // Foo. A repeated call finds the receiver in place and adds nothing, which matters as
        // every Rebuild comes through here.
        const bool receiverMissing = type.args.size() == 1 || Name(type.args[0].name) != className;
        if (receiverMissing) {
            type.args.insert(type.args.begin(), ClassType());
            names.insert(names.begin(), "this");
        }
        type.args.back() = ClassType();
        break;
    }
    case 2:
        name = ".dtor";
        names = {"this"};
        type = bpType(kTypeMemFuncPtr, ClassType(), bpType(kTypeVoid));
        break;
    case 3:
        name = ".sctor";
        names.clear();
        type = bpType(kTypeFuncPtr, bpType(kTypeVoid));
        break;
    default: break;
    }
    Rebuild();
    inKindChange = false;
}

// Moves the receiver along with the flag: for class Foo, args [Foo, int, void] become [int, void]
// and back. The IsStatic tests keep a repeated call from removing a real parameter or adding a
// second "this".
void FunctionDialogModel::SetStatic(bool on) {
    if (on && !IsStatic()) {
        if (!type.args.empty()) type.args.erase(type.args.begin());
        if (!names.empty()) names.erase(names.begin());
        SetVirtual(false);
        flags |= 1;
    } else if (!on && IsStatic()) {
        type.args.insert(type.args.begin(), ClassType());
        names.insert(names.begin(), "this");
        flags &= ~1;
    }
    Rebuild();
}

// A virtual function needs a receiver, so turning it on takes static off, and SetStatic(true)
// clears virtual in turn. The two do not loop, since neither calls the other on its opposite path.
void FunctionDialogModel::SetVirtual(bool on) {
    if (on) {
        flags |= 4;
        SetStatic(false);
    } else {
        flags &= ~4;
    }
    Rebuild();
}

void FunctionDialogModel::AddArg() {
    // The new int goes in front of the return type, which must stay last: [Foo, void] becomes
    // [Foo, int, void]. Its name can simply be appended, as names has no entry for the return
    // type.
    type.args.insert(type.args.empty() ? type.args.end() : type.args.end() - 1, bpType(kTypeInt));
    names.push_back("a");
    Rebuild();
}

void FunctionDialogModel::RemoveArg(size_t index) {
    // The check against names protects the return type, which sits one past the last parameter.
    if (index >= names.size() || index >= type.args.size()) return;
    type.args.erase(type.args.begin() + std::ptrdiff_t(index));
    names.erase(names.begin() + std::ptrdiff_t(index));
    Rebuild();
}

// Row 0 of a non-static function is the receiver, whose type follows from the class. An event's
// first row stays editable, but RowRemovable still keeps it from being removed.
bool FunctionDialogModel::RowLocked(size_t index) const {
    return index == 0 && !IsStatic() && !isEvent;
}

bool FunctionDialogModel::RowRemovable(size_t index) const {
    return index != 0 || IsStatic();
}

std::string FunctionDialogModel::ArgTypeText(size_t index) const {
    return index < type.args.size() ? TypeToString(type.args[index]) : std::string();
}

std::string FunctionDialogModel::ReturnTypeText() const {
    return type.args.empty() ? std::string() : TypeToString(type.args.back());
}

// Takes the list from ClassBaseText apart: the first part is the superclass, possibly empty, and
// the rest are interfaces. A missing name, or the placeholder "interface", is replaced in the
// configuration itself as well as in the working copy.
ClassDialogModel::ClassDialogModel(BlockModel& config) : interfaces(SplitBlockList(config.funcName)) {
    if (!interfaces.empty()) {
        superclass = interfaces.front();
        interfaces.erase(interfaces.begin());
    }
    if (config.className.empty() || config.className == "interface") config.className = "class1";
    name = config.className;
}

// Each table has its own test besides the common one: game classes need a name, built-in ones a
// constructor and no array name, and those of the kind table a first token other than -1.
std::vector<std::string> ClassDialogModel::SuperclassNames() {
    std::vector<std::string> found;
    EachClass(GameClassTable(), [&](const ClassDef& c) {
        if (CommonSuperclassTest(c) && !Name(c.name).empty()) found.push_back(Name(c.name));
    });
    EachClass(BuiltinClassTable(), [&](const ClassDef& c) {
        if (CommonSuperclassTest(c) && HasConstructor(c) && !EndsWithBracket(Name(c.name)))
            found.push_back(Name(c.name));
    });
    EachClass(KindClassTable(), [&](const ClassDef& c) {
        if (CommonSuperclassTest(c) && c.span.firstToken != -1) found.push_back(Name(c.name));
    });
    return found;
}

std::vector<std::string> ClassDialogModel::InterfaceNames() {
    std::vector<std::string> found;
    for (const SymbolMap<ClassDef*>* table : {&GameClassTable(), &BuiltinClassTable(), &KindClassTable()})
        EachClass(*table, [&](const ClassDef& c) {
            if (c.isInterface != 0) found.push_back(Name(c.name));
        });
    return found;
}

// False for an empty or already listed name, compared exactly; the list is then unchanged.
bool ClassDialogModel::AddInterface(const std::string& chosen) {
    if (chosen.empty() || std::find(interfaces.begin(), interfaces.end(), chosen) != interfaces.end()) return false;
    interfaces.push_back(chosen);
    return true;
}

// The index is signed so that a negative one, as from a list without a selection, is ignored like
// one past the end.
void ClassDialogModel::RemoveInterface(int32_t index) {
    if (index >= 0 && size_t(index) < interfaces.size()) interfaces.erase(interfaces.begin() + index);
}

EnumDialogModel::EnumDialogModel(BlockModel& config) : values(SplitBlockList(config.funcName)) {
    if (config.className.empty()) config.className = "enum1";
    name = config.className;
}

// Cleaning also turns a "," into "_", so one value cannot become two when the list is joined and
// split again. "2 D" is stored as "__D".
bool EnumDialogModel::AddValue(const std::string& text) {
    if (text.empty()) return false;
    std::string value = text;
    SanitizeIdentifier(value);
    values.push_back(value);
    return true;
}

void EnumDialogModel::RemoveValue(int32_t index) {
    if (index >= 0 && size_t(index) < values.size()) values.erase(values.begin() + index);
}

TypeChooserModel::TypeChooserModel(const bpType& start, bool voidAllowed) : working(start), allowVoid(voidAllowed) {}

// A generic class is shown with "<>". Its kind code of -1 tells Apply to go by name. The current
// row is found by comparing pointers, so it is marked only if the working type has been resolved
// to this very definition.
void TypeChooserModel::AddTypeRow(std::vector<TypeChooserRow>& rows, const ClassDef& c,
                                  const std::string& filter) const {
    const std::string name = Name(c.name);
    if (!Matches(name, filter)) return;
    rows.push_back({c.typeParams.empty() ? name : name + "<>", kTagType, -1, const_cast<ClassDef*>(&c),
                    nullptr, &c == working.classDef});
}

// Headings are added whatever the filter says, so a group may show up empty. The order of the
// calls is the order of the rows.
std::vector<TypeChooserRow> TypeChooserModel::Fill(const std::string& filter) const {
    std::vector<TypeChooserRow> rows;
    const auto addEnums = [&](const SymbolMap<EnumDef*>& table) {
        table.ForEach([&](int16_t, EnumDef* e) {
            if (e == nullptr || !Matches(Name(e->name), filter)) return;
            rows.push_back({Name(e->name), kTagEnum, -1, nullptr, e, e == working.enumDef});
        });
    };
    rows.push_back({"Basic Types", kTagCategory});
    if (allowVoid && Matches("void", filter))
        rows.push_back({"void", kTagType, kTypeVoid, nullptr, nullptr, working.kind == kTypeVoid});
    // These kinds have a code of their own instead of a class definition, so the current one is
    // recognised by kind.
    const std::pair<const char*, int32_t> templated[] = {
        {"FuncPtr<>", kTypeFuncPtr}, {"MemFuncPtr<>", kTypeMemFuncPtr}, {"Func<>", kTypeFunc}, {"Array<>", kTypeArray}};
    for (const auto& [text, code] : templated)
        if (Matches(text, filter)) rows.push_back({text, kTagType, code, nullptr, nullptr, working.kind == code});
    EachClass(KindClassTable(), [&](const ClassDef& c) {
        if (Name(c.name) != "any") AddTypeRow(rows, c, filter);
    });
    rows.push_back({"Internal Classes", kTagCategory});
    addEnums(BuiltinEnumTable());
    EachClass(BuiltinClassTable(), [&](const ClassDef& c) {
        if (PlainName(Name(c.name))) AddTypeRow(rows, c, filter);
    });
    rows.push_back({"Blocks", kTagCategory});
    EachClass(GameClassTable(), [&](const ClassDef& c) {
        if (PlainName(Name(c.name))) AddTypeRow(rows, c, filter);
    });
    addEnums(GameEnumTable());
    return rows;
}

// Replaces the working type entirely, so arguments chosen earlier are lost. Classes and enums both
// start as a named class type, which is then resolved.
void TypeChooserModel::Apply(const TypeChooserRow& row) {
    if (row.tag == kTagCategory) return;
    if (row.kindCode >= 0) {
        working = bpType(uint8_t(row.kindCode));
    } else {
        working = bpType(kTypeClass);
        working.name = row.cls != nullptr ? row.cls->name : row.enumDef->name;
    }
    // A name listed in TypeNameTable stands for a primitive and is swapped for its kind; symbol 0
    // means no name and is left out.
    if (const uint8_t* primitive = TypeNameTable().Find(working.name); primitive != nullptr && working.name != 0)
        working = bpType(*primitive);
    CompileContext context;
    // Resolving must come before the count below, which reads classDef to learn how many type
    // parameters there are.
    working.Resolve(context, nullptr);
    const bool function = working.kind == kTypeFuncPtr || working.kind == kTypeMemFuncPtr || working.kind == kTypeFunc;
    size_t needed = function || working.kind == kTypeArray ? 1 : 0;
    if (working.classDef != nullptr && !working.classDef->typeParams.empty())
        needed = working.classDef->typeParams.size();
    // Fills the arguments with defaults so that the type is complete at once: a function kind gets
    // a void return, an array gets int, and a class with two type parameters gets int twice.
    while (working.args.size() < needed)
        working.args.push_back(bpType(function && working.args.size() + 1 == needed ? kTypeVoid : kTypeInt));
}
