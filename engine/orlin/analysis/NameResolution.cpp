// What a bare name means, tried in a fixed order: the scopes of the current
// function (innermost first, never past the function's own scope), the
// unit's and the engine's classes, engine globals, primitive type names,
// enums, then the members of the object the method runs on and the static
// members of the enclosing classes. A name that denotes a member is
// replaced by a member access that the node owns from then on.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/PrimeHashTable.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <algorithm>
#include <string>

namespace {


// A symbol that is not in the table gives a value-initialised V, which is null for the pointer
// tables used below, so callers can test the result directly in an if. An entry stored as null
// reads the same as a missing one.
template <class V> V Lookup(const SymbolMap<V>& table, int16_t symbol) {
    V const* found = table.Find(symbol);
    return found != nullptr ? *found : V();
}

// Wraps the plain class type in a kTypeClassValue: for a class Foo the result has name Foo and one
// argument, a kTypeClass also named Foo. Only the outer type gets classDef.
bpType ClassValueType(int16_t symbol, ClassDef* classDef) {
    bpType type(kTypeClassValue);
    type.name = symbol;
    bpType instance(kTypeClass);
    instance.name = symbol;
    type.args.push_back(instance);
    type.classDef = classDef;
    return type;
}

// Each cast is valid only because the tag was matched first. An overload set falls to the default
// and counts as not static, which is why FromEnclosingStatics opens such a set itself.
bool IsStaticMember(const INode* member) {
    switch (member->tag) {
    case kTagVariableDef: return static_cast<const VariableDef*>(member)->isStatic != 0;
    case kTagFunctionDef: return static_cast<const FunctionDef*>(member)->isStatic != 0;
    case kTagFieldDef: return static_cast<const FieldDef*>(member)->isStatic != 0;
    default: return false;
    }
}

// Builds the receiver of a rewritten access. With noMemberLookup set, Check stops after scopes and
// declarations; otherwise a receiver that those do not resolve could itself be rewritten into a
// member access with yet another made receiver.
VarNode* MadeName(int16_t symbol, const SourceSpan& span) {
    auto* name = new VarNode(span);
    name->name = symbol;
    name->noMemberLookup = 1;
    return name;
}

IndexNode* MemberAccess(INode* object, int16_t member, const SourceSpan& span) {
    auto* access = new IndexNode(span);
    access->isMember = 1;
    access->object = object;
    auto* name = new StringVarNode(span);
    name->name = member;
    access->index = name;
    return access;
}

} // namespace

// One table shared by the whole process and built on the first call. It holds plain pointers, so
// an entry does not keep its node alive, and a later check at the same first token replaces the
// earlier node.
PrimeHashTable<int32_t, VarNode*>& VarNodeAtToken() {
    static PrimeHashTable<int32_t, VarNode*> table(31);
    return table;
}

namespace {

// Failed means the name was found but an error has already been reported. Check must then stop, or
// later sources could bind the name to something else or add a second message.
enum class Found { No, Yes, Failed };

// slotScopes, localScopes and scopeKinds are read with the same index, so they must stay in step.
// The first hit wins, which lets an inner declaration hide an outer one.
Found FromScopes(VarNode& node, CompileContext& context) {
    for (size_t j = context.slotScopes.size(); j-- > 0;) {
        if (const SlotEntry* slot = context.slotScopes[j]->Find(node.name)) {
            if (node.wantsRef != 0 && slot->type != nullptr && slot->type->isRef == 0) {
                context.AddError(&node, "arg cannot be converted to ref");
                return Found::Failed;
            }
            node.resolvedType = slot->type != nullptr ? *slot->type : bpType();
            // A ref slot read as a value takes the type of what it refers to, while throughRef
            // remembers the indirection. CheckAssignable relies on that flag, since isRef is
            // cleared here.
            if (node.wantsRef == 0 && node.resolvedType.isRef != 0) {
                node.throughRef = 1;
                node.resolvedType.isRef = 0;
            }
            node.resolvedType.Resolve(context, &node);
            node.slotOwner = slot->owner;
            node.slotIndex = slot->index;
            return Found::Yes;
        }
        if (INode* const* local = context.localScopes[j]->Find(node.name); local != nullptr && *local != nullptr) {
            node.decl = *local;
            // A node can be checked more than once. listedIn keeps it from being added again to
            // the uses of the same declaration.
            if (node.decl->tag == kTagVarDefNode && node.listedIn != node.decl) {
                static_cast<VarDefNode*>(node.decl)->uses.push_back(&node);
                node.listedIn = node.decl;
            }
            if (node.wantsRef != 0) {
                if (const bpType* type = node.decl->GetType()) node.resolvedType = *type;
                node.resolvedType.isRef = 1;
                node.resolvedType.Resolve(context, &node);
            }
            return Found::Yes;
        }
        // Tested after both tables, so the function's own scope is still searched. With three
        // scopes and scopeKinds[1] set, the loop visits 2 and 1 and never reaches 0.
        if (context.scopeKinds[j]) break;
    }
    return Found::No;
}

Found AsClassValue(VarNode& node, ClassDef* found) {
    node.classValue = found;
    node.resolvedType = ClassValueType(node.name, found);
    return Found::Yes;
}

// Enum values all get the class registered for kTypeEnum as their classDef; enumDef is what tells
// one enum from another.
Found AsEnumValue(VarNode& node, EnumDef* found) {
    node.enumValue = found;
    node.resolvedType = ClassValueType(node.name, Lookup(KindClassTable(), int16_t{kTypeEnum}));
    node.resolvedType.enumDef = found;
    return Found::Yes;
}

// Returns at the first hit, so the order settles clashes: a class in context.classes hides a
// global, an enum or a game class of the same name. Failed is never returned from here.
Found FromDeclarations(VarNode& node, CompileContext& context) {
    if (ClassDef* found = Lookup(context.classes, node.name)) return AsClassValue(node, found);
    if (ClassDef* found = Lookup(BuiltinClassTable(), node.name)) return AsClassValue(node, found);
    if (EngineGlobal* global = Lookup(EngineGlobalTable(), node.name)) {
        // An alias stands for a member of another named object, so it gets no type or address of
        // its own; the rewritten access has to supply them. A rewrite left by an earlier check is
        // kept.
        if (global->aliasOwner != 0) {
            if (node.rewrite == nullptr)
                node.rewrite = MemberAccess(MadeName(global->aliasOwner, node.span), global->aliasMember, node.span);
            return Found::Yes;
        }
        if (global->type != nullptr) node.resolvedType = *global->type;
        node.globalAddress = global->address;
        node.suspendsCaller = global->suspendsCaller;
        node.resolvedType.Resolve(context, &node);
        return Found::Yes;
    }
    if (const uint8_t* kind = TypeNameTable().Find(node.name))
        if (ClassDef* found = Lookup(KindClassTable(), int16_t{*kind})) return AsClassValue(node, found);
    if (EnumDef* found = Lookup(context.enums, node.name)) return AsEnumValue(node, found);
    if (EnumDef* found = Lookup(GameEnumTable(), node.name)) return AsEnumValue(node, found);
    if (ClassDef* found = Lookup(GameClassTable(), node.name)) return AsClassValue(node, found);
    if (EnumDef* found = Lookup(BuiltinEnumTable(), node.name)) return AsEnumValue(node, found);
    return Found::No;
}

ClassDef* ClassOfThis(const SlotEntry& slot) {
    return slot.type != nullptr ? slot.type->classDef : nullptr;
}

// this.name, ClassName.name for a static member, or this.__this.name in a
// coroutine's generated class.
bool FromCurrentObject(VarNode& node, CompileContext& context) {
    // Walks the scopes with the same stopping point as FromScopes, so an object belonging to an
    // outer function is not considered.
    for (size_t j = context.slotScopes.size(); j-- > 0;) {
        const SlotEntry* self = context.slotScopes[j]->Find(kSymThis);
        ClassDef* owner = self != nullptr ? ClassOfThis(*self) : nullptr;
        if (owner != nullptr) {
            if (INode* member = owner->FindMethod(node.name, &context)) {
                if (node.rewrite == nullptr) {
                    // For a class Foo, a static member count becomes Foo.count and an instance
                    // member becomes this.count.
                    const int16_t receiver = IsStaticMember(member) ? owner->name : int16_t{kSymThis};
                    node.rewrite = MemberAccess(MadeName(receiver, node.span), node.name, node.span);
                }
                return true;
            }
            // Tried only when the class itself has no such member. The __this field must be a
            // non-static variable with a class type, and that class must have the name, before the
            // two-step access is built.
            const int16_t thisField = InternSymbol("__this");
            INode* outer = owner->FindMethod(thisField, &context);
            if (outer != nullptr && outer->tag == kTagVariableDef) {
                auto* field = static_cast<VariableDef*>(outer);
                ClassDef* original = field->type != nullptr ? field->type->classDef : nullptr;
                if (field->isStatic == 0 && original != nullptr && original->FindMethod(node.name, &context)) {
                    delete node.rewrite;
                    IndexNode* held = MemberAccess(MadeName(kSymThis, node.span), thisField, node.span);
                    node.rewrite = MemberAccess(held, node.name, node.span);
                    return true;
                }
            }
        }
        if (context.scopeKinds[j]) break;
    }
    return false;
}

// Goes from the innermost class outwards. A member that is not static does not end the search, so
// a static one of the same name in an outer class can still be found.
bool FromEnclosingStatics(VarNode& node, CompileContext& context) {
    for (auto at = context.classStack.rbegin(); at != context.classStack.rend(); ++at) {
        if (*at == nullptr) continue;
        INode* member = (*at)->FindMethod(node.name, &context);
        if (member == nullptr) continue;
        bool isStatic = IsStaticMember(member);
        // A set of overloads is judged by its first function alone; an empty set counts as not
        // static.
        if (member->tag == kTagOverloadNode) {
            const auto* set = static_cast<const OverloadNode*>(member);
            isStatic = !set->functions.empty() && set->functions.front() != nullptr &&
                       set->functions.front()->isStatic != 0;
        }
        if (!isStatic) continue;
        if (node.rewrite == nullptr) node.rewrite = MemberAccess(MadeName((*at)->name, node.span), node.name, node.span);
        return true;
    }
    return false;
}

// Whether the innermost function being checked is a function literal and a
// scope outside it declares the name: the literal can read it only through
// a capture, whose search passes function boundaries.
bool OnlyACaptureReaches(const VarNode& node, const CompileContext& context) {
    const auto function = std::find_if(context.controlStack.rbegin(), context.controlStack.rend(), [](const INode* at) {
        return at->tag == kTagFunctionDef || at->tag == kTagFunctionNode;
    });
    if (function == context.controlStack.rend() || (*function)->tag != kTagFunctionNode) return false;
    // Deliberately free of the scopeKinds stop. It is called after FromScopes found nothing up to
    // the function's own scope, so a hit here lies outside the function literal.
    for (size_t j = 0; j < context.slotScopes.size(); ++j) {
        if (context.slotScopes[j]->Find(node.name) != nullptr) return true;
        if (INode* const* local = context.localScopes[j]->Find(node.name); local != nullptr && *local != nullptr)
            return true;
    }
    return false;
}

std::string UnresolvedMessage(const VarNode& node, const CompileContext& context) {
    const std::string name = node.name >= 0 ? SymbolName(node.name) : "";
    std::string message = FormatMessage("Can't resolve %s", name);
    if (OnlyACaptureReaches(node, context))
        message += FormatMessage(": a function literal reads its function's variables only through its captures: "
                                 "write [%s] before its parameters",
                                 name);
    return message;
}

} // namespace

// Tries scopes, then declarations, then members, and reports an error only if all of them miss.
// throughRef is cleared first because a repeated check may bind the name to a slot that is not a
// ref.
bool VarNode::Check(CompileContext& context) {
    throughRef = 0;
    if (span.firstToken >= 0) VarNodeAtToken().InsertOrAssign(span.firstToken, this);
    switch (FromScopes(*this, context)) {
    case Found::Yes: return true;
    case Found::Failed: return false;
    case Found::No: break;
    }
    if (FromDeclarations(*this, context) == Found::Yes) {
        if (rewrite != nullptr) {
            if (deferRewriteCheck != 0) return true;
            return rewrite->Check(context);
        }
        // Classes, enums and globals without an alias end up here, and none of them can be passed
        // as a ref.
        if (wantsRef == 0) return true;
        context.AddError(this, "class cannot be converted to ref");
        return false;
    }
    if (noMemberLookup == 0 && (FromCurrentObject(*this, context) || FromEnclosingStatics(*this, context))) {
        // Handed over before the deferral test, so the access knows a ref is wanted even when its
        // check is put off. With deferral, true says only that the name was found, not that the
        // access is valid.
        rewrite->wantsRef = wantsRef;
        if (deferRewriteCheck != 0) return true;
        return rewrite->Check(context);
    }
    context.AddError(this, UnresolvedMessage(*this, context));
    return false;
}

// Depends on what Check stored. A rewritten name leaves the answer to its member access, and a
// local declaration is accepted outright. A slot passes only through a ref: one read with
// throughRef set is assignable, a plain one is not. quiet drops the message, not the false result.
bool VarNode::CheckAssignable(CompileContext& context, bool quiet) {
    if (rewrite != nullptr) return rewrite->CheckAssignable(context, quiet);
    if (decl != nullptr) return true;
    if (resolvedType.kind != kTypeVoid && (resolvedType.isRef != 0 || throughRef != 0)) return true;
    if (!quiet) context.AddError(this, "value is not changable");
    return false;
}
