// Member accesses (object.name, with type arguments name<T>) and indexing
// (object[index]): what they reach, their type, whether they may be
// written, and the indexer functions a write goes through. A method used
// where a function value is expected becomes a generated function literal;
// a template method is instantiated on first use.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

namespace {

// Accepts the name as either node form, a symbol or a literal text that is interned here. Null and
// other nodes give 0, which the callers pass on to FindMethod, so the lookup decides whether the
// access fails.
int16_t MemberName(INode* index) {
    if (index == nullptr) return 0;
    if (index->tag == kTagStringVarNode) return static_cast<StringVarNode*>(index)->name;
    if (index->tag == kTagStringNode) return InternSymbol(static_cast<StringNode*>(index)->text);
    return 0;
}

std::string NameText(int16_t symbol) {
    return symbol >= 0 ? SymbolName(symbol) : "";
}

// The class of a type; a shared descriptor of a primitive kind (the
// bool of a test, say) is not resolved, its kind names the class.
ClassDef* ClassOfType(const bpType* type) {
    if (type == nullptr) return nullptr;
    if (type->classDef != nullptr) return type->classDef;
    ClassDef* const* found = KindClassTable().Find(type->kind);
    // Many classes share kTypeClass and kTypeStruct, so the kind cannot tell which one is meant:
    // such a type without a classDef gives null, even if the table has an entry for its kind.
    return found != nullptr && type->kind != kTypeClass && type->kind != kTypeStruct ? *found : nullptr;
}

bool IsArrayClass(const ClassDef* found) {
    return found != nullptr && found->isArray != 0;
}

// Checks a node again as a place written through: an access gets wantsRef
// and isAssignTarget, a name wantsRef.
bool CheckAsReference(INode* node, CompileContext& context) {
    // The flags go in before Check because CheckMember and CheckIndexing read them to pick the
    // reference path. They stay set afterwards, so a later Check of the node takes that path too.
    // Other node kinds are checked again unchanged.
    if (node->tag == kTagIndexNode) {
        auto* access = static_cast<IndexNode*>(node);
        access->wantsRef = 1;
        access->isAssignTarget = 1;
    } else if (node->tag == kTagVarNode) {
        static_cast<VarNode*>(node)->wantsRef = 1;
    }
    return node->Check(context);
}

// Builds the type an indexer must have for this access. args holds the parameter types followed by
// the return type, and a type value passes no receiver. For a getter {Grid, int, float}, withVoid
// false gives {Grid, int, float}; withVoid true gives the setter form {Grid, int, float, void},
// where the getter's result has become the value parameter.
bpType FunctionTypeFor(const bpType& function, const bpType& object, const bpType& index, bool withVoid) {
    bpType wanted(function.kind == kTypeMemFuncPtr ? kTypeMemFuncPtr : kTypeFuncPtr);
    if (object.kind != kTypeClassValue) wanted.args.push_back(object);
    wanted.args.push_back(index);
    wanted.args.push_back(function.args.empty() ? VoidType : function.args.back());
    if (withVoid) wanted.args.push_back(VoidType);
    return wanted;
}

// Binds the type parameters named in pattern to the parts of actual.
void Bind(const bpType& pattern, const bpType& actual, const std::vector<int16_t>& names, std::vector<bpType>& bound,
          std::vector<bool>& done) {
    // A class type without arguments is a leaf that may be the name of a type parameter. The first
    // binding wins: if T occurs twice and meets int and then string, it stays int.
    if (pattern.kind == kTypeClass && pattern.args.empty()) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (done[i] || names[i] != pattern.name) continue;
            bound[i] = actual;
            done[i] = true;
        }
        return;
    }
    // Parts are paired by position and surplus ones on either side are ignored, so Map<K,V>
    // against Map<string,int> binds K to string and V to int. Differing outer types are not
    // reported here.
    for (size_t i = 0; i < pattern.args.size() && i < actual.args.size(); ++i)
        Bind(pattern.args[i], actual.args[i], names, bound, done);
}

void FormatNamedClass(bpType& type) {
    if (type.kind == kTypeClass || type.kind == kTypeStruct) return;
    // A part of the receiver's type stands for the parameter by its text.
    const std::string text = TypeToString(type);
    // The text has to be taken before this assignment, which drops the old kind and arguments and
    // leaves a class type known by its name alone.
    type = bpType(kTypeClass);
    type.name = InternSymbol(text);
}

} // namespace

// Once MakeMethodValue has set function, that literal stands for the whole access and resultType
// is out of use. Otherwise the pointer leads into this node, so a caller that keeps it sees what
// the next Check writes there.
bpType* IndexNode::GetType() {
    if (function != nullptr) return function->GetType();
    return &resultType;
}

INode* IndexNode::GetReceiver() {
    if (object == nullptr) return nullptr;
    const bpType* type = object->GetType();
    // An access through a type has no object to hand to the function, so it reports no receiver.
    if (type != nullptr && type->kind == kTypeClassValue) return nullptr;
    return object;
}

namespace {

// The function literal that calls the method: its parameters _arg1...
// stand for the method's parameters after the receiver.
bool MakeMethodValue(IndexNode& access, FunctionDef& method, const bpType& expected, CompileContext& context) {
    // A node can be checked more than once, so the literal of an earlier check is deleted before a
    // new one takes its place.
    delete access.function;
    auto* literal = new FunctionNode(access.span);
    access.function = literal;
    literal->isMethodValue = 1;
    // The body names the object's variable from inside the new function, so that variable has to
    // be captured.
    if (access.object->tag == kTagVarNode) {
        auto* capture = new bpCapture(access.span);
        capture->name = static_cast<VarNode*>(access.object)->name;
        capture->sourceIndex = -1;
        capture->captureIndex = -1;
        capture->modifier = 2;
        literal->captures.push_back(capture);
    }
    const bpType& type = method.type;
    auto* call = new FunctionCallNode(access.span);
    // The callee is a copy of this access, so the literal owns a tree of its own. A literal that
    // came along with the copy is dropped, because GetType would answer with it instead of the
    // method's type.
    auto* callee = static_cast<IndexNode*>(access.Clone({}, {}));
    if (callee != nullptr) {
        delete callee->function;
        callee->function = nullptr;
    }
    call->callee = callee;
    // The first type is the receiver and the last the return type, hence the 2. For {Door, int,
    // string, void} count is 2, and _arg1 and _arg2 take types 1 and 2, int and string; a shorter
    // list gives no parameters.
    const size_t count = type.args.size() >= 2 ? type.args.size() - 2 : 0;
    for (size_t i = 0; i < count; ++i) {
        auto* param = new bpParam(access.span);
        param->name = InternSymbol("_arg" + std::to_string(i + 1));
        param->type = type.args[i + 1];
        literal->params.push_back(param);
        auto* argument = new VarNode(access.span);
        argument->name = param->name;
        call->args.push_back(argument);
    }
    call->isExecutable = 1;
    // The call itself is the body of a void method; any other result has to be handed on, so the
    // call is wrapped in a return.
    const bool returnsVoid = type.args.empty() || type.args.back().kind == kTypeVoid;
    if (returnsVoid) {
        literal->body = call;
    } else {
        auto* result = new ReturnNode(access.span);
        result->value = call;
        result->isExecutable = 1;
        literal->body = result;
    }
    // The literal takes the type the context expects, not one derived from the method, and its
    // check then tests the generated call against it.
    literal->type = expected;
    literal->type.Resolve(context, &access);
    return literal->Check(context);
}

// The instance of a template method for the type arguments that are given
// or that the call's arguments imply.
FunctionDef* TemplateInstance(IndexNode& access, FunctionDef& method, ClassDef& owner, const bpType& objectType,
                              CompileContext& context) {
    // Works in three steps: bind every type parameter, spell the instance's name from the
    // bindings, then return the instance of that name or clone one. Null means that the type
    // arguments did not add up or that the clone failed.
    const std::vector<int16_t>& names = method.typeParams;
    std::vector<bpType> bound(names.size());
    std::vector<bool> done(names.size(), false);
    if (!access.typeArgs.empty()) {
        for (size_t i = 0; i < access.typeArgs.size() && i < names.size(); ++i) {
            bound[i] = access.typeArgs[i];
            done[i] = true;
        }
        // Type arguments may be given in part; the rest are read off the receiver. With names {R,
        // T}, a first parameter of type List<T>, int given and a List<string> receiver, T is bound
        // to string and typeArgs grows to two entries.
        if (access.typeArgs.size() < names.size() && !method.params.empty() && method.params.front() != nullptr) {
            Bind(method.params.front()->type, objectType, names, bound, done);
            for (size_t i = access.typeArgs.size(); i < names.size(); ++i) {
                // A parameter that is still unbound is passed over, which leaves typeArgs too
                // short and leads to the error below.
                if (!done[i]) continue;
                FormatNamedClass(bound[i]);
                access.typeArgs.push_back(bound[i]);
            }
        }
        if (access.typeArgs.size() != names.size()) {
            context.AddError(&access, "wrong number of template arguments");
            return nullptr;
        }
        bound = access.typeArgs;
    } else {
        // With no type arguments written, the parameter types are matched against the arguments of
        // the innermost call. Without a call, or for a parameter that no argument reaches, the
        // type becomes object.
        if (!context.callArguments.empty()) {
            const std::vector<INode*>& args = context.callArguments.back();
            for (size_t i = 0; i < method.params.size() && i < args.size(); ++i)
                if (method.params[i] != nullptr && args[i] != nullptr && args[i]->GetType() != nullptr)
                    Bind(method.params[i]->type, *args[i]->GetType(), names, bound, done);
        }
        for (size_t i = 0; i < names.size(); ++i)
            if (!done[i]) bound[i] = bpType::ClassNamed("object");
        // Storing the result makes the access look as if the types had been written out: a second
        // Check takes the branch above, and PrepareCall no longer treats the method as open.
        access.typeArgs = bound;
    }
    // The name spells the bindings and the substituted signature, so each set of types gets its
    // own instance. For a Pick with one parameter of type T and result T, bound to int, it is
    // Pick<int>(int,int), the last type being the result.
    std::string text = std::string(SymbolName(method.name)) + "<";
    for (size_t i = 0; i < bound.size(); ++i) text += (i > 0 ? "," : "") + TypeToString(bound[i]);
    text += ">(";
    for (const bpParam* param : method.params)
        if (param != nullptr) text += TypeToString(param->type.Substitute(names, bound)) + ",";
    text += TypeToString(method.returnType.Substitute(names, bound)) + ")";
    const int16_t instanceName = InternSymbol(text);
    if (INode* found = owner.FindMethod(instanceName, &context); found != nullptr && found->tag == kTagFunctionDef)
        return static_cast<FunctionDef*>(found);
    auto* instance = static_cast<FunctionDef*>(method.Clone(names, bound));
    if (instance == nullptr) return nullptr;
    // Without type parameters the instance counts as an ordinary function; CheckMember would
    // otherwise try to instantiate it again.
    instance->typeParams.clear();
    // A method of every array, made for one array class: its receiver is
    // that class's array, whose elements and length the body reads.
    if (method.owner == &ArrayClass() && IsArrayClass(&owner) && !instance->params.empty() &&
        instance->params.front() != nullptr && instance->params.front()->name == kSymThis) {
        instance->params.front()->type = objectType;
        instance->params.front()->type.isRef = 0;
    }
    instance->owner = &owner;
    instance->name = instanceName;
    // The instance is entered under its name before its body is checked, so a body that calls
    // itself with the same types finds this instance instead of cloning without end.
    owner.members.FindOrInsert(instanceName) = instance;
    owner.methods.push_back(instance);
    // Signature and body are resolved with owner as the innermost class, and the pop must match
    // this push. The instance is returned whatever Check answers; later uses find it by name and
    // do not check the body again.
    context.classStack.push_back(&owner);
    instance->ResolveSignature(context);
    instance->Check(context);
    context.classStack.pop_back();
    return instance;
}

FunctionDef* ChooseOverload(IndexNode& access, OverloadNode& set, const bpType& objectType, bool& asValue,
                            CompileContext& context) {
    // Inside a call the arguments decide. Otherwise the method is used as a value and the expected
    // type decides, by exact equality; with neither to go by, the choice is an error. asValue
    // tells the caller to build a function literal.
    asValue = false;
    if (!context.callArguments.empty()) {
        FunctionDef* chosen = set.FindCompatible(context.callArguments.back());
        if (chosen == nullptr) context.AddError(&access, "no overloaded function matches arguments");
        return chosen;
    }
    const bpType* expected = context.expectedType;
    if (expected == nullptr) {
        context.AddError(&access, "could not decide overloaded function");
        return nullptr;
    }
    bpType wanted = *expected;
    // A function type does not mention the receiver, while a method's type starts with it.
    // Expecting {int, void} from a variable of type Door therefore means looking for the method
    // {Door, int, void}.
    if (expected->kind == kTypeFunc && access.object->tag == kTagVarNode) {
        wanted.kind = kTypeMemFuncPtr;
        wanted.args.insert(wanted.args.begin(), objectType);
        asValue = true;
    }
    for (FunctionDef* candidate : set.functions)
        if (candidate != nullptr && candidate->type.Equals(wanted)) return candidate;
    context.AddError(&access, "no overloaded function matches arguments");
    return nullptr;
}

// object's ToString, for a script class that writes none: it stays out of
// object's member table, so that a class's own ToString is its own method
// and not an overload of the native's.
INode* ObjectTextOf(const ClassDef& owner) {
    // Null is the answer for arrays, structs, interfaces and native classes, with object itself as
    // the one native exception; CheckMember then reports the missing field.
    if (IsArrayClass(&owner) || (owner.isNative != 0 && owner.name != kSymObject)) return nullptr;
    if (owner.isStruct != 0 || owner.isInterface != 0) return nullptr;
    ClassDef* const* objects = BuiltinClassTable().Find(kSymObject);
    if (objects == nullptr || *objects == nullptr) return nullptr;
    for (FunctionDef* method : (*objects)->methods)
        if (method != nullptr && method->name == kSymToString) return method;
    return nullptr;
}

// Tries the enum's entries, then the array's built-in names, then the class's members. On success
// member and resultType describe what was reached, except where a method becomes a function
// literal, whose own type is used instead.
bool CheckMember(IndexNode& access, CompileContext& context) {
    INode* object = access.object;
    bpType* objectType = object->GetType();
    const int16_t name = MemberName(access.index);
    if (object->tag == kTagVarNode) {
        if (objectType == nullptr) {
            context.AddError(&access, "can't index field");
            return false;
        }
        // An entry takes precedence over a member of the same name. If no entry matches, the
        // search goes on in the class, which is how the functions shared by enums are reached.
        if (EnumDef* found = objectType->enumDef) {
            const std::string text = NameText(name);
            for (EnumValueEntry& entry : found->entries) {
                if (entry.name != text) continue;
                access.member = entry.valueNode.get();
                access.resultType = *objectType;
                access.resultType.kind = kTypeEnum;
                return true;
            }
        }
    }
    ClassDef* owner = ClassOfType(objectType);
    if (owner == nullptr) {
        context.AddError(&access, "can't index field");
        return false;
    }
    if (IsArrayClass(owner) && (name == kSymLen || name == kSymIntPtr)) {
        access.resultType = name == kSymLen ? IntType : IntPtrType;
        if (name == kSymIntPtr) access.resultType.name = 0;
        access.member = owner;
        return true;
    }
    INode* member = owner->FindMethod(name, &context);
    if (member == nullptr && name == kSymToString) member = ObjectTextOf(*owner);
    if (member == nullptr) {
        context.AddError(&access, FormatMessage("%s has no field %s", TypeToString(*objectType), NameText(name)));
        return false;
    }
    const bool typeValue = objectType->kind == kTypeClassValue;
    if (member->tag == kTagOverloadNode) {
        bool asValue = false;
        FunctionDef* chosen = ChooseOverload(access, *static_cast<OverloadNode*>(member), *objectType, asValue, context);
        if (chosen == nullptr) {
            access.member = member;
            return false;
        }
        if (access.wantsRef != 0) context.AddError(&access, "can't ref function");
        if (asValue) {
            access.member = chosen;
            return MakeMethodValue(access, *chosen, *context.expectedType, context);
        }
        // A plain function is finished here. A template one goes on as member, so that it is
        // instantiated below just like a method that has no overloads.
        if (chosen->typeParams.empty()) {
            access.resultType = chosen->type;
            access.resultType.Resolve(context, &access);
            access.member = chosen;
            return true;
        }
        member = chosen;
    }
    // A mismatch between static and instance use is reported without ending the check, so the
    // access still gets a type and the expression around it can be checked further.
    if (member->tag == kTagVariableDef) {
        const bool isStatic = static_cast<VariableDef*>(member)->isStatic != 0;
        if (isStatic && !typeValue) context.AddError(&access, "var is static, cannot be accessed with object");
        if (!isStatic && typeValue) context.AddError(&access, "var cannot be accessed without an object");
    } else if (member->tag == kTagFieldDef) {
        const bool isStatic = static_cast<FieldDef*>(member)->isStatic != 0;
        if (isStatic && !typeValue) context.AddError(&access, "field is static, cannot be accessed with object");
        if (!isStatic && typeValue) context.AddError(&access, "field cannot be accessed without an object");
    } else if (member->tag == kTagFunctionDef && !static_cast<FunctionDef*>(member)->typeParams.empty()) {
        member = TemplateInstance(access, *static_cast<FunctionDef*>(member), *owner, *objectType, context);
        if (member == nullptr) return false;
    }
    bpType* type = member->GetType();
    if (type == nullptr) {
        context.AddError(&access, "field has no type");
        return false;
    }
    // The object must be a plain name, because MakeMethodValue captures it by its variable. The
    // expected type read here is the one for this access, as IndexNode::Check has already popped
    // its own entry.
    if (type->kind == kTypeMemFuncPtr && member->tag == kTagFunctionDef && context.expectedType != nullptr &&
        context.expectedType->kind == kTypeFunc && object->tag == kTagVarNode) {
        access.member = member;
        return MakeMethodValue(access, *static_cast<FunctionDef*>(member), *context.expectedType, context);
    }
    // This is a copy, so the enum substitution and the reference mark below do not alter the
    // member's declared type.
    access.resultType = *type;
    // The enums' shared members take any enum; called on a value of one,
    // or through its type (Mood.Index("Calm")), they take that one (a
    // comparison of two enums' values is refused).
    const bool namedEnum = objectType->name != 0 &&
                           (objectType->kind == kTypeEnum || (typeValue && objectType->enumDef != nullptr));
    if (namedEnum && owner == ClassOfType(&AnyEnumType)) {
        bpType named = *objectType;
        named.kind = kTypeEnum;
        for (bpType& arg : access.resultType.args)
            if (arg.kind == kTypeEnum && arg.name == 0) arg = named;
    }
    // A variable can be referenced for any purpose, a field only as the target of an assignment.
    // With wantsRef alone a field ends in the same error as a function.
    if (access.wantsRef != 0) {
        if (member->tag == kTagVariableDef) {
            access.resultType.isRef = 1;
        } else if (member->tag == kTagFieldDef && access.isAssignTarget != 0) {
            if (static_cast<FieldDef*>(member)->isReadOnly != 0) context.AddError(&access, "field is readonly");
            access.resultType.isRef = 1;
        } else {
            context.AddError(&access, "can't ref function/field");
        }
    }
    access.resultType.Resolve(context, &access);
    // The last entry of args is the return type; a member whose type has no arguments passes this
    // test.
    if (access.isOptional != 0 && !access.resultType.args.empty() && access.resultType.args.back().kind != kTypeVoid)
        context.AddError(&access, "optional chaining does currently only work with void functions");
    access.member = member;
    return true;
}

// The indexer function of a class for the object and index: an overload
// set picks by exact types.
INode* Indexer(ClassDef& owner, int16_t symbol, IndexNode& access, CompileContext& context) {
    INode* member = owner.FindMethod(symbol, &context);
    // A single function is returned without looking at its parameter types; CheckIndexing compares
    // them afterwards through ExpectType.
    if (member == nullptr || member->tag != kTagOverloadNode) return member;
    std::vector<INode*> list;
    const bpType* objectType = access.object->GetType();
    if (objectType == nullptr || objectType->kind != kTypeClassValue) list.push_back(access.object);
    list.push_back(access.index);
    return static_cast<OverloadNode*>(member)->FindExact(list);
}

// Arrays are handled directly. Other classes answer through Index for a read and Refindex for a
// reference, and an assignment without Refindex falls back to the pair Index and Newindex.
bool CheckIndexing(IndexNode& access, CompileContext& context) {
    bpType* objectType = access.object->GetType();
    bpType* indexType = access.index->GetType();
    ClassDef* owner = ClassOfType(objectType);
    const std::string typeText = objectType != nullptr ? TypeToString(*objectType) : "void";
    // Past this test objectType is not null either, since ClassOfType gives null for a null type;
    // the code below relies on that when it dereferences it.
    if (owner == nullptr || indexType == nullptr) {
        context.AddError(&access, FormatMessage("type %s has no %s function", typeText, "Index"));
        return false;
    }
    if (IsArrayClass(owner) && (indexType->kind == kTypeInt || indexType->kind == kTypeRange)) {
        // An int selects one element, a range a part of the array: on an array of strings the
        // first gives a string, the second the array's own type.
        access.resultType = indexType->kind == kTypeInt ? owner->elementType : *objectType;
        access.resultType.Resolve(context, &access);
        if (access.wantsRef != 0) access.resultType.isRef = 1;
        access.member = owner;
        return true;
    }
    const int16_t symbol = access.wantsRef != 0 ? kSymRefindex : kSymIndex;
    if (INode* member = Indexer(*owner, symbol, access, context)) {
        const bpType* function = member->GetType();
        if (function != nullptr) {
            const bpType wanted = FunctionTypeFor(*function, *objectType, *indexType, false);
            // The answer is not tested, so after a mismatch the access still takes the function's
            // return type and checking goes on.
            context.ExpectType(function, &wanted, &access, false);
            access.resultType = function->args.empty() ? VoidType : function->args.back();
        }
        access.resultType.Resolve(context, &access);
        access.member = member;
        return true;
    }
    if (access.wantsRef == 0) {
        if (access.isAssignTarget != 0)
            context.AddError(&access, FormatMessage("%s has no indexer to assign through", typeText));
        else
            context.AddError(&access, FormatMessage("type %s has no %s function", typeText, "Index"));
        return false;
    }
    // Index and Newindex can carry out a write between them but yield no reference to pass on, so
    // a by-reference use that is no assignment stops here.
    if (access.isAssignTarget == 0) {
        context.AddError(&access, "can't ref function/field");
        return false;
    }
    // A write through Index and Newindex: both must exist (a class that
    // has neither answers with an error, not a crash).
    INode* getter = Indexer(*owner, kSymIndex, access, context);
    INode* setter = owner->FindMethod(kSymNewindex, &context);
    if (setter != nullptr && setter->tag == kTagOverloadNode)
        setter = static_cast<OverloadNode*>(setter)->functions.empty() ? nullptr
                                                                        : static_cast<OverloadNode*>(setter)->functions.back();
    if (getter == nullptr || setter == nullptr || getter->GetType() == nullptr || setter->GetType() == nullptr) {
        context.AddError(&access, FormatMessage("%s has no indexer to assign through", typeText));
        return false;
    }
    access.getter = getter;
    const bpType* getterType = getter->GetType();
    bpType wanted = FunctionTypeFor(*getterType, *objectType, *indexType, false);
    if (!context.ExpectType(getterType, &wanted, &access, false)) return false;
    const bpType* setterType = setter->GetType();
    // A setter that takes its receiver by reference needs the object as a place. The object's type
    // is read again because the second check may have marked it as a reference, and the comparison
    // below uses it.
    if (!setterType->args.empty() && setterType->args.front().isRef != 0 && objectType->isRef == 0) {
        if (!CheckAsReference(access.object, context)) return false;
        objectType = access.object->GetType();
    }
    // The value the setter takes must have the type the getter returns: {Grid, int, float} asks
    // for {Grid, int, float, void}. The kind is replaced afterwards because FunctionTypeFor
    // derived it from the getter.
    wanted = FunctionTypeFor(*getterType, *objectType, *indexType, true);
    wanted.kind = setterType->kind;
    if (!context.ExpectType(setterType, &wanted, &access, false)) return false;
    access.resultType = getterType->args.empty() ? VoidType : getterType->args.back();
    access.resultType.isRef = 1;
    access.resultType.Resolve(context, &access);
    // member holds the setter and access.getter the reading half. Being a function reached by an
    // index, member later sends CheckAssignable to CheckIndexedWrite.
    access.member = setter;
    return true;
}

} // namespace

bool IndexNode::Check(CompileContext& context) {
    // A missing part fails without a message from here.
    if (object == nullptr || index == nullptr) return false;
    // What is expected of the whole access must not influence its object or index, so they are
    // checked with no expected type. The pop comes before CheckMember, which needs the outer
    // expectation to recognise a method used as a value.
    context.PushExpectedType(nullptr);
    bool ok = object->Check(context);
    // A member name is text and not an expression, so only a bracketed index is checked.
    if (ok && isMember == 0) ok = index->Check(context);
    context.PopExpectedType();
    if (!ok) return false;
    return isMember != 0 ? CheckMember(*this, context) : CheckIndexing(*this, context);
}

namespace {

// The Newindex function of the object's class that takes the index: the
// last overload of 3 (static) or 4 (instance) types whose index parameter
// is the index's type.
FunctionDef* FindNewindex(ClassDef& owner, const bpType& indexType, CompileContext& context) {
    INode* found = owner.FindMethod(kSymNewindex, &context);
    if (found == nullptr) return nullptr;
    // A lone function is returned whatever its index type; the caller's ExpectType does the
    // comparing.
    if (found->tag == kTagFunctionDef) return static_cast<FunctionDef*>(found);
    if (found->tag != kTagOverloadNode) return nullptr;
    FunctionDef* chosen = nullptr;
    for (FunctionDef* candidate : static_cast<OverloadNode*>(found)->functions) {
        if (candidate == nullptr) continue;
        const std::vector<bpType>& types = candidate->type.args;
        if (types.size() != 3 && types.size() != 4) continue;
        // Counting from the end finds the index in both shapes: position 0 of {int, float, void}
        // and position 1 of {Grid, int, float, void}.
        if (types[types.size() - 3].Equals(indexType)) chosen = candidate;
    }
    return chosen;
}

// A write through the class's Newindex function.
bool CheckIndexedWrite(IndexNode& access, CompileContext& context, bool quiet) {
    const bpType* objectType = access.object->GetType();
    const bpType* indexType = access.index->GetType();
    ClassDef* owner = ClassOfType(objectType);
    FunctionDef* setter = owner != nullptr && indexType != nullptr ? FindNewindex(*owner, *indexType, context) : nullptr;
    if (setter == nullptr) {
        if (!quiet)
            context.AddError(&access, FormatMessage("type %s has no %s function",
                                                    objectType != nullptr ? TypeToString(*objectType) : "void",
                                                    "Newindex"));
        return false;
    }
    const std::vector<bpType>& types = setter->type.args;
    // Checking the object as a reference changes its flags, so a quiet query skips it, just as it
    // leaves member alone at the end.
    if (!quiet && !types.empty() && types.front().isRef != 0 && objectType->isRef == 0) {
        if (!CheckAsReference(access.object, context)) return false;
        objectType = access.object->GetType();
    }
    bpType wanted(setter->type.kind);
    if (objectType->kind != kTypeClassValue) wanted.args.push_back(*objectType);
    wanted.args.push_back(*indexType);
    // The value type is copied from the setter itself, so that slot matches by construction and
    // the comparison really concerns the receiver and the index.
    wanted.args.push_back(types.size() >= 2 ? types[types.size() - 2] : VoidType);
    wanted.args.push_back(VoidType);
    if (!context.ExpectType(&setter->type, &wanted, &access, quiet)) return false;
    if (!quiet) access.member = setter;
    return true;
}

} // namespace

// Judges what an earlier Check left in function, member and the object's type, so Check has to run
// first; without a member the access is refused.
bool IndexNode::CheckAssignable(CompileContext& context, bool quiet) {
    if (function != nullptr) return function->CheckAssignable(context, quiet);
    const bpType* objectType = object != nullptr ? object->GetType() : nullptr;
    if (objectType != nullptr && IsArrayClass(objectType->classDef)) return true;
    auto refuse = [&](const std::string& message) {
        if (!quiet) context.AddError(this, message);
        return false;
    };
    if (member == nullptr) return refuse("can't assign");
    // A function reached by name is a method, which cannot be replaced. One reached by an index is
    // the class's indexer, so the write is decided by its Newindex.
    if (member->tag == kTagFunctionDef) {
        if (isMember != 0) return refuse("can't change node");
        return CheckIndexedWrite(*this, context, quiet);
    }
    if (member->tag == kTagVariableDef && isMember != 0) {
        const uint8_t kind = objectType != nullptr ? objectType->kind : kTypeVoid;
        // With a string, struct or range the write has to land where the object is kept, so the
        // object must itself be a place: a name or access is checked again as a reference, and
        // something like a call's result is refused. For other kinds the object's form does not
        // matter.
        if (kind != kTypeString && kind != kTypeStruct && kind != kTypeRange) return true;
        if (object->tag == kTagIndexNode || object->tag == kTagVarNode) return CheckAsReference(object, context);
        if (object->tag == kTagLocalNode) return object->Check(context);
        context.AddError(this, "left is no l-value");
        return false;
    }
    if (member->tag == kTagFieldDef && isMember != 0) {
        if (static_cast<FieldDef*>(member)->isReadOnly != 0) return refuse("field is readonly");
        return true;
    }
    return refuse("can't assign");
}

// True means that the name reaches an overload set or a template without type arguments; prepared
// may still be null then. Arguments are examined by count and, for function literals, by parameter
// count, not by type.
bool IndexNode::PrepareCall(CompileContext& context, const std::vector<INode*>& args, FunctionDef*& prepared) {
    prepared = nullptr;
    if (object == nullptr || index == nullptr) return false;
    context.PushExpectedType(nullptr);
    const bool ok = object->Check(context) && index->Check(context);
    context.PopExpectedType();
    if (!ok || isMember == 0) return false;
    const bpType* objectType = object->GetType();
    ClassDef* owner = ClassOfType(objectType);
    INode* member = owner != nullptr ? owner->FindMethod(MemberName(index), &context) : nullptr;
    if (member == nullptr) return false;
    if (member->tag == kTagOverloadNode) {
        // params includes the receiver, so an instance call with two arguments looks for functions
        // of three parameters, and the object leads the list to keep positions aligned.
        const size_t length = args.size() + (objectType->kind != kTypeClassValue ? 1 : 0);
        std::vector<INode*> list;
        if (objectType->kind != kTypeClassValue) list.push_back(object);
        list.insert(list.end(), args.begin(), args.end());
        std::vector<FunctionDef*> fitting;
        for (FunctionDef* candidate : static_cast<OverloadNode*>(member)->functions)
            if (candidate != nullptr && candidate->params.size() == length) fitting.push_back(candidate);
        if (fitting.size() > 1) {
            FunctionDef* only = nullptr;
            int pairs = 0;
            for (FunctionDef* candidate : fitting) {
                for (size_t k = 0; k < length; ++k) {
                    const bpType& parameter = candidate->params[k]->type;
                    if (parameter.kind != kTypeFunc || list[k] == nullptr || list[k]->tag != kTagFunctionNode) continue;
                    const auto* literal = static_cast<const FunctionNode*>(list[k]);
                    // A function type lists its parameters and then its result, so a literal with
                    // one parameter fits a type with two entries. Given overloads taking {int,
                    // bool} and {int, int, bool}, such a literal fits just the first.
                    if (parameter.args.size() == literal->params.size() + 1) {
                        ++pairs;
                        only = candidate;
                    }
                }
            }
            // Exactly one fitting pair of literal and parameter settles the choice. Two pairs
            // leave prepared null, even when both belong to the same candidate.
            if (pairs == 1) prepared = only;
        }
        return true;
    }
    // The template is handed back uninstantiated. Once TemplateInstance has filled typeArgs, the
    // same access gives false here.
    if (member->tag == kTagFunctionDef && !static_cast<FunctionDef*>(member)->typeParams.empty() && typeArgs.empty()) {
        prepared = static_cast<FunctionDef*>(member);
        return true;
    }
    return false;
}
