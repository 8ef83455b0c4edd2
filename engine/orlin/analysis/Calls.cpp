// Calls: the callee is resolved with the call's arguments in view (so an
// overload set or a template method can choose), a called type name becomes
// a construction, a suspending engine function gets its hidden first
// argument and makes the caller a coroutine, and the arguments are compared
// with the chosen function's parameters. There are no default arguments.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

namespace {

bool IsFunctionKind(uint8_t kind) {
    return kind == kTypeFuncPtr || kind == kTypeMemFuncPtr || kind == kTypeFunc;
}

const bpType* TypeOf(INode* node) {
    return node != nullptr ? node->GetType() : nullptr;
}

// An integer literal may stand where a float is wanted, although its own type is not float. Only
// the literal itself qualifies, not an integer variable or a sum.
bool IsIntLiteralForFloat(INode* argument, const bpType& parameter) {
    return argument != nullptr && argument->tag == kTagIntNode && parameter.kind == kTypeFloat;
}

// The parameter types of a function: its type's arguments without the
// return type.
size_t ParameterCount(const FunctionDef& function) {
    // The return type is the last entry, so {int, float, void} gives 2. The empty list is tested
    // first because 0 - 1 would wrap around in size_t.
    return function.type.args.empty() ? 0 : function.type.args.size() - 1;
}

// Needs the same number of arguments and equal types, with the literal rule as the one exception:
// f(1) fits both f(int) and f(float), and FindExact then takes whichever is listed first.
bool ExactFits(const FunctionDef& function, const std::vector<INode*>& args) {
    if (ParameterCount(function) != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i) {
        const bpType& parameter = function.type.args[i];
        if (IsIntLiteralForFloat(args[i], parameter)) continue;
        const bpType* actual = TypeOf(args[i]);
        if (actual == nullptr || !parameter.Equals(*actual)) return false;
    }
    return true;
}

// Asks ExpectType in quiet mode and with no node to report on. Without a context only equal types
// pass.
bool Widens(CompileContext* context, const bpType& parameter, const bpType& actual) {
    if (parameter.Equals(actual)) return true;
    if (context == nullptr) return false;
    return context->ExpectType(&parameter, &actual, nullptr, true);
}

// The context for the widening comparisons of the overload lookups; they
// report nothing.
CompileContext& QuietContext() {
    static CompileContext quiet;
    return quiet;
}

// Compares function literals with the function types they would be passed to. The type also stores
// its return type, so a literal with two parameters needs a type with three entries. Arguments
// that are not literals are not judged here.
bool LiteralArityFits(const FunctionDef& function, const std::vector<INode*>& args) {
    for (size_t k = 0; k < args.size() && k < ParameterCount(function); ++k) {
        const bpType& parameter = function.type.args[k];
        if (parameter.kind != kTypeFunc || args[k] == nullptr || args[k]->tag != kTagFunctionNode) continue;
        if (parameter.args.size() != static_cast<const FunctionNode*>(args[k])->params.size() + 1) return false;
    }
    return true;
}

// Searches from the top of the stack down, passing over the loops and switches between the call
// and its function. Null when no function is being checked.
FunctionDef* InnermostFunction(CompileContext& context) {
    for (auto at = context.controlStack.rbegin(); at != context.controlStack.rend(); ++at)
        if ((*at)->tag == kTagFunctionDef) return static_cast<FunctionDef*>(*at);
    return nullptr;
}

// True when the parameter is a reference but the argument so far yields a plain value, which means
// it has to be checked again in reference form.
bool IsRefArgument(const bpType& parameter, INode* argument) {
    const bpType* actual = TypeOf(argument);
    return parameter.isRef != 0 && actual != nullptr && actual->isRef == 0;
}

// The flags must be set before the second Check, which is the one that reads them. A node of
// another kind is just checked again as it is.
bool RecheckAsReference(INode* node, CompileContext& context) {
    if (node->tag == kTagIndexNode) {
        auto* access = static_cast<IndexNode*>(node);
        access->wantsRef = 1;
        access->isAssignTarget = 1;
    } else if (node->tag == kTagVarNode) {
        static_cast<VarNode*>(node)->wantsRef = 1;
    }
    return node->Check(context);
}

} // namespace

FunctionDef* OverloadNode::FindExact(const std::vector<INode*>& args) const {
    for (FunctionDef* candidate : functions)
        if (candidate != nullptr && ExactFits(*candidate, args)) return candidate;
    return nullptr;
}

// Among the candidates every argument converts to, the one whose
// parameters the arguments' types equal most often: a mat4 argument picks
// the mat4 form over a mat3 form it also converts to.
FunctionDef* OverloadNode::FindCompatible(const std::vector<INode*>& args) const {
    // bestExact counts the equal parameters of the best candidate so far. With arguments (int,
    // float) and two candidates that both fit, (float, float) scores 1 and (int, float) scores 2,
    // so the second wins. The comparison is strict, so on a tie the earlier candidate stays.
    FunctionDef* best = nullptr;
    size_t bestExact = 0;
    for (FunctionDef* candidate : functions) {
        if (candidate == nullptr || ParameterCount(*candidate) != args.size()) continue;
        bool fits = true;
        size_t exact = 0;
        for (size_t i = 0; i < args.size() && fits; ++i) {
            const bpType& parameter = candidate->type.args[i];
            const bpType* actual = TypeOf(args[i]);
            // A first parameter of class kind is matched by kind alone, without comparing the
            // classes; every other parameter goes through the widening test. An argument without a
            // type rules the candidate out.
            if (actual == nullptr) fits = false;
            else if (i == 0 && parameter.kind == kTypeClass) fits = actual->kind == kTypeClass;
            else fits = Widens(&QuietContext(), parameter, *actual);
            if (fits && actual != nullptr && parameter.Equals(*actual)) ++exact;
        }
        if (fits && (best == nullptr || exact > bestExact)) {
            best = candidate;
            bestExact = exact;
        }
    }
    if (best != nullptr) return best;
    // Templates get this second chance only when no candidate fitted by type. Their parameter
    // types may still be open, so just the argument count and the arity of function literals are
    // compared.
    for (FunctionDef* candidate : functions)
        if (candidate != nullptr && !candidate->typeParams.empty() && ParameterCount(*candidate) == args.size() &&
            LiteralArityFits(*candidate, args))
            return candidate;
    return nullptr;
}

// Returns the first constructor that fits, not the closest one. The difficulty is that some
// signatures begin with the receiver, which the caller does not pass: first is 1 for those, and
// argument i is then compared with parameter i + 1.
FunctionDef* OverloadNode::FindConstructor(const std::vector<INode*>& args) const {
    for (FunctionDef* candidate : functions) {
        if (candidate == nullptr) continue;
        const std::vector<bpType>& types = candidate->type.args;
        size_t first = 0;
        // A native constructor's signature leaves out the storage it fills
        // already: a first parameter of its own type is a value to build
        // from (b2AABB(t)).
        const bool native = reinterpret_cast<uintptr_t>(candidate->nativeEntry) >= 2000;
        // Two entries are the least that can hold a receiver and a return type. A receiver is
        // recognised either by a class return type equal to the first parameter, or by a first
        // parameter of string, struct or range kind that carries the owner's name.
        if (types.size() >= 2 && !native) {
            const bpType& head = types.front();
            const bool returnsReceiver = types.back().kind == kTypeClass && types.back().Equals(head);
            const bool valueReceiver = (head.kind == kTypeString || head.kind == kTypeStruct || head.kind == kTypeRange) &&
                                       candidate->owner != nullptr &&
                                       (head.name == candidate->owner->name ||
                                        (head.kind == kTypeString && candidate->owner->name == kSymString));
            if (returnsReceiver || valueReceiver) first = 1;
        }
        // With a receiver, a signature of three parameters takes two arguments; without one it
        // takes three.
        if (ParameterCount(*candidate) != args.size() + first) continue;
        bool fits = true;
        for (size_t i = 0; i < args.size() && fits; ++i) {
            const bpType& parameter = types[i + first];
            if (args[i] == nullptr) fits = false;
            else if (IsIntLiteralForFloat(args[i], parameter)) continue;
            else if (const bpType* actual = TypeOf(args[i])) fits = Widens(&QuietContext(), parameter, *actual);
            else fits = false;
        }
        if (fits) return candidate;
    }
    return nullptr;
}

FunctionDef* OverloadNode::FindBySignature(const bpType& signature) const {
    for (FunctionDef* candidate : functions)
        if (candidate != nullptr && candidate->type == signature) return candidate;
    return nullptr;
}

FunctionDef* OverloadNode::FindSameSignature(const bpType& wanted) const {
    for (FunctionDef* candidate : functions)
        if (candidate != nullptr && candidate->type.SameSignature(wanted)) return candidate;
    return nullptr;
}

// The arguments come from the top of callArguments, which FunctionCallNode::Check pushes just
// before it checks the callee. An overloaded name used outside a call finds that stack empty and
// cannot be decided.
bool OverloadNode::Check(CompileContext& context) {
    if (context.callArguments.empty()) {
        context.AddError(this, "could not decide overloaded function");
        return false;
    }
    FunctionDef* chosen = FindExact(context.callArguments.back());
    if (chosen == nullptr) {
        context.AddError(this, "no overloaded function matches arguments");
        return false;
    }
    // The node resolves its own copy of the type, so the chosen function's declaration is not
    // altered.
    type = chosen->type;
    type.Resolve(context, this);
    selected = chosen;
    return true;
}

bool CompileContext::CheckCallArguments(const bpType* function, const std::vector<INode*>& args, const INode* node,
                                        bool quiet) {
    if (function == nullptr || !IsFunctionKind(function->kind)) {
        if (!quiet) AddError(node, "tried call on non-function type");
        return false;
    }
    // The count includes the return type, so a call with two arguments needs three entries. The
    // message subtracts in int, because an empty list would otherwise print a huge unsigned
    // number.
    const size_t n = function->args.size();
    if (n != args.size() + 1) {
        if (!quiet)
            AddError(node, "parameter count mismatch, expected " + std::to_string(static_cast<int>(n) - 1) + ", got " +
                               std::to_string(args.size()));
        return false;
    }
    // The bound i + 1 < n keeps the return type out of the comparison. The first argument that
    // does not fit ends the check.
    for (size_t i = 0; i + 1 < n; ++i) {
        const bpType* actual = TypeOf(args[i]);
        if (actual == nullptr || !ExpectType(&function->args[i], actual, args[i], quiet)) return false;
    }
    return true;
}

namespace {

// A called name: its substitute member access takes the callee's place; a
// suspending engine function gets its hidden argument; a type name makes
// a construction. False after an error; constructed is set when the call
// became a construction (its check is the answer).
bool CheckCalledName(FunctionCallNode& call, CompileContext& context, bool& constructed, bool& answer) {
    auto* name = static_cast<VarNode*>(call.callee);
    name->deferRewriteCheck = 1;
    if (!name->Check(context)) return false;
    // The substitute moves into the call, and the old name node is kept in replacedCallee.
    // Clearing rewrite leaves the call as the one that holds the substitute.
    // FunctionCallNode::Check looks at the callee's tag again after this, so a member access put
    // here goes through the member path.
    if (name->rewrite != nullptr) {
        call.replacedCallee = name;
        call.callee = name->rewrite;
        name->rewrite = nullptr;
        return true;
    }
    name->deferRewriteCheck = 0;
    if (name->suspendsCaller != 0) {
        // The hidden argument is inserted only while suspends is still 0, so checking the same
        // call twice does not add it twice. A call written f(a) becomes f(null, a), and the
        // argument count is compared in that form.
        if (call.suspends == 0) call.args.insert(call.args.begin(), new NullNode());
        call.suspends = 1;
        if (FunctionDef* caller = InnermostFunction(context)) caller->isCoroutine = 1;
    }
    // Anything that is not a type name goes on as an ordinary call.
    const bpType* type = name->GetType();
    if (type == nullptr || type->kind != kTypeClassValue) return true;
    constructed = true;
    // Made before: a call moved into a coroutine's state machine is checked
    // again in its new place, and so is its construction, whose arguments
    // (the call's own) now name the machine's fields.
    if (call.ctorCall != nullptr) {
        answer = call.ctorCall->Check(context);
        return true;
    }
    auto* made = new NewNode(call.span);
    // Names in the type table give their kind directly. Any other name starts as a class and has
    // to resolve to a struct; a type still of class kind afterwards is refused, since it must be
    // made with new.
    if (const uint8_t* kind = TypeNameTable().Find(name->name)) {
        made->type = bpType(*kind);
    } else {
        made->type = bpType(kTypeClass);
        made->type.name = name->name;
        if (!made->type.Resolve(context, &call)) {
            delete made;
            answer = false;
            return true;
        }
        if (made->type.kind != kTypeStruct) {
            delete made;
            context.AddError(&call, "refcount type must be instantiated with new");
            answer = false;
            return true;
        }
    }
    // The construction gets a copy of the list but points to the same argument nodes as the call.
    // It is stored in ctorCall before its check, so a later check of this call finds it again and
    // makes no second one.
    made->args = call.args;
    call.ctorCall = made;
    answer = made->Check(context);
    return true;
}

bool HasReceiver(INode* callee) {
    return callee->tag == kTagIndexNode && callee->GetReceiver() != nullptr;
}

// The arguments are checked without the call's own expected type: that is
// what the call's result must be, not any argument (a function literal
// would take its return type from it, an integer literal become a float).
bool CheckArguments(FunctionCallNode& call, FunctionDef* prepared, size_t r, CompileContext& context) {
    for (size_t i = 0; i < call.args.size(); ++i) {
        INode* argument = call.args[i];
        if (argument == nullptr) return false;
        // r is 1 when the callee has a receiver, which takes parameter 0, so argument 0 belongs to
        // parameter 1.
        const size_t j = i + r;
        bpType expected;
        bool typed = false;
        // Only a function literal with one parameter of void type gets an expectation here, and
        // only for a template's function-type parameter. The return type is replaced by void, so
        // (int, T) is passed down as (int, void). If the literal's own parameter would be the
        // template's first type parameter, as in (T, bool), no expectation is given, since T is
        // not known yet.
        if (prepared != nullptr && !prepared->typeParams.empty() && prepared->params.size() > j &&
            argument->tag == kTagFunctionNode && static_cast<FunctionNode*>(argument)->params.size() == 1 &&
            static_cast<FunctionNode*>(argument)->params[0]->type.kind == kTypeVoid &&
            prepared->params[j]->type.kind == kTypeFunc) {
            expected = prepared->params[j]->type;
            if (!expected.args.empty()) expected.args.back() = VoidType;
            const bool bindsTypeParameter = !expected.args.empty() && expected.args.front().kind == kTypeClass &&
                                            expected.args.front().name == prepared->typeParams.front();
            typed = !bindsTypeParameter;
        }
        // A null is pushed even without an expectation, to hide the one that belongs to the call
        // itself.
        context.PushExpectedType(typed ? &expected : nullptr);
        const bool ok = argument->Check(context);
        context.PopExpectedType();
        if (!ok) return false;
    }
    return true;
}

} // namespace

// The order of checks depends on the callee. A member access that PrepareCall does not take is
// checked first, so its parameter types can guide the arguments. Any other callee is checked after
// the arguments, because their types are what it chooses by. Both ways meet at the comparison with
// the final function type.
bool FunctionCallNode::Check(CompileContext& context) {
    if (callee == nullptr) return false;
    if (callee->tag == kTagVarNode) {
        bool constructed = false;
        bool answer = false;
        if (!CheckCalledName(*this, context, constructed, answer)) return false;
        if (constructed) return answer;
    }
    bool prepared = false;
    FunctionDef* preparedCall = nullptr;
    if (callee->tag == kTagIndexNode) {
        prepared = static_cast<IndexNode*>(callee)->PrepareCall(context, args, preparedCall);
        if (!prepared) {
            context.PushExpectedType(nullptr);
            const bool ok = callee->Check(context);
            context.PopExpectedType();
            if (!ok) return false;
            const bpType* function = callee->GetType();
            const size_t receiver = HasReceiver(callee) ? 1 : 0;
            for (size_t i = 0; i < args.size(); ++i) {
                if (args[i] == nullptr) return false;
                const size_t at = i + receiver;
                // An argument beyond the parameter list gets no expectation here; the wrong count
                // is reported later by CheckCallArguments.
                const bpType* expected =
                    function != nullptr && at < function->args.size() ? &function->args[at] : nullptr;
                context.PushExpectedType(expected);
                const bool argumentOk = args[i]->Check(context);
                context.PopExpectedType();
                if (!argumentOk) return false;
            }
        }
    }
    if (callee->tag != kTagIndexNode || prepared) {
        if (!CheckArguments(*this, preparedCall, callee->tag == kTagIndexNode ? HasReceiver(callee) : 0, context))
            return false;
        context.PushExpectedType(nullptr);
        // The receiver goes in front in this copy only, so that candidates whose first parameter
        // is the receiver can be compared with it. The call's own args stay as written.
        std::vector<INode*> list = args;
        if (callee->tag == kTagIndexNode && HasReceiver(callee)) list.insert(list.begin(), callee->GetReceiver());
        context.callArguments.push_back(list);
        const bool ok = callee->Check(context);
        // Both stacks are popped before the result is tested, so a failed callee leaves no entry
        // behind for an enclosing call.
        context.callArguments.pop_back();
        context.PopExpectedType();
        if (!ok) return false;
    }
    const bpType* function = callee->GetType();
    INode* receiver = callee->GetReceiver();
    if (function == nullptr || !IsFunctionKind(function->kind) || function->args.empty()) {
        context.AddError(this, "can't call on left node");
        return false;
    }
    if (receiver == nullptr) {
        // The size test comes first because the loop pairs args[i] with parameter i. Arguments
        // checked again as references change their type before CheckCallArguments reads it.
        if (context.markRefArguments && function->args.size() > 1 && function->args.size() == args.size() + 1) {
            for (size_t i = 0; i < args.size(); ++i)
                if (IsRefArgument(function->args[i], args[i]) && !RecheckAsReference(args[i], context)) return false;
        }
        context.CheckCallArguments(function, args, this, false);
    } else {
        const bpType* receiverType = receiver->GetType();
        const bool typeValue = receiverType != nullptr && receiverType->kind == kTypeClassValue;
        std::vector<INode*> list = args;
        // The receiver is passed as an argument only if the signature has room for it: for
        // obj.f(a), the types (receiver, a, return) are three entries against one argument, so 3
        // equals 1 + 2. A type name before the dot is not a value to pass, and a callee of kind
        // kTypeFunc gets just the written arguments.
        if (!typeValue && function->kind != kTypeFunc && function->args.size() == args.size() + 2) {
            if (IsRefArgument(function->args.front(), receiver) && !RecheckAsReference(receiver, context)) return false;
            list.insert(list.begin(), receiver);
        }
        context.CheckCallArguments(function, list, this, false);
    }
    // Copied because function points to a type held elsewhere, and resolving must work on the
    // call's own version.
    calleeType = *function;
    calleeType.Resolve(context, this);
    return true;
}

// Answers whether the test can be decided now; outcome is set only when the result is true. A
// value declared Dog tested for Animal gives true, and one tested for an unrelated Cat gives
// false. A value declared Animal tested for Dog stays open, since the object may be either.
bool IsNode::StaticResult(bool& outcome) {
    // Whether an object is a box of a value type shows only at run time.
    if (isBoxTest != 0) return false;
    const bpType* valueType = TypeOf(init);
    ClassDef* target = type != nullptr ? type->classDef : nullptr;
    ClassDef* tested = valueType != nullptr ? valueType->classDef : nullptr;
    // Without both classes the test is left to run time.
    if (target == nullptr || tested == nullptr) return false;
    if (ClassDef::Inherits(target, tested)) {
        outcome = true;
        return true;
    }
    if (!ClassDef::Inherits(tested, target)) {
        outcome = false;
        return true;
    }
    // What remains is a target derived from the tested class. A type name stands for exactly that
    // class, not for an object that could turn out to be a derived one, so the answer is already
    // false.
    if (valueType->kind == kTypeClassValue) {
        outcome = false;
        return true;
    }
    return false;
}
