// The checks of the expressions that are not names, accesses or calls.
// Operands are told what is expected of them through the expected-type
// stack; a mismatch found after the operands were checked is reported and
// the check still answers true, so callers see it in the message list.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

namespace {

constexpr int16_t kSymRefindex = 37;

// Null stands both for a missing node and for a node without a type, so callers test the result
// before they read its kind.
const bpType* NodeType(INode* node) {
    return node != nullptr ? node->GetType() : nullptr;
}

bool IsClassOrArray(const bpType* type) {
    return type != nullptr && (type->kind == kTypeClass || type->kind == kTypeArray);
}

// The kinds that are boxed when converted to Object and unboxed on the way back. Classes, arrays
// and IntPtr answer false.
bool IsValueKind(uint8_t kind) {
    switch (kind) {
    case kTypeBool: case kTypeInt: case kTypeChar: case kTypeFloat: case kTypeDouble: case kTypeLong:
    case kTypeEnum: case kTypeString: case kTypeStruct: case kTypeFuncPtr: case kTypeMemFuncPtr: case kTypeFunc:
    case kTypeRange: case kTypeByte:
        return true;
    default:
        return false;
    }
}

bool IsObjectClass(const bpType* type) {
    return type != nullptr && type->kind == kTypeClass && type->name == kSymObject;
}

bool CheckWithExpected(INode* node, const bpType* expected, CompileContext& context) {
    context.PushExpectedType(expected);
    // The result is kept until the expected type is popped, so a failed check does not leave its
    // expectation behind for the next node.
    const bool ok = node->Check(context);
    context.PopExpectedType();
    return ok;
}

// Stops at the first failure, so the nodes after it stay unchecked and report nothing. Null
// entries are passed over.
bool CheckAll(std::vector<INode*>& nodes, CompileContext& context) {
    for (INode* node : nodes)
        if (node != nullptr && !node->Check(context)) return false;
    return true;
}

} // namespace

namespace {

// Char, byte and bool are not numbers here, so the creation form int(c) is refused for a char c.
bool IsNumberKind(uint8_t kind) {
    return kind == kTypeInt || kind == kTypeLong || kind == kTypeFloat || kind == kTypeDouble;
}

bool IsScalarKind(uint8_t kind) {
    return IsNumberKind(kind) || kind == kTypeBool || kind == kTypeChar || kind == kTypeByte;
}

// v as string: the value becomes the text "${v}" gives, and the cast is
// one of a text to its own type.
bool WrapInText(AsNode& node, CompileContext& context) {
    // The old operand becomes the only part of the new text, with an empty format beside it, and
    // StringNode::Check turns it into a ToString call. When the cast is checked again its operand
    // is already a text, so it is not wrapped twice.
    auto* text = new StringNode(std::string(), node.init->span);
    text->parts.push_back(node.init);
    text->formats.emplace_back();
    node.init = text;
    return text->Check(context);
}

// int(2.7), long(x), float(n), double(f): one number converted to another
// kind (a fraction cut towards zero, a long's low 32 bits for an int).
bool CheckNumberCast(NewNode& node, CompileContext& context) {
    // No argument or more than one leaves value null and leads to the message, as does any named
    // initializer.
    const bpType* value = node.args.size() == 1 ? NodeType(node.args.front()) : nullptr;
    if (node.initializers.empty() && value != nullptr && IsNumberKind(value->kind)) return true;
    context.AddError(&node, "a number converts one number");
    return false;
}

} // namespace

bool NewNode::Check(CompileContext& context) {
    // A creation written without a type takes the one its surroundings expect, as a copy, before
    // it is resolved.
    if (type.kind == kTypeAny && context.expectedType != nullptr) type = *context.expectedType;
    if (!type.Resolve(context, this)) return false;
    for (NewInitializer& initializer : initializers) {
        if (initializer.value == nullptr || initializer.value->tag == kTagAssignNode || type.classDef == nullptr) continue;
        INode* member = type.classDef->FindMethod(initializer.name, &context);
        if (member == nullptr || member->tag != kTagVariableDef) continue;
        // The member's type is expected of the value, so an int literal given to a float member is
        // marked asFloat. Names that do not lead to a variable are skipped by this loop.
        if (!CheckWithExpected(initializer.value, member->GetType(), context)) return false;
    }
    if (!CheckAll(args, context)) return false;
    // A function pointer created without arguments is accepted before the class test below.
    if (args.empty() && (type.kind == kTypeFuncPtr || type.kind == kTypeMemFuncPtr)) return true;
    if (IsNumberKind(type.kind)) return CheckNumberCast(*this, context);
    if (type.classDef == nullptr) {
        context.AddError(this, "Type has no class and can't be newed");
        return false;
    }
    // The answer is true whatever this call finds.
    type.classDef->CheckConstruction(context, args, initializers, this);
    return true;
}

bool NewClassNode::Check(CompileContext& context) {
    if (classDef == nullptr) return false;
    // A failure here leaves the type at kind void, so the destructor still deletes the class.
    if (!CheckAll(args, context)) return false;
    auto typeIt = [&] {
        type = bpType(kTypeClass);
        type.name = classDef->name;
        type.classDef = classDef;
    };
    if (GameClassTable().Find(classDef->name) == nullptr) {
        // Typing the node and entering the class in the context belong together: the first stops
        // the destructor from deleting the class, the second gives it its holder. Both come before
        // the class is checked, so it can be found by name meanwhile.
        typeIt();
        context.classes.FindOrInsert(classDef->name) = classDef;
    }
    classDef->CheckDeclaration(context);
    classDef->InferVarTypes(context);
    classDef->Check(context);
    if (classDef->constructors != nullptr && classDef->constructors->FindConstructor(args) == nullptr)
        context.AddError(this, "no overloaded constructor found");
    // For a class already in the game table this is the first time the node is typed.
    typeIt();
    return true;
}

// The box records of boxed values belong to the run-time support; the
// tests and conversions only mark that a box is involved.
bool IsNode::Check(CompileContext& context) {
    // The name is declared before the test is judged, so it exists even when the types turn out to
    // be unrelated.
    if (name != 0) context.DeclareLocal(this, name);
    if (init != nullptr) init->Check(context);
    if (type != nullptr) type->Resolve(context, this);
    const bpType* value = NodeType(init);
    // Any pairing of classes and arrays passes; whether the two are related is not compared here.
    if (IsClassOrArray(value) && IsClassOrArray(type)) return true;
    // Only a value typed Object can hold a box: testing it for int sets the mark, while testing a
    // Dog for int is reported below.
    if (IsObjectClass(value) && type != nullptr && IsValueKind(type->kind)) {
        isBoxTest = 1;
        return true;
    }
    if (value != nullptr && value->kind == kTypeClassValue) return true;
    context.AddError(this, "cannot check unrelated types");
    return false;
}

bool AsNode::Check(CompileContext& context) {
    if (name != 0) context.DeclareLocal(this, name);
    if (type == nullptr || !type->Resolve(context, this)) return false;
    // The target type is expected of the operand, which lets [] as int[] find its element type.
    if (init == nullptr || !CheckWithExpected(init, type, context)) return false;
    const bpType* value = NodeType(init);
    if (value == nullptr) return false;
    if (IsClassOrArray(value) && IsClassOrArray(type)) return true;
    if (value->kind == kTypeIntPtr && type->kind == kTypeFuncPtr) return true;
    // What generic code converts to a type parameter: a number to another
    // number kind, a value to its own type, anything but a box to its text.
    if (IsNumberKind(value->kind) && IsNumberKind(type->kind)) return true;
    if (IsScalarKind(value->kind) && value->kind == type->kind) return true;
    // This stands before the box tests because string is a value kind too. An int as string
    // becomes a text here, while an Object as string falls through and is unboxed below.
    if (type->kind == kTypeString && !IsObjectClass(value)) return value->kind == kTypeString || WrapInText(*this, context);
    if (IsValueKind(value->kind) && IsObjectClass(type)) {
        boxes = 1;
        return true;
    }
    if (IsValueKind(type->kind) && IsObjectClass(value)) {
        unboxes = 1;
        return true;
    }
    if (type->classDef != nullptr && value->classDef != nullptr && ClassDef::Inherits(type->classDef, value->classDef))
        return true;
    context.AddError(this, "types cannot be coerced");
    return false;
}

bool TernaryNode::Check(CompileContext& context) {
    if (condition == nullptr || whenTrue == nullptr || whenFalse == nullptr) return false;
    if (!condition->Check(context) || !whenTrue->Check(context) || !whenFalse->Check(context)) return false;
    context.ExpectType(&BoolType, condition->GetType(), condition, false);
    // The first arm gives the whole expression its type and the second must convert to it: an int
    // followed by a char passes, a char followed by an int is reported.
    context.ExpectType(whenTrue->GetType(), whenFalse->GetType(), whenFalse, false);
    return true;
}

// Either arm may be the one written to, so both must be assignable.
bool TernaryNode::CheckAssignable(CompileContext& context, bool quiet) {
    if (whenTrue == nullptr || whenFalse == nullptr) return false;
    return whenTrue->CheckAssignable(context, quiet) && whenFalse->CheckAssignable(context, quiet);
}

bool OptNode::Check(CompileContext& context) {
    if (value == nullptr || fallback == nullptr) return false;
    if (!value->Check(context) || !fallback->Check(context)) return false;
    const bpType* valueType = value->GetType();
    // Asks whether the left side can be null at all: a class or an array passes, an int is
    // reported.
    context.ExpectType(valueType, &NullType, fallback, false);
    if (valueType == nullptr || valueType->classDef == nullptr) {
        context.AddError(this, "node has no class");
        return false;
    }
    eqMember = valueType->classDef->FindMethod(kSymEq, &context);
    context.ExpectType(valueType, fallback->GetType(), fallback, false);
    return true;
}

namespace {

// A property is recognised by the tag kTagFieldDef; plain data members carry kTagVariableDef
// instead.
bool IsProperty(const INode* member) {
    return member != nullptr && member->tag == kTagFieldDef;
}

// Marks the target as written through a reference, unless it is written
// through a setter (a property, a class's Index without Refindex).
bool PrepareTarget(INode* target, CompileContext& context) {
    if (target->tag == kTagIndexNode) {
        auto* access = static_cast<IndexNode*>(target);
        // An indexed target is written: a class without indexers says so.
        if (access->isMember == 0) access->isAssignTarget = 1;
        // The access must be checked before wantsRef can be decided, because that depends on the
        // member found and on the type of the object. AssignNode::Check then checks the target
        // again with the marks in place.
        if (!access->Check(context)) return false;
        if (IsProperty(access->member)) return true;
        const bpType* objectType = NodeType(access->object);
        ClassDef* owner = objectType != nullptr ? objectType->classDef : nullptr;
        const bool array = owner != nullptr && owner->isArray != 0;
        const bool refindex = owner != nullptr && owner->FindMethod(kSymRefindex, &context) != nullptr;
        // Members and array elements are written in place, as are elements of a class with
        // Refindex. For other classes the mark stays clear.
        if (access->isMember != 0 || array || refindex) access->wantsRef = 1;
        return true;
    }
    if (target->tag == kTagVarNode) {
        auto* name = static_cast<VarNode*>(target);
        if (!name->Check(context)) return false;
        // A bare name may have been rewritten into a member access; if that member is a property,
        // the name is not marked either.
        if (name->rewrite == nullptr || !IsProperty(name->rewrite->member)) name->wantsRef = 1;
    }
    return true;
}

// For kinds that answer false, such as int or an enum, AssignNode::Check looks up no Assign
// member.
bool NeedsAssignOperator(uint8_t kind) {
    switch (kind) {
    case kTypeString: case kTypeClass: case kTypeArray: case kTypeStruct: case kTypeFunc: case kTypeRange:
        return true;
    default:
        return false;
    }
}

} // namespace

bool AssignNode::Check(CompileContext& context) {
    if (target == nullptr || value == nullptr) return false;
    if (!PrepareTarget(target, context)) return false;
    if (!target->Check(context) || !target->CheckAssignable(context, false)) return false;
    const bpType* targetType = target->GetType();
    // The copy loses its reference mark because ExpectType refuses to pair a reference with a
    // plain value; without this, a target marked wantsRef could turn away an ordinary value.
    bpType plain = targetType != nullptr ? *targetType : bpType();
    plain.isRef = 0;
    if (!CheckWithExpected(value, &plain, context)) return false;
    context.ExpectType(&plain, value->GetType(), this, false);
    // An indexed target that resolved to a function is written by calling it, so the Assign member
    // is not needed.
    const bool throughFunction = target->tag == kTagIndexNode && static_cast<IndexNode*>(target)->member != nullptr &&
                                 static_cast<IndexNode*>(target)->member->tag == kTagFunctionDef;
    if (throughFunction || !NeedsAssignOperator(plain.kind)) return true;
    if (!target->Check(context)) return false;
    assignMember = plain.classDef != nullptr ? plain.classDef->FindMethod(kSymAssign, &context) : nullptr;
    if (assignMember == nullptr) context.AddError(this, "left has no assign operator");
    return true;
}

bool RangeNode::Check(CompileContext& context) {
    // Both ends are checked with int expected and either may be missing. A char end passes too,
    // since char converts to int.
    context.PushExpectedType(&IntType);
    if (to != nullptr) to->Check(context);
    if (from != nullptr) from->Check(context);
    context.PopExpectedType();
    if (from != nullptr) context.ExpectType(&IntType, from->GetType(), from, false);
    if (to != nullptr) context.ExpectType(&IntType, to->GetType(), to, false);
    type = bpType(kTypeRange);
    type.Resolve(context, this);
    return true;
}

namespace {

// Requiring exactly two type arguments lets MapConstructor::Check read args[0] and args[1] without
// a further test.
bool IsMapType(const bpType* type) {
    return type != nullptr && type->kind == kTypeClass && type->name == kSymMap && type->args.size() == 2;
}

bpType MapType(const bpType& key, const bpType& value) {
    bpType map(kTypeClass);
    map.name = kSymMap;
    map.args.push_back(key);
    map.args.push_back(value);
    return map;
}

} // namespace

bool MapConstructor::Check(CompileContext& context) {
    const bpType* expected = context.expectedType;
    const bool typed = IsMapType(expected);
    if (keys.empty()) {
        // With no pairs to learn from, the key and value types can come only from the expected map
        // type.
        if (!typed) {
            context.AddError(this, "can't infer type of empty map");
            return false;
        }
        keyType = expected->args[0];
        valueType = expected->args[1];
        type = MapType(keyType, valueType);
        type.Resolve(context, this);
        return true;
    }
    // The expected type describes the whole map, not a key or a value, so it is hidden while these
    // are checked; a nested literal would otherwise take it for its own.
    context.PushExpectedType(nullptr);
    const bool ok = CheckAll(keys, context) && CheckAll(values, context);
    context.PopExpectedType();
    if (!ok) return false;
    // Without an expected map type the first pair decides: in [1: x, 'c': y] the key type is int,
    // and the char key passes because it converts.
    if (typed) {
        keyType = expected->args[0];
        valueType = expected->args[1];
    } else {
        if (keys[0] != nullptr && NodeType(keys[0]) != nullptr) keyType = *keys[0]->GetType();
        if (!values.empty() && values[0] != nullptr && NodeType(values[0]) != nullptr) valueType = *values[0]->GetType();
    }
    keyType.Resolve(context, this);
    valueType.Resolve(context, this);
    type = MapType(keyType, valueType);
    type.Resolve(context, this);
    if (type.classDef == nullptr) return false;
    // Each pair is stored through the map class's Newindex.
    if (type.classDef->FindMethod(kSymNewindex, &context) == nullptr) {
        context.AddError(this, FormatMessage("type %s has no %s function", TypeToString(type), "Newindex"));
        return false;
    }
    for (INode* key : keys)
        if (key != nullptr) context.ExpectType(&keyType, key->GetType(), key, false);
    for (INode* entry : values)
        if (entry != nullptr) context.ExpectType(&valueType, entry->GetType(), entry, false);
    return true;
}

bool ArrayConstructor::Check(CompileContext& context) {
    const bpType* expected = context.expectedType;
    const bool typed = expected != nullptr && expected->kind == kTypeArray && expected->args.size() == 1;
    if (elements.empty()) {
        if (!typed) {
            context.AddError(this, "can't infer type of empty array");
            return false;
        }
        elementType = expected->args[0];
        type = bpType(kTypeArray, elementType);
        type.Resolve(context, this);
        return true;
    }
    // Copied: the expected type's storage may move while elements check.
    bpType expectedElement = typed ? expected->args[0] : bpType();
    if (typed) context.PushExpectedType(&expectedElement);
    // Once the element type is pushed, each return goes through leave, which pops it again; a
    // plain return would leave the stack one entry too deep.
    auto leave = [&](bool result) {
        if (typed) context.PopExpectedType();
        return result;
    };
    INode* first = elements[0];
    if (first == nullptr || !first->Check(context)) return leave(false);
    elementType = NodeType(first) != nullptr ? *first->GetType() : bpType();
    // The first element sets the type unless a base class of it is expected. Where an Animal[] is
    // wanted, [dog, cat] gets the element type Animal; with Dog, the cat would be refused.
    const bpType* current = context.expectedType;
    if (current != nullptr && current->classDef != nullptr && elementType.classDef != nullptr &&
        ClassDef::Inherits(current->classDef, elementType.classDef))
        elementType = *current;
    // The elements, including the first, are checked again now that their common type is known. In
    // a list that starts with a float, this marks a later int literal asFloat.
    context.PushExpectedType(&elementType);
    const bool ok = CheckAll(elements, context);
    context.PopExpectedType();
    if (!ok) return leave(false);
    // ExpectType says nothing about a null type, so an element without a type is compared as void,
    // which brings a message where an int is expected.
    for (INode* element : elements)
        if (element != nullptr)
            context.ExpectType(&elementType, NodeType(element) != nullptr ? element->GetType() : &VoidType, element, false);
    type = bpType(kTypeArray, elementType);
    type.Resolve(context, this);
    return leave(true);
}

bool IntNode::Check(CompileContext& context) {
    // Only float sets the mark, not double, and a later check without that expectation does not
    // clear it.
    if (context.expectedType != nullptr && context.expectedType->kind == kTypeFloat) asFloat = 1;
    return true;
}

bool StringNode::Check(CompileContext& context) {
    isChecked = 1;
    if (parts.empty()) return true;
    // A part wrapped by an earlier check is its conversion call already.
    const std::vector<bool> earlier = std::move(wrapped);
    // A moved-from vector has no guaranteed content, so it is emptied before entries are appended.
    wrapped.clear();
    for (size_t i = 0; i < parts.size(); ++i) {
        INode* part = parts[i];
        if (part == nullptr) continue;
        const bool checked = part->Check(context);
        // The conversion call is still checked again, but not wrapped in another ToString call.
        if (i < earlier.size() && earlier[i]) {
            wrapped.push_back(true);
            continue;
        }
        const bpType* type = part->GetType();
        // A part that failed has said why; its conversion, checked over the
        // same part, would only say it again.
        if (!checked || type == nullptr) {
            wrapped.push_back(false);
            continue;
        }
        const std::string format = i < formats.size() ? formats[i] : std::string();
        const bool wide = type->kind == kTypeStruct && type->name == kSymWstring;
        // A string without a format, or a wide string inside a wide text, is used as it is. A
        // string with a format still needs the conversion.
        if ((isWide != 0 && wide) || (type->kind == kTypeString && format.empty())) {
            wrapped.push_back(false);
            continue;
        }
        // Builds part.ToString(), or with the format 5d part.ToString("%5d"), and puts the call in
        // the part's place.
        auto* name = new StringVarNode(SourceSpan());
        name->name = kSymToString;
        auto* access = new IndexNode(part->span);
        access->isMember = 1;
        access->object = part;
        access->index = name;
        auto* call = new FunctionCallNode(part->span);
        call->callee = access;
        if (!format.empty()) call->args.push_back(new StringNode("%" + format, part->span));
        parts[i] = call;
        call->Check(context);
        wrapped.push_back(true);
    }
    return true;
}

bool DefaultNode::Check(CompileContext& context) {
    type.Resolve(context, this);
    INode* made = nullptr;
    switch (type.kind) {
    case kTypeBool: made = new BoolNode(span); break;
    case kTypeInt:
    case kTypeEnum: made = new IntNode(span); break;
    case kTypeChar: made = new CharNode(span); break;
    case kTypeFloat: made = new FloatNode(span); break;
    case kTypeDouble: made = new DoubleNode(span); break;
    case kTypeLong: made = new Int64Node(span); break;
    // A text's default is the empty text (the string class has no
    // constructor to make it with).
    case kTypeString: made = new StringNode(std::string(), span); break;
    case kTypeStruct:
    case kTypeRange: {
        // A struct or range has no literal, so its default is a creation without arguments, and
        // the check at the end covers its construction.
        auto* construction = new NewNode(span);
        construction->type = type;
        made = construction;
        break;
    }
    case kTypeClass: case kTypeArray: case kTypeFuncPtr: case kTypeMemFuncPtr: case kTypeFunc: case kTypeIntPtr:
        made = new NullNode(span);
        break;
    default: break;
    }
    if (made != nullptr) {
        // The earlier value node is freed here, once.
        delete defaultValue;
        defaultValue = made;
    }
    // Kinds without a default make no node and pass without a message.
    if (defaultValue == nullptr) return true;
    return defaultValue->Check(context);
}

bool LocalNode::Check(CompileContext& context) {
    if (type != nullptr) type->Resolve(context, this);
    return true;
}

bool VarDefNode::Check(CompileContext& context) {
    // A node with another tag passes without declaring anything.
    if (tag != kTagVarDefNode) return true;
    context.DeclareLocal(this, name);
    if (type != nullptr && type->kind == kTypeVoid) {
        // A type written as void counts as no type, so the variable takes the type of its initial
        // value.
        delete type;
        type = nullptr;
    }
    if (type != nullptr) {
        type->Resolve(context, this);
        if (init == nullptr) {
            // A struct declared without a value is constructed in place, so a construction without
            // arguments is checked; other kinds need no such check.
            if (type->kind == kTypeStruct && type->classDef != nullptr) {
                std::vector<INode*> none;
                std::vector<NewInitializer> noInitializers;
                type->classDef->CheckConstruction(context, none, noInitializers, this);
            }
            return true;
        }
        if (!CheckWithExpected(init, type, context)) return false;
    } else {
        if (init == nullptr) {
            type = new bpType();
            return true;
        }
        if (!init->Check(context)) return false;
        const bpType* inferred = init->GetType();
        if (inferred == nullptr || inferred->kind == kTypeVoid) {
            context.AddError(this, "type can't be infered");
            return false;
        }
        // The node deletes its own type, so it takes a copy instead of pointing into the initial
        // value.
        type = new bpType(*inferred);
        type->Resolve(context, this);
    }
    context.ExpectType(type, init->GetType(), this, false);
    return true;
}

// Results of the nested checks are not passed on, and the initial value is not compared with the
// type here.
bool VariableDef::Check(CompileContext& context) {
    if (type != nullptr) type->Resolve(context, this);
    if (init != nullptr) init->Check(context);
    return true;
}
