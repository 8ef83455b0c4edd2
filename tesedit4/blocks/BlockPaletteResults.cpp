// The two result handlers of the block palette: the block is made at the
// captured point in one undo group with everything the entry gives it;
// the dialog opened last edits in steps of its own.

#include "blocks/BlockSelectResult.h"
#include "commands/CommandGroup.h"

#include "blocks/BlockPinTypes.h"
#include "blocks/BlocksCanvas.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"

#include <algorithm>
#include <vector>

namespace {

// Creates the block a palette entry stands for, either on its own or joined to the wire being
// dragged. Both handlers run inside a CommandGroup: MakeChosen creates the block, fills its model
// from the entry and builds its pins, then Store and Reload follow. The wire version also adapts
// the model to the dragged pin and connects it before storing. The dialog is opened after the
// group's scope has ended. Whenever names or types in the model change, BuildPins has to run again
// before the pins are used.
std::string Name(int16_t id) {
    const char* text = SymbolName(id);
    return text != nullptr ? text : "";
}

std::string TypeListText(const bpType& type) {
    std::string text;
    // The whole list is written, result included: parameters A and B with result R give "(A, B,
    // R)", an empty list gives "()".
    for (const bpType& arg : type.args) text += (text.empty() ? "" : ", ") + TypeToString(arg);
    return "(" + text + ")";
}

void FillFromEntry(BlockModel& c, const BlockSelectResult& r) {
    // Entries without a class leave the model as MakeBlock made it.
    if (r.cls == nullptr) return;
    c.className = Name(r.cls->name);
    if (r.func != nullptr) {
        const bool memberRead = c.blockType == BlockKindGetMember || c.blockType == BlockKindStaticMember;
        // Constructors and calls carry the type list in their name, which tells overloads apart; a
        // member read keeps the bare name.
        if (r.construct) c.funcName = ".ctor" + TypeListText(r.func->type);
        else c.funcName = memberRead ? Name(r.func->name) : Name(r.func->name) + TypeListText(r.func->type);
    } else if (r.ifunc != nullptr) {
        c.funcName = Name(r.ifunc->name) + TypeListText(r.ifunc->type);
    } else if (r.var != nullptr) {
        c.funcName = Name(r.var->name);
    } else if (r.field != nullptr) {
        c.funcName = Name(r.field->name);
    } else if (c.blockType == BlockKindGetVariable) {
        // Neither function nor member is set, so the entry is the class itself. The plain name
        // must be copied before className is wrapped.
        c.funcName = c.className;
        c.className = "Class<" + c.className + ">";
    }
}

// The common start: the block at the point, filled from the entry.
BlockEditor* MakeChosen(BlocksEditor& records, BlockPoint at, const BlockSelectResult& result) {
    BlockEditor* block = records.MakeBlock(result.kind, at);
    if (block == nullptr) return nullptr;
    FillFromEntry(block->config, result);
    block->config.BuildPins();
    return block;
}

const bpType& PinType(const BlockPin& pin) {
    // Static, so that a reference to it can be returned for a pin without a type.
    static const bpType none;
    return pin.type != nullptr ? *pin.type : none;
}

bool Matches(const bpType& entry, const bpType& wanted) {
    // The entry's class is the base here: a parameter takes a value of its own class or of a
    // derived one.
    return entry.Equals(wanted) ||
           (entry.classDef != nullptr && wanted.classDef != nullptr && ClassDef::Inherits(entry.classDef, wanted.classDef));
}

size_t InputFor(const BlockEditor& block, const BlockSelectResult& r, const bpType& wanted) {
    // Function blocks are left out although an override entry carries a function too; for them the
    // block's real input pins are searched, below.
    if (r.func != nullptr && block.Kind() != BlockKindFunction) return ChooseInputIndex(r.func->type.args, wanted, false);
    if (r.ifunc != nullptr && block.Kind() != BlockKindFunction) return ChooseInputIndex(r.ifunc->type.args, wanted, false);
    std::vector<bpType> inputs;
    for (const BlockPin& pin : block.config.inputs) inputs.push_back(PinType(pin));
    return ChooseInputIndex(inputs, wanted, true);
}

// The result type of the function whose exec chain the wire comes from.
std::string ChainResultType(const BlocksEditor& records, const BlockEditor& start) {
    std::vector<const BlockEditor*> seen;
    const BlockEditor* at = &start;
    while (at != nullptr) {
        // Remembering the visited blocks ends the walk when exec wires form a loop.
        seen.push_back(at);
        if (at->Kind() == BlockKindLambda || at->Kind() == BlockKindFunction) {
            // Lambda and function blocks must have their classType set by now, as it is read
            // without a test.
            const bpType& signature = *at->config.classType;
            return signature.args.empty() ? std::string() : TypeToString(signature.args.back());
        }
        if (at->config.InputCount() == 0 || !IsExecPin(at->config.InputAt(0))) return {};
        const BlockEditor* next = nullptr;
        for (const BlockConnection& record : at->config.inConnections) {
            // Follows wires into pin 0 alone. With several feeders not yet visited, the last in
            // the list is taken.
            const BlockEditor* feeder = record.pin == 0 ? records.FindBlock(record.target) : nullptr;
            if (feeder != nullptr && std::find(seen.begin(), seen.end(), feeder) == seen.end()) next = feeder;
        }
        at = next;
    }
    return {};
}

// An "Override " or "Implement " entry: the function of the owning class
// with the entry's signature, no dialog.
void FillOverride(BlockEditor& block, const BlockSelectResult& r, const std::string& owner) {
    BlockModel& c = block.config;
    // A copy, so that putting in the receiver leaves the entry's own signature alone.
    bpType signature = r.returnType;
    if (!signature.args.empty()) {
        bpType receiver(kTypeClass);
        receiver.name = InternSymbol(owner);
        // The first slot is the object the function runs on; it becomes the class that is
        // overriding, in place of the one that declared it.
        signature.args[0] = receiver;
    }
    c.funcName = r.name;
    c.className = TypeToString(signature);
    if (r.func != nullptr)
        for (const bpParam* param : r.func->params) c.names.push_back(Name(param->name));
    if (r.ifunc != nullptr)
        for (const bpParam* param : r.ifunc->params) c.names.push_back(Name(param->name));
    // Fills up to one name per parameter, not counting the result. For a receiver, two parameters
    // and a result with no names known, it adds "this", "arg1" and "arg2".
    while (c.names.size() + 1 < signature.args.size())
        c.names.push_back(c.names.empty() ? "this" : "arg" + std::to_string(c.names.size()));
    if (r.func != nullptr) c.count |= 2;
    c.BuildPins();
    block.Store();
    block.Reload();
}

} // namespace

size_t ChooseInputIndex(const std::vector<bpType>& list, const bpType& wanted, bool anyFits) {
    if (list.size() <= 1) return 0;
    // The last element is left out of the search and serves as the fallback: in A, B, R a wanted B
    // gives 1, and a type that fits nothing gives 2. Lists of one or none give 0.
    for (size_t i = 0; i + 1 < list.size(); ++i)
        if (Matches(list[i], wanted) || (anyFits && list[i].kind == kTypeAny)) return i;
    return list.size() - 1;
}

BlockEditor* PlaceChosenBlock(BlocksCanvas& canvas, BlockPoint at, const BlockSelectResult& result) {
    BlocksEditor& records = canvas.Records();
    BlockEditor* block = nullptr;
    {
        CommandGroup group(BlockGroupCaption());
        block = MakeChosen(records, at, result);
        if (block == nullptr) return nullptr;
        block->Store();
        block->Reload();
    }
    std::string owner = result.kind == BlockKindEvent ? "ObjectBehaviour" : "object";
    if (result.kind == BlockKindFunction) {
        if (const BlockEditor* linked = records.FindLinkedBlock(*block, 0)) {
            // A function linked to a field block is finished here, without a dialog.
            if (linked->Kind() == BlockKindField) return block;
            owner = linked->config.className;
        }
    }
    OpenDeclarationDialog(canvas, *block, owner);
    return block;
}

BlockEditor* PlaceChosenBlockOnWire(BlocksCanvas& canvas, BlockPoint at, const BlockSelectResult& result) {
    BlocksEditor& records = canvas.Records();
    BlockEditor* from = records.current;
    const int32_t dragPin = canvas.DragPin();
    if (from == nullptr || dragPin < 0) return nullptr;
    // Copied, because the reference from PinType points into a pin, and the steps below make and
    // connect blocks.
    const bpType wanted = PinType(from->GetPin(dragPin));
    BlockEditor* block = nullptr;
    {
        CommandGroup group(BlockGroupCaption());
        block = MakeChosen(records, at, result);
        if (block == nullptr) return nullptr;
        BlockModel& c = block->config;
        if (result.kind == BlockKindReturn) {
            const std::string type = ChainResultType(records, *from);
            // With no enclosing function found, or one without a signature, the return block keeps
            // the pins it has.
            if (!type.empty()) {
                c.className = type;
                c.BuildPins();
            }
        }
        if (result.kind == BlockKindLambda) {
            c.className = TypeToString(wanted);
            // Names the parameters and leaves out the result: A, B, R gives arg0 and arg1.
            for (size_t i = 0; i + 1 < wanted.args.size(); ++i) c.names.push_back("arg" + std::to_string(i));
            c.BuildPins();
        }
        // A wire dragged from an input is fed by the new block's first output; one dragged from an
        // output runs into a matching input of the new block.
        if (dragPin < kOutputPinBase) {
            block->Connect(kOutputPinBase, *from, dragPin, false);
        } else {
            const size_t input = InputFor(*block, result, wanted);
            // The fallback index may lie past the last input, as for a signature's result; the
            // block is then placed without a wire.
            if (input < c.InputCount()) from->Connect(dragPin, *block, int32_t(input), false);
        }
        block->Store();
        block->Reload();
        // A named function entry is an override: it is completed inside the same undo group and
        // returns before a dialog can open.
        if (result.kind == BlockKindFunction && !result.name.empty()) {
            FillOverride(*block, result, from->config.className);
            return block;
        }
    }
    if (result.kind == BlockKindState) OpenNamePrompt(canvas, *block);
    else OpenDeclarationDialog(canvas, *block, from->config.className);
    return block;
}
