#pragma once

// The generation walk over one container's block records (private to the
// blocks library): one node per block, the exec chain along output 0, pin
// values from links or stored defaults, and the classes a state machine
// adds beside its owner.

#include "blocks/BlockEditor.h"

#include <set>
#include <string>
#include <vector>

class ClassDef;
class FunctionDef;
class INode;
class IndexNode;
class NewNode;
class BlockNode;
class bpType;
struct SourceSpan;

class BlockWalk {
public:
    explicit BlockWalk(const BlocksEditor& owner) : editor(owner) {}

    INode* GenerateBlock(const BlockEditor& block, std::vector<INode*>* list, INode* context);
    // Object ids of the blocks whose links close a loop.
    std::set<int32_t> loops;
    // A class takes the member of each pin's last link (as the declarations
    // of other containers read them) instead of its first.
    bool lastMemberLink = false;
    // The classes state machines made (state bases, states, machines), in
    // the order made; the caller takes them over.
    std::vector<ClassDef*> madeClasses;

    // The position of a block's nodes: its object id as the first line.
    static SourceSpan Span(const BlockEditor& block);

private:
    INode* GeneratePinValue(const BlockEditor& block, int32_t pin, const bpType* hint);
    INode* Default(const BlockEditor& block, int32_t pin, const bpType* hint) const;
    BlockEditor* OutputTarget(const BlockEditor& block, int32_t pin) const;
    BlockEditor* LastOutputTarget(const BlockEditor& block, int32_t pin) const;
    // The node of the block the pin's first link leads to, made without a
    // statement list or context; null when the pin has no link.
    INode* GenerateOutputTarget(const BlockEditor& block, int32_t pin);
    BlockNode* Body(const BlockEditor& block, int32_t pin, bool* any = nullptr);
    void Chain(const BlockEditor& block, std::vector<INode*>* list);
    INode* Declaration(const BlockEditor& block);
    INode* Value(const BlockEditor& block);
    INode* Lambda(const BlockEditor& block);
    INode* Statement(const BlockEditor& block, std::vector<INode*>* list, INode* context);
    ClassDef* Class(const BlockEditor& block);
    FunctionDef* Function(const BlockEditor& block);
    // A property's getter (output 0) or setter (output 1), or null.
    FunctionDef* Accessor(const BlockEditor& block, int32_t pin);
    IndexNode* Member(const BlockEditor& block, INode* object, const std::string& name) const;

    // State blocks (BlockStateMachine.cpp): a switch to another state inside
    // a machine's code, or a whole machine as a member of a class.
    INode* State(const BlockEditor& block, std::vector<INode*>* list, INode* context);
    INode* Transition(const BlockEditor& block, std::vector<INode*>* list);
    INode* Machine(const BlockEditor& block, const ClassDef& owner);
    INode* Attach(NewNode* machine, const std::string& ownerBase, const SourceSpan& span);
    ClassDef* StateBase(const BlockEditor& machine, const std::string& name, const std::string& ownerBase);
    ClassDef* StateClass(const BlockEditor& state, const std::string& stateBase,
                         const std::string& machineName, std::vector<FunctionDef*>& forwarded);
    ClassDef* MachineClass(const BlockEditor& last, const std::string& name, const std::string& ownerBase,
                           const std::string& stateBase, const std::vector<std::string>& stateNames,
                           const std::vector<FunctionDef*>& forwarded, bool oneBaseVariable);
    void DeclareOnStateBase(ClassDef& base, const std::vector<FunctionDef*>& forwarded,
                            const std::string& ownerBase, const SourceSpan& span);
    ClassDef* MadeClass(const std::string& name) const;

    const BlocksEditor& editor;
    // The blocks being generated: a link back into one of them is a loop.
    std::set<int32_t> open;
    // The states of the machine being generated, numbered by position.
    std::vector<const BlockEditor*>* states = nullptr;
};
