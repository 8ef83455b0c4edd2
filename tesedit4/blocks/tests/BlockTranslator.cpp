#include "BlockTranslator.h"

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"

#include <functional>
#include <map>

namespace blocktest {
namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

std::string Name(int16_t symbol) {
    const char* text = SymbolName(symbol);
    return text != nullptr ? text : "";
}

std::string Signature(const std::vector<bpParam*>& params, const bpType& returnType) {
    std::string text = "Func<";
    for (const bpParam* param : params)
        text += TypeToString(param->type, false) + ", ";
    return text + TypeToString(returnType, false) + ">";
}

// The signature texts of the engine calls the sources use.
std::string CallText(const std::string& owner, const std::string& member) {
    if (owner == "Debug" && member == "Print") return "Print(string, void)";
    return {};
}

class Translator {
public:
    Translator(BlockGame& game, std::string& why) : game(game), why(why) {}

    bool Unit(const CompileResult& unit) {
        for (const EnumDef* made : unit.enums)
            Enum(*made);
        // The classes of a state machine are drawn as the state blocks of
        // their owner.
        for (const ClassDef* made : unit.classes)
            if (IsMachinePart(Name(made->name))) generated[Name(made->name)] = made;
        for (const ClassDef* made : unit.classes)
            if (!IsMachinePart(Name(made->name)) && !Class(*made)) return false;
        return true;
    }

private:
    bool Fail(const std::string& what) {
        why = what;
        return false;
    }
    size_t Add(int32_t kind, const std::string& className = "", const std::string& funcName = "",
               int32_t count = 0) {
        return game.Add(kind, className, funcName, count);
    }

    void Enum(const EnumDef& made) {
        std::string entries;
        for (size_t i = 0; i < made.entries.size(); ++i)
            entries += (i > 0 ? "," : "") + made.entries[i].name;
        Add(BlockKindEnum, Name(made.name), entries);
    }

    bool Class(const ClassDef& made) {
        std::vector<std::function<bool(size_t, int32_t)>> members;
        for (const VariableDef* variable : made.variables)
            members.push_back(
                [this, variable](size_t cls, int32_t pin) { return Variable(*variable, cls, pin); });
        for (const IFunctionDef* function : made.interfaceMethods)
            members.push_back([this, function](size_t cls, int32_t pin) {
                const size_t block =
                    Add(BlockKindInterfaceFunction, Signature(function->params, function->returnType),
                        Name(function->name));
                Names(block, function->params);
                game.Connect(cls, pin, block, 0);
                return true;
            });
        std::vector<std::string> machines;
        for (const FunctionDef* function : made.methods) {
            if (Name(function->name) == "Awake" && StartupsOnly(*function, machines)) continue;
            members.push_back(
                [this, function](size_t cls, int32_t pin) { return Function(*function, "", cls, pin); });
        }
        // The first start-up call is the last pin's.
        for (auto machine = machines.rbegin(); machine != machines.rend(); ++machine)
            members.push_back([this, name = *machine, &made](size_t cls, int32_t pin) {
                return Machine(name, Name(made.name), cls, pin);
            });
        if (made.constructors != nullptr)
            for (const FunctionDef* function : made.constructors->functions)
                members.push_back([this, function, &made](size_t cls, int32_t pin) {
                    return Function(*function, ".ctor", cls, pin, Name(made.name));
                });
        if (made.staticInitializer != nullptr)
            members.push_back([this, &made](size_t cls, int32_t pin) {
                return Function(*made.staticInitializer, ".sctor", cls, pin);
            });
        if (!made.fields.empty()) return Fail("a property");
        std::string bases;
        for (const bpType& base : made.bases)
            bases += (bases.empty() ? "" : ", ") + TypeToString(base, false);
        const size_t cls = Add(BlockKindClass, Name(made.name), made.isInterface != 0 ? "interface" : bases,
                               static_cast<int32_t>(members.size()));
        for (size_t pin = 0; pin < members.size(); ++pin)
            if (!members[pin](cls, static_cast<int32_t>(pin))) return false;
        return true;
    }

    void Names(size_t block, const std::vector<bpParam*>& params) {
        for (const bpParam* param : params)
            game.Model(block).names.push_back(Name(param->name));
    }

    bool Variable(const VariableDef& variable, size_t cls, int32_t pin) {
        const int32_t flags = (variable.isStatic != 0 ? 1 : 0) | (variable.isOutlet != 0 ? 8 : 0);
        const size_t block =
            Add(BlockKindVariable, TypeToString(*variable.type, false), Name(variable.name), flags);
        game.Connect(cls, pin, block, 0);
        return variable.init == nullptr || Value(variable.init, block, 1);
    }

    // Constructors and destructors are drawn with the explicit "this" the
    // class block takes off again.
    bool Function(const FunctionDef& function, const std::string& special, size_t cls, int32_t pin,
                  const std::string& self = "") {
        std::vector<bpParam*> params = function.params;
        bpParam thisParam;
        thisParam.name = kSymThis;
        thisParam.type = bpType::ClassNamed(self.c_str());
        if (!self.empty()) params.insert(params.begin(), &thisParam);
        int32_t flags = function.isStatic != 0 ? 1 : 0;
        if (function.virtualKind == 1) flags |= 4;
        if (function.virtualKind == 2) flags |= 2;
        if (!function.subconstructors.empty()) return Fail("a base-constructor call");
        const size_t block =
            Add(BlockKindFunction, Signature(params, function.returnType),
                special.empty() ? Name(function.name) : special, special.empty() ? flags : 0);
        Names(block, params);
        for (const bpParam* param : params)
            types[param->name] = TypeToString(param->type, false);
        game.Connect(cls, pin, block, 0);
        return Statements(function.body, block, 0);
    }

    // The statements of a body, chained from the output.
    bool Statements(const INode* body, size_t from, int32_t output) {
        if (body == nullptr) return true;
        if (body->tag != kTagBlockNode) return Fail("a body that is not a block");
        for (INode* statement : static_cast<const BlockNode*>(body)->statements) {
            const size_t made = Statement(statement);
            if (made == kNone) return false;
            game.Connect(from, output, made, game.Model(made).blockType == BlockKindState ? 1 : 0);
            from = made;
            output = 0;
        }
        return true;
    }

    size_t Statement(INode* node) {
        switch (node->tag) {
        case kTagVarDefNode: {
            auto* definition = static_cast<VarDefNode*>(node);
            const std::string type = TypeToString(*definition->type, false);
            types[definition->name] = type;
            const size_t block = Add(BlockKindLocalVariable, type, Name(definition->name));
            if (definition->init != nullptr && !Value(definition->init, block, 1)) return kNone;
            return block;
        }
        case kTagAssignNode: {
            auto* assign = static_cast<AssignNode*>(node);
            const size_t block = Add(BlockKindAssign, LiteralType(assign->value));
            if (!Value(assign->target, block, 1) || !Value(assign->value, block, 2)) return kNone;
            return block;
        }
        case kTagFunctionCallNode:
            if (const size_t state = Switch(static_cast<FunctionCallNode*>(node)); state != kNone)
                return state;
            if (!why.empty()) return kNone;
            return Call(static_cast<FunctionCallNode*>(node), true);
        case kTagBranchNode: {
            auto* branch = static_cast<BranchNode*>(node);
            const size_t block = Add(BlockKindBranch);
            if (!Value(branch->condition, block, 1) || !Statements(branch->thenBody, block, 1) ||
                !Statements(branch->elseBody, block, 2))
                return kNone;
            return block;
        }
        case kTagWhileNode: {
            auto* loop = static_cast<WhileNode*>(node);
            const size_t block = Add(BlockKindWhile);
            if (!Value(loop->condition, block, 1) || !Statements(loop->body, block, 1)) return kNone;
            return block;
        }
        case kTagForeachNode: {
            auto* loop = static_cast<ForeachNode*>(node);
            const size_t block = Add(BlockKindForeach, "", Name(loop->varName));
            if (!Value(loop->collection, block, 1) || !Statements(loop->body, block, 1)) return kNone;
            return block;
        }
        case kTagForNode: {
            auto* loop = static_cast<ForNode*>(node);
            const size_t block = Add(BlockKindFor);
            BlockNode init;
            init.statements = loop->init;
            BlockNode step;
            if (loop->step != nullptr) step.statements.push_back(loop->step);
            const bool laid = Statements(&init, block, 1) && Statements(&step, block, 2) &&
                              Statements(loop->body, block, 3) && Value(loop->condition, block, 1);
            init.statements.clear();
            step.statements.clear();
            return laid ? block : kNone;
        }
        case kTagSwitchNode: {
            auto* choice = static_cast<SwitchNode*>(node);
            const size_t block =
                Add(BlockKindSwitch, "int", "", static_cast<int32_t>(choice->caseBodies.size()));
            if (!Value(choice->value, block, 1) || !Statements(choice->defaultBody, block, 1)) return kNone;
            for (size_t i = 0; i < choice->caseBodies.size(); ++i) {
                if (choice->caseLabels[i].size() != 1) return Fail("a case of several values"), kNone;
                const auto pin = static_cast<int32_t>(i + 2);
                if (!Value(choice->caseLabels[i][0], block, pin) ||
                    !Statements(choice->caseBodies[i], block, pin))
                    return kNone;
            }
            return block;
        }
        case kTagReturnNode: {
            auto* back = static_cast<ReturnNode*>(node);
            const size_t block =
                Add(BlockKindReturn, back->value == nullptr ? "void" : LiteralType(back->value));
            if (back->value != nullptr && !Value(back->value, block, 1)) return kNone;
            return block;
        }
        case kTagBreakNode:
            return Add(BlockKindBreak);
        case kTagContinueNode:
            return Add(BlockKindContinue);
        default:
            return Fail("a statement of tag " + std::to_string(node->tag)), kNone;
        }
    }

    static bool IsMachinePart(const std::string& name) {
        return name.rfind("orState_", 0) == 0 || name.rfind("orObjectStateMachine_", 0) == 0;
    }

    // The machine class a start-up call makes: Table.AttachBehaviour(this,
    // new M(...)) or AttachBehaviour(new M(...)); "" for another statement.
    static std::string StartupMachine(const INode* statement) {
        if (statement == nullptr || statement->tag != kTagFunctionCallNode) return {};
        const auto* call = static_cast<const FunctionCallNode*>(statement);
        const INode* callee = call->callee;
        if (callee != nullptr && callee->tag == kTagIndexNode)
            callee = static_cast<const IndexNode*>(callee)->index;
        std::string callName;
        if (callee != nullptr && callee->tag == kTagVarNode)
            callName = Name(static_cast<const VarNode*>(callee)->name);
        if (callee != nullptr && callee->tag != kTagVarNode) callName = MemberName(callee);
        if (callName != "AttachBehaviour" || call->args.empty() || call->args.back()->tag != kTagNewNode)
            return {};
        const std::string made = TypeToString(static_cast<const NewNode*>(call->args.back())->type, false);
        return made.rfind("orObjectStateMachine_", 0) == 0 ? made : std::string();
    }

    // True when every statement of the function is a start-up call; their
    // machines are appended to machines.
    static bool StartupsOnly(const FunctionDef& function, std::vector<std::string>& machines) {
        if (function.body == nullptr || function.body->tag != kTagBlockNode) return false;
        std::vector<std::string> found;
        for (const INode* statement : static_cast<const BlockNode*>(function.body)->statements) {
            const std::string machine = StartupMachine(statement);
            if (machine.empty()) return false;
            found.push_back(machine);
        }
        machines.insert(machines.end(), found.begin(), found.end());
        return !found.empty();
    }

    // The machine's states in the order of its "states" list, each a state
    // block; the first is the machine's own, wired to the owner.
    bool Machine(const std::string& machineName, const std::string& owner, size_t cls, int32_t pin) {
        const auto machine = generated.find(machineName);
        if (machine == generated.end()) return Fail("no class " + machineName);
        const INode* list = nullptr;
        for (const VariableDef* variable : machine->second->variables)
            if (Name(variable->name) == "states") list = variable->init;
        if (list == nullptr || list->tag != kTagArrayConstructor) return Fail("a machine without states");
        const std::string prefix = "orState_" + owner + "_";
        std::vector<const ClassDef*> stateClasses;
        states.clear();
        for (const INode* element : static_cast<const ArrayConstructor*>(list)->elements) {
            const std::string name = TypeToString(static_cast<const NewNode*>(element)->type, false);
            const auto found = generated.find(name);
            if (found == generated.end() || name.rfind(prefix, 0) != 0) return Fail("no state class " + name);
            stateClasses.push_back(found->second);
            // A state's own functions hang on its outputs 2 and up.
            int32_t members = 0;
            for (const FunctionDef* function : found->second->methods)
                members += !IsStateHandler(*function);
            states.push_back(Add(BlockKindState, owner, name.substr(prefix.size()), members));
        }
        if (states.empty()) return Fail("a machine without states");
        game.Connect(cls, pin, states[0], 0);
        for (size_t k = 0; k < states.size(); ++k) {
            int32_t output = 2;
            for (const FunctionDef* function : stateClasses[k]->methods) {
                if (!IsStateHandler(*function)) {
                    if (!Function(*function, "", states[k], output++)) return false;
                    continue;
                }
                const bool enter = Name(function->name) == "OnEnter";
                if (!Statements(function->body, states[k], enter ? 0 : 1)) return false;
            }
        }
        return true;
    }

    static bool IsStateHandler(const FunctionDef& function) {
        const std::string name = Name(function.name);
        return name == "OnEnter" || name == "OnExit";
    }

    // __stm.UpdateState(n): the state block n of the machine being laid out.
    size_t Switch(const FunctionCallNode* call) {
        if (call->callee == nullptr || call->callee->tag != kTagIndexNode) return kNone;
        const auto* callee = static_cast<const IndexNode*>(call->callee);
        if (callee->object == nullptr || callee->object->tag != kTagVarNode ||
            Name(static_cast<const VarNode*>(callee->object)->name) != "__stm" ||
            MemberName(callee->index) != "UpdateState")
            return kNone;
        if (call->args.size() != 1 || call->args[0]->tag != kTagIntNode)
            return Fail("a switch to no number"), kNone;
        const auto number = static_cast<size_t>(static_cast<const IntNode*>(call->args[0])->value);
        if (number >= states.size()) return Fail("a switch to no state"), kNone;
        return states[number];
    }

    // The type a literal's pin needs to hold it as a stored default; "" (any)
    // for other values.
    static std::string LiteralType(const INode* node) {
        switch (node != nullptr ? node->tag : -1) {
        case kTagIntNode:
            return "int";
        case kTagFloatNode:
            return "float";
        case kTagDoubleNode:
            return "double";
        case kTagBoolNode:
            return "bool";
        case kTagStringNode:
            return static_cast<const StringNode*>(node)->parts.empty() ? "string" : "";
        default:
            return "";
        }
    }

    // A call of a function value: the invoke blocks, whose pins come from
    // the function's type.
    size_t Invoke(FunctionCallNode* call, bool statement) {
        const std::string type = TypeOfName(call->callee);
        if (type.empty()) return Fail("a call of a value of unknown type"), kNone;
        const size_t block = Add(statement ? BlockKindExecInvoke : BlockKindInvoke, "", type);
        const int32_t callee = statement ? 1 : 0;
        if (!Value(call->callee, block, callee)) return kNone;
        for (size_t i = 0; i < call->args.size(); ++i)
            if (!Value(call->args[i], block, callee + 1 + static_cast<int32_t>(i))) return kNone;
        return block;
    }

    size_t Call(FunctionCallNode* call, bool statement) {
        if (call->callee != nullptr && call->callee->tag == kTagVarNode) return Invoke(call, statement);
        if (call->callee == nullptr || call->callee->tag != kTagIndexNode)
            return Fail("a call of a value"), kNone;
        auto* callee = static_cast<IndexNode*>(call->callee);
        if (callee->object == nullptr || callee->object->tag != kTagVarNode)
            return Fail("a call on a value"), kNone;
        const std::string owner = Name(static_cast<VarNode*>(callee->object)->name);
        const std::string member = MemberName(callee->index);
        const std::string text = CallText(owner, member);
        if (text.empty()) return Fail("a call of " + owner + "." + member), kNone;
        const size_t block = Add(statement ? BlockKindExecCall : BlockKindCall, owner, text);
        const int32_t first = statement ? 1 : 0;
        for (size_t i = 0; i < call->args.size(); ++i)
            if (!Value(call->args[i], block, first + static_cast<int32_t>(i))) return kNone;
        return block;
    }

    static std::string MemberName(const INode* index) {
        if (index == nullptr) return {};
        if (index->tag == kTagStringVarNode) return Name(static_cast<const StringVarNode*>(index)->name);
        if (index->tag == kTagStringNode) return static_cast<const StringNode*>(index)->text;
        return {};
    }

    // A literal becomes the pin's stored default, anything else a value
    // block wired to the pin.
    bool Value(INode* node, size_t to, int32_t pin) {
        if (node == nullptr) return true;
        if (Literal(node, to, pin)) return true;
        if (!why.empty()) return false;
        const size_t from = ValueBlock(node);
        if (from == kNone) return false;
        game.Connect(from, 0, to, pin);
        return true;
    }

    bool Literal(INode* node, size_t to, int32_t pin) {
        uint8_t kind = 0;
        switch (node->tag) {
        case kTagIntNode:
            kind = 5;
            break;
        case kTagCharNode:
            kind = 6;
            break;
        case kTagFloatNode:
            kind = 7;
            break;
        case kTagDoubleNode:
            kind = 8;
            break;
        case kTagBoolNode:
            kind = 4;
            break;
        case kTagNullNode:
            kind = 12;
            break;
        case kTagStringNode:
            if (!static_cast<StringNode*>(node)->parts.empty()) return false;
            kind = 11;
            break;
        default:
            return false;
        }
        PinDefault* stored = game.Model(to).GetDefault(pin);
        if (stored == nullptr)
            return Fail("a literal on pin " + std::to_string(pin) + " of a block of kind " +
                        std::to_string(game.Model(to).blockType) + " that takes none");
        stored->kind = kind;
        switch (node->tag) {
        case kTagIntNode:
            stored->intValue = static_cast<IntNode*>(node)->value;
            break;
        case kTagCharNode:
            stored->intValue = static_cast<CharNode*>(node)->value;
            break;
        case kTagFloatNode:
            stored->floatValue = static_cast<FloatNode*>(node)->value;
            break;
        case kTagDoubleNode:
            stored->doubleValue = static_cast<DoubleNode*>(node)->value;
            break;
        case kTagBoolNode:
            stored->boolValue = static_cast<BoolNode*>(node)->value != 0;
            break;
        case kTagStringNode:
            stored->text = static_cast<StringNode*>(node)->text;
            break;
        default:
            break;
        }
        return true;
    }

    size_t ValueBlock(INode* node) {
        switch (node->tag) {
        case kTagVarNode:
            return Add(BlockKindGetVariable, "", Name(static_cast<VarNode*>(node)->name));
        case kTagIndexNode: {
            auto* access = static_cast<IndexNode*>(node);
            if (access->isMember == 0) {
                // The pins of an index come from the indexed type.
                const size_t block = Add(BlockKindIndex, TypeOfName(access->object));
                if (!Value(access->object, block, 0) || !Value(access->index, block, 1)) return kNone;
                return block;
            }
            // A name that is no parameter or local is a class: a static member.
            if (access->object != nullptr && access->object->tag == kTagVarNode &&
                TypeOfName(access->object).empty())
                return Add(BlockKindStaticMember, Name(static_cast<VarNode*>(access->object)->name),
                           MemberName(access->index));
            const size_t block =
                Add(BlockKindGetMember, TypeOfName(access->object), MemberName(access->index));
            return Value(access->object, block, 0) ? block : kNone;
        }
        case kTagIsNode:
        case kTagAsNode: {
            auto* test = static_cast<VarDefNode*>(node);
            const size_t block = Add(node->tag == kTagIsNode ? BlockKindIs : BlockKindCastTo,
                                     TypeToString(*test->type, false));
            return Value(test->init, block, 0) ? block : kNone;
        }
        case kTagOptNode: {
            auto* either = static_cast<OptNode*>(node);
            const size_t block = Add(BlockKindCoalesce);
            return Value(either->value, block, 0) && Value(either->fallback, block, 1) ? block : kNone;
        }
        case kTagArrayConstructor: {
            auto* list = static_cast<ArrayConstructor*>(node);
            const size_t block =
                Add(BlockKindMakeArray,
                    "Array<" + LiteralType(list->elements.empty() ? nullptr : list->elements[0]) + ">", "",
                    static_cast<int32_t>(list->elements.size()));
            for (size_t i = 0; i < list->elements.size(); ++i)
                if (!Value(list->elements[i], block, static_cast<int32_t>(i))) return kNone;
            return block;
        }
        case kTagMapConstructor: {
            auto* map = static_cast<MapConstructor*>(node);
            const std::string key = LiteralType(map->keys.empty() ? nullptr : map->keys[0]);
            const std::string value = LiteralType(map->values.empty() ? nullptr : map->values[0]);
            const size_t block = Add(BlockKindMakeMap, "Map<" + key + ", " + value + ">", "",
                                     static_cast<int32_t>(map->keys.size()));
            for (size_t i = 0; i < map->keys.size(); ++i)
                if (!Value(map->keys[i], block, static_cast<int32_t>(2 * i)) ||
                    !Value(map->values[i], block, static_cast<int32_t>(2 * i + 1)))
                    return kNone;
            return block;
        }
        case kTagRangeNode: {
            auto* range = static_cast<RangeNode*>(node);
            const size_t block = Add(BlockKindRange);
            return Value(range->from, block, 0) && Value(range->to, block, 1) ? block : kNone;
        }
        case kTagTernaryNode: {
            auto* choice = static_cast<TernaryNode*>(node);
            const size_t block = Add(BlockKindTernary, LiteralType(choice->whenTrue));
            return Value(choice->condition, block, 0) && Value(choice->whenTrue, block, 1) &&
                           Value(choice->whenFalse, block, 2)
                       ? block
                       : kNone;
        }
        case kTagNewNode: {
            auto* made = static_cast<NewNode*>(node);
            if (!made->args.empty()) return Fail("a new with arguments"), kNone;
            return Add(BlockKindCall, TypeToString(made->type, false), ".ctor()");
        }
        case kTagFunctionCallNode:
            return Call(static_cast<FunctionCallNode*>(node), false);
        case kTagFunctionNode: {
            auto* literal = static_cast<FunctionNode*>(node);
            bpType none;
            const size_t block = Add(BlockKindLambda, Signature(literal->params, none));
            Names(block, literal->params);
            return Statements(literal->body, block, 1) ? block : kNone;
        }
        default:
            return Fail("a value of tag " + std::to_string(node->tag)), kNone;
        }
    }

    std::string TypeOfName(const INode* node) const {
        if (node == nullptr || node->tag != kTagVarNode) return {};
        const auto found = types.find(static_cast<const VarNode*>(node)->name);
        return found != types.end() ? found->second : std::string();
    }

    BlockGame& game;
    std::string& why;
    // The types of the parameters and local variables met so far, by name.
    std::map<int16_t, std::string> types;
    // The classes of state machines, by name.
    std::map<std::string, const ClassDef*> generated;
    // The state blocks of the machine being laid out, by state number.
    std::vector<size_t> states;
};

} // namespace

bool TranslateToBlocks(const CompileResult& unit, BlockGame& game, std::string& why) {
    why.clear();
    Translator translator(game, why);
    return translator.Unit(unit);
}

} // namespace blocktest
