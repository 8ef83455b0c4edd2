// The tree creator's type declarations and their members: enums, classes,
// structs, interfaces, extensions, fields, properties, methods and the
// constructor forms.

#include "orlin/frontend/OrlinTreeCreator.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/frontend/TreeResults.h"

using namespace orlin_tree;

namespace {

using ParamList = std::vector<std::unique_ptr<bpParam>>;
using VariableList = std::vector<std::unique_ptr<VariableDef>>;

// The explicit receiver of a method or accessor.
void PrependThis(std::vector<bpParam*>& params, const bpType& ownType) {
    auto self = std::make_unique<bpParam>();
    self->type = ownType;
    self->name = kSymThis;
    // Room is made while self still owns the parameter: the insert then needs no allocation that
    // could throw after release() and lose it.
    params.reserve(params.size() + 1);
    params.insert(params.begin(), self.release());
}

// Also stands for a template parameter, which is written as a class type that has the parameter's
// name and no arguments.
bpType ClassType(int16_t name) {
    bpType type(kTypeClass);
    type.name = name;
    return type;
}

// A class's own type: its name with its template parameters as arguments.
bpType OwnType(int16_t name, const std::vector<int16_t>& typeParams) {
    // A class Box with parameters T and U gives the type Box with the arguments T and U, in the
    // order they were declared.
    bpType type = ClassType(name);
    for (int16_t param : typeParams) type.args.push_back(ClassType(param));
    return type;
}

// A null list, from a declaration without template parameters, gives an empty vector, so callers
// pass tparams on unchecked.
std::vector<int16_t> TypeParamsOf(OrlinParser::NamelistContext* names) {
    std::vector<int16_t> params;
    if (names != nullptr)
        for (auto* name : names->NAME()) params.push_back(SymbolOf(name));
    return params;
}

// A declaration whose name is not present still gets a node, with -1 in place of a symbol.
int16_t ClassNameOf(antlr4::Token* name) {
    return Present(name) ? SymbolOf(name) : int16_t{-1};
}

// The value of an integer literal's text: hexadecimal after "0x", else
// decimal; a trailing 'l' or 'L' is no digit; wraps at 32 bits.
uint32_t EnumValueOf(const std::string& text) {
    // The second character alone decides the base. "0x1F" starts at index 2 and gives 1, then 1 *
    // 16 + 15 = 31. Characters are not checked to be digits, so the text must come from an integer
    // literal.
    const bool hex = text.size() > 1 && (text[1] == 'x' || text[1] == 'X');
    uint32_t value = 0;
    for (size_t i = hex ? 2 : 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'l' || c == 'L') break;
        if (!hex) {
            value = value * 10 + static_cast<uint32_t>(c - '0');
            continue;
        }
        // Relies on the ASCII order of digits, then capitals, then small letters: '7' gives 55 -
        // 48 = 7, 'B' gives 66 - 55 = 11 and 'b' gives 98 - 87 = 11.
        const uint32_t digit = c <= '9' ? static_cast<uint32_t>(c - 48)
                               : c <= 'F' ? static_cast<uint32_t>(c - 55)
                                          : static_cast<uint32_t>(c - 87);
        value = value * 16 + digit;
    }
    return value;
}

void AddEnumValue(EnumDef& enumDef, std::string name, uint32_t value) {
    EnumValueEntry entry;
    entry.name = std::move(name);
    entry.value = value;
    entry.valueNode = std::make_unique<IntNode>();
    // The entry keeps the unsigned value and the node its signed reading: 0xFFFFFFFF is 4294967295
    // in the entry and -1 in the node.
    entry.valueNode->value = static_cast<int32_t>(value);
    enumDef.entries.push_back(std::move(entry));
}

void AppendVariables(ClassDef& owner, VariableList&& variables) {
    AppendAll(owner.variables, std::move(variables));
}

// ownership / modifier: 1 'unowned', 2 'weak'.
int32_t ModifierOf(OrlinParser::VariableContext* context) {
    // The first test wins, so a declaration with both marks counts as 1.
    if (Present(context->isUnowned)) return 1;
    if (Present(context->isWeak)) return 2;
    return 0;
}

} // namespace

antlrcpp::Any OrlinTreeCreator::visitEnumDef(OrlinParser::EnumDefContext* context) {
    auto enumDef = std::make_unique<EnumDef>();
    enumDef->name = SymbolOf(context->name);
    uint32_t counter = 0;
    // An enum without a value list gives an EnumDef with no entries. When no value has an integer
    // of its own, numbering starts at 0: A, B, C get 0, 1, 2.
    if (context->values != nullptr) {
        for (auto* value : context->values->enumValue()) {
            if (value->t_int() != nullptr) {
                counter = EnumValueOf(FirstTokenText(value->t_int()));
                AddEnumValue(*enumDef, TextOf(value->name), counter);
            } else if (Present(value->name)) {
                AddEnumValue(*enumDef, TextOf(value->name), counter++);
            }
        }
    }
    return antlrcpp::Any(std::move(enumDef));
}

// Template methods first, then the others; "this" for every non-static one.
void OrlinTreeCreator::AddMethods(ClassDef& owner, const std::vector<OrlinParser::TplfunctionContext*>& templates,
                                  const std::vector<OrlinParser::FunctionContext*>& functions,
                                  const bpType& ownType) {
    // The receiver is added here and not in visitFunction or visitTplfunction, because those do
    // not know the owner's type. The null test guards the reads of the method, as TakeDecl may
    // come back empty.
    auto add = [&](std::unique_ptr<FunctionDef> method) {
        if (method != nullptr && method->isStatic == 0) PrependThis(method->params, ownType);
        Append(owner.methods, std::move(method));
    };
    // Two passes over separate lists, so owner.methods is not in source order when a class mixes
    // template methods with others.
    for (auto* method : templates) add(TakeDecl<FunctionDef>(visit(method)));
    for (auto* method : functions) add(TakeDecl<FunctionDef>(visit(method)));
}

// Builds the class in a fixed order: name and type parameters, then variables, methods,
// properties, constructor forms and bases. The own type is computed once the name and parameters
// are known, since each receiver added below copies it.
antlrcpp::Any OrlinTreeCreator::visitClassDef(OrlinParser::ClassDefContext* context) {
    auto classDef = std::make_unique<ClassDef>(SourceSpan::FromContext(context));
    classDef->isSealed = Present(context->isSealed) ? 1 : 0;
    classDef->name = ClassNameOf(context->name);
    classDef->typeParams = TypeParamsOf(context->tparams);
    const bpType ownType = OwnType(classDef->name, classDef->typeParams);
    for (auto* variable : context->variable()) AppendVariables(*classDef, TakeStrict<VariableList>(visit(variable)));
    AddMethods(*classDef, context->tplfunction(), context->function(), ownType);
    for (auto* property : context->classfield()) {
        std::unique_ptr<FieldDef> field = TakeDecl<FieldDef>(visit(property));
        // An automatic property has neither accessor at this point, so it gets no receiver here.
        // For a written setter the receiver goes in front of the new value, giving the parameters
        // this, then newValue.
        if (field != nullptr && field->isStatic == 0) {
            if (field->getter != nullptr) PrependThis(field->getter->params, ownType);
            if (field->setter != nullptr) PrependThis(field->setter->params, ownType);
        }
        Append(classDef->fields, std::move(field));
    }
    // Made even when the class declares no constructor, so a class from this method has an
    // overload node, perhaps with an empty list.
    classDef->constructors = new OverloadNode();
    for (auto* constructor : context->constructor()) {
        std::unique_ptr<FunctionDef> function = TakeDecl<FunctionDef>(visit(constructor));
        if (function == nullptr) continue;
        // Points at the class's single slot for a destructor or static initializer, and is null
        // for an ordinary constructor, which may be overloaded. None of the three forms is given a
        // receiver here.
        FunctionDef** special = function->functionKind == kFunctionDestructor ? &classDef->destructor
                                : function->functionKind == kFunctionStaticInitializer ? &classDef->staticInitializer
                                                                                       : nullptr;
        // The first function of a special kind takes its slot. With two destructors, the first
        // goes to classDef->destructor and the second to duplicateSpecials, so neither is lost nor
        // overwrites the other.
        if (special == nullptr) Append(classDef->constructors->functions, std::move(function));
        else if (*special == nullptr) *special = function.release();
        else Append(classDef->duplicateSpecials, std::move(function));
    }
    if (context->bases != nullptr)
        for (auto* base : context->bases->tplname()) classDef->bases.push_back(TakeStrict<bpType>(visit(base)));
    return antlrcpp::Any(std::move(classDef));
}

// Takes the name, type parameters and variables alone. Unlike visitClassDef it makes no overload
// node for constructors.
antlrcpp::Any OrlinTreeCreator::visitStructDef(OrlinParser::StructDefContext* context) {
    auto classDef = std::make_unique<ClassDef>(SourceSpan::FromContext(context));
    classDef->isStruct = 1;
    classDef->name = ClassNameOf(context->name);
    classDef->typeParams = TypeParamsOf(context->tparams);
    for (auto* variable : context->variable()) AppendVariables(*classDef, TakeStrict<VariableList>(visit(variable)));
    return antlrcpp::Any(std::move(classDef));
}

antlrcpp::Any OrlinTreeCreator::visitInterfaceDef(OrlinParser::InterfaceDefContext* context) {
    auto classDef = std::make_unique<ClassDef>(SourceSpan::FromContext(context));
    classDef->name = ClassNameOf(context->name);
    classDef->isInterface = 1;
    classDef->typeParams = TypeParamsOf(context->tparams);
    // An interface's receiver is the interface without its parameters.
    const bpType ownType = ClassType(classDef->name);
    for (auto* method : context->ifunction()) {
        std::unique_ptr<IFunctionDef> function = TakeDecl<IFunctionDef>(visit(method));
        // There is no static test as in AddMethods: every interface method that was built gets a
        // receiver.
        if (function != nullptr) PrependThis(function->params, ownType);
        Append(classDef->interfaceMethods, std::move(function));
    }
    for (auto* property : context->iclassfield())
        Append(classDef->interfaceProperties, TakeDecl<IFieldDef>(visit(property)));
    return antlrcpp::Any(std::move(classDef));
}

// Keeps the extended type's name and parameters as text, and interns the same strings to build the
// receiver's type. An extension of Box with parameter T gives its non-static functions a receiver
// of type Box with the argument T, the same shape that OwnType gives a class.
antlrcpp::Any OrlinTreeCreator::visitExtensionDef(OrlinParser::ExtensionDefContext* context) {
    auto extension = std::make_unique<ExtensionDef>();
    extension->declSpan = SourceSpan::FromContext(context);
    extension->typeName = TextOf(context->name);
    if (context->tparams != nullptr)
        for (auto* name : context->tparams->NAME()) extension->typeParams.push_back(TextOf(name));
    bpType extended = ClassType(InternSymbol(extension->typeName));
    for (const std::string& param : extension->typeParams) extended.args.push_back(ClassType(InternSymbol(param)));
    auto add = [&](std::unique_ptr<FunctionDef> function) {
        if (function != nullptr && function->isStatic == 0) PrependThis(function->params, extended);
        Append(extension->functions, std::move(function));
    };
    // Template functions come first, as in AddMethods, so extension->functions can differ from
    // source order.
    for (auto* function : context->tplfunction()) add(TakeDecl<FunctionDef>(visit(function)));
    for (auto* function : context->function()) add(TakeDecl<FunctionDef>(visit(function)));
    return antlrcpp::Any(std::move(extension));
}

// Turns one declaration into one object per declarator, for both class variables and VarDefNode.
// Each object gets the span of the whole declaration and the same modifier, while name and initial
// value are its own. Declaration needs a constructor from a SourceSpan and the fields name,
// modifier, init and type.
template <class Declaration>
std::vector<std::unique_ptr<Declaration>> OrlinTreeCreator::BuildDeclarators(OrlinParser::VariableContext* context) {
    std::vector<std::unique_ptr<Declaration>> declarations;
    const SourceSpan span = SourceSpan::FromContext(context);
    auto declare = [&](antlr4::tree::TerminalNode* name) {
        auto declaration = std::make_unique<Declaration>(span);
        declaration->name = SymbolOf(name);
        declaration->modifier = ModifierOf(context);
        return declaration;
    };
    for (auto* declarator : context->variableinner_type()) {
        std::unique_ptr<Declaration> declaration = declare(declarator->NAME());
        if (declarator->explist() != nullptr) {
            // 'Foo f(1, 2)': the creation of a Foo with those arguments.
            auto creation = std::make_unique<NewNode>(SourceSpan::FromContext(declarator->explist()));
            // The declared type is also the type created, so it is built twice for such a
            // declarator: here for the creation and below for the declaration.
            creation->type = TypeOf(context->type());
            AppendAll(creation->args, ExplistOf(declarator->explist()));
            declaration->init = creation.release();
        } else {
            declaration->init = AsNodePointer(declarator->exp()).release();
        }
        // Each declarator gets a bpType of its own, so two variables of one declaration never
        // share a type object through their raw pointers.
        declaration->type = new bpType(TypeOf(context->type()));
        declarations.push_back(std::move(declaration));
    }
    // Typed declarators take precedence: the second loop runs when there are none. A declaration
    // with no declarator of either kind gives an empty list.
    if (!context->variableinner_type().empty()) return declarations;
    // This form leaves declaration->type unset, as it has no written type to read.
    for (auto* declarator : context->variableinner_var()) {
        std::unique_ptr<Declaration> declaration = declare(declarator->NAME());
        declaration->init = AsNodePointer(declarator->exp()).release();
        declarations.push_back(std::move(declaration));
    }
    return declarations;
}

// The template's body is in this source file, so a use with VarDefNode in another one links
// against this instantiation. VariableDef needs no such line, because visitVariable below
// instantiates it.
template std::vector<std::unique_ptr<VarDefNode>>
OrlinTreeCreator::BuildDeclarators<VarDefNode>(OrlinParser::VariableContext* context);

// Static and outlet marks belong to the whole declaration, so each variable in it gets both. The
// result is a VariableList, the type visitClassDef and visitStructDef name when they take it out;
// a change of one needs the other.
antlrcpp::Any OrlinTreeCreator::visitVariable(OrlinParser::VariableContext* context) {
    VariableList variables = BuildDeclarators<VariableDef>(context);
    for (std::unique_ptr<VariableDef>& variable : variables) {
        variable->isStatic = Present(context->isStatic) ? 1 : 0;
        variable->isOutlet = Present(context->isOutlet) ? 1 : 0;
    }
    return antlrcpp::Any(std::move(variables));
}

namespace {

// A getter whose body returns the expression's node.
std::unique_ptr<FunctionDef> ArrowGetter(OrlinParser::ExpContext* expression, NodePtr value) {
    // The getter and its return node both carry the expression's span, as there is no block to
    // take one from. The return type is left to the caller, which knows the property's type.
    auto getter = std::make_unique<FunctionDef>(SourceSpan::FromContext(expression));
    auto body = std::make_unique<ReturnNode>(SourceSpan::FromContext(expression));
    body->value = value.release();
    getter->body = body.release();
    return getter;
}

} // namespace

// Sorts a property into three forms by its getter: a block, an expression or neither. The first
// two get a FunctionDef whose return type is the property's; the third returns early without
// accessors. Receivers are added later, by visitClassDef.
antlrcpp::Any OrlinTreeCreator::visitClassfield(OrlinParser::ClassfieldContext* context) {
    auto field = std::make_unique<FieldDef>(SourceSpan::FromContext(context));
    field->fromSource = 1;
    field->type = TypeOf(context->type());
    field->name = SymbolOf(context->NAME());
    field->isVirtual = Present(context->isVirtual) ? 1 : 0;
    field->isOverride = Present(context->isOverride) ? 1 : 0;
    field->isStatic = Present(context->isStatic) ? 1 : 0;
    field->init = AsNodePointer(context->initExp).release();
    const bool hasSetter = Present(context->setter);
    std::unique_ptr<FunctionDef> getter;
    if (context->getBlock != nullptr) {
        getter = std::make_unique<FunctionDef>(SourceSpan::FromContext(context->getBlock));
        getter->body = TakeNode(visitBlock(context->getBlock)).release();
    } else if (OrlinParser::ExpContext* expression = context->arrowExp != nullptr ? context->arrowExp
                                                                                    : context->getExp) {
        getter = ArrowGetter(expression, AsNodePointer(expression));
    } else {
        // 'get;': an automatic property, with accessors made by the checker.
        field->isAuto = 1;
        // 'get;' alone gives 1, and the same with a setter gives 0. The return below must come
        // before the code that follows, which dereferences getter.
        field->isReadOnly = hasSetter ? 0 : 1;
        return antlrcpp::Any(std::move(field));
    }
    getter->returnType = field->type;
    field->getter = getter.release();
    if (!hasSetter) {
        field->isReadOnly = 1;
    } else if (context->setBlock != nullptr) {
        auto setter = std::make_unique<FunctionDef>(SourceSpan::FromContext(context->setBlock));
        setter->body = TakeNode(visitBlock(context->setBlock)).release();
        // The setter's one written-out parameter has the property's type and a fixed name, under
        // which the block can refer to the assigned value.
        auto newValue = std::make_unique<bpParam>();
        newValue->type = field->type;
        newValue->name = kSymNewValue;
        Append(setter->params, std::move(newValue));
        field->setter = setter.release();
    }
    return antlrcpp::Any(std::move(field));
}

antlrcpp::Any OrlinTreeCreator::visitIclassfield(OrlinParser::IclassfieldContext* context) {
    auto field = std::make_unique<IFieldDef>(SourceSpan::FromContext(context));
    field->type = TypeOf(context->type());
    field->name = SymbolOf(context->NAME());
    // An interface property has no accessor bodies: the presence of a setter is kept as this flag
    // alone.
    field->isReadOnly = Present(context->setter) ? 0 : 1;
    return antlrcpp::Any(std::move(field));
}

namespace {

// A return type; one that error recovery left empty is void.
bool HasReturnType(OrlinParser::TypeContext* rettype) {
    return rettype != nullptr && !rettype->children.empty();
}

} // namespace

antlrcpp::Any OrlinTreeCreator::visitFunction(OrlinParser::FunctionContext* context) {
    auto function = std::make_unique<FunctionDef>(SourceSpan::FromContext(context));
    // Override is tested first, so a method marked both override and virtual gets 2.
    function->virtualKind = Present(context->isOverride) ? 2 : Present(context->isVirtual) ? 1 : 0;
    function->isStatic = Present(context->isStatic) ? 1 : 0;
    function->name = SymbolOf(context->name);
    function->body = TakeNode(visitBlock(context->block())).release();
    AppendAll(function->params, TakeStrict<ParamList>(visitParamlist(context->paramlist())));
    if (HasReturnType(context->rettype)) function->returnType = TypeOf(context->rettype);
    // Must follow the assignment of returnType, which replaces the whole type and would drop the
    // flag.
    if (Present(context->isRef)) function->returnType.isRef = 1;
    return antlrcpp::Any(std::move(function));
}

// Differs from visitFunction in what it records: type parameters are added, while virtualKind and
// the reference flag of the return type are not set.
antlrcpp::Any OrlinTreeCreator::visitTplfunction(OrlinParser::TplfunctionContext* context) {
    auto function = std::make_unique<FunctionDef>(SourceSpan::FromContext(context));
    function->isStatic = Present(context->isStatic) ? 1 : 0;
    function->typeParams = TypeParamsOf(context->tparams);
    function->name = SymbolOf(context->name);
    function->body = TakeNode(visitBlock(context->block())).release();
    AppendAll(function->params, TakeStrict<ParamList>(visitParamlist(context->paramlist())));
    if (HasReturnType(context->rettype)) function->returnType = TypeOf(context->rettype);
    return antlrcpp::Any(std::move(function));
}

// An interface method has a signature but no body; its receiver is put in front of these
// parameters by visitInterfaceDef.
antlrcpp::Any OrlinTreeCreator::visitIfunction(OrlinParser::IfunctionContext* context) {
    auto function = std::make_unique<IFunctionDef>(SourceSpan::FromContext(context));
    function->name = SymbolOf(context->name);
    AppendAll(function->params, TakeStrict<ParamList>(visitParamlist(context->paramlist())));
    function->returnType = TypeOf(context->rettype);
    return antlrcpp::Any(std::move(function));
}

antlrcpp::Any OrlinTreeCreator::visitConstructor(OrlinParser::ConstructorContext* context) {
    auto function = std::make_unique<FunctionDef>(SourceSpan::FromContext(context));
    // Static is tested before the destructor's name, so it decides when both are present.
    // visitClassDef uses the kind to choose between the overload list and the two single slots.
    function->functionKind = Present(context->isStatic) ? kFunctionStaticInitializer
                             : Present(context->dtorName) ? kFunctionDestructor
                                                          : kFunctionConstructor;
    function->body = TakeNode(visitBlock(context->block())).release();
    // A form written without a parameter list has a null context here and keeps params empty.
    if (context->paramlist() != nullptr)
        AppendAll(function->params, TakeStrict<ParamList>(visitParamlist(context->paramlist())));
    for (auto* call : context->subconstructor()) {
        // A call without an argument node is dropped whole, so no SuperCall is stored for it.
        if (call->args == nullptr) continue;
        SuperCall base;
        base.name = SymbolOf(call->name);
        // The entry is stored first and its arguments are added in place. A call to Base with 1
        // and 2 gives an entry named Base with two argument nodes. The reference from back() must
        // not be kept, as the next push_back may move the entries.
        function->subconstructors.push_back(std::move(base));
        AppendAll(function->subconstructors.back().args, ExplistOf(call->args));
    }
    return antlrcpp::Any(std::move(function));
}
