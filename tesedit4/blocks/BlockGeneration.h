#pragma once

// Turns the block records of one container into the script language's
// declaration nodes, checks them and makes the stored code. Kept apart from
// the object store's headers (their kind names clash with the checker's).

#include "blocks/BlockEditor.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

// Compile errors by the object id of the block that caused them.
std::map<int32_t, std::vector<std::string>>& BlockErrorMap();

struct BlockCodeResult {
    // "#" + Base64 of the unit; empty when it could not be made.
    std::string code;
    // The reason the code could not be made, shown under the first
    // declaration block.
    std::string refusal;
    int32_t errorCount = 0;
};

class FunctionDef;
class INode;

// The function an implicit conversion from the source pin's type to the
// target pin's calls: "ToString" of the source's class for a string target,
// else a constructor of the target's class taking exactly the source's
// type; null when there is none or the target is by reference.
FunctionDef* FindConversion(const BlockPin& source, const BlockPin& target);

class ClassDef;

// The declaration node of one top-level block (a class or an enum) as the
// other containers see it (a pin with several links gives the member of the
// last), or null; the object ids of blocks whose links close a loop go to
// loops, the classes its state machines make to madeClasses (the caller
// owns them).
INode* BuildDeclaration(const BlocksEditor& editor, const BlockEditor& block, std::set<int32_t>& loops,
                        std::vector<ClassDef*>& madeClasses);

// The declaration of an event block: a virtual function named by "func"
// whose signature is "class" (parameters, then the return type); a
// parameter without a name in "names" is "this".
FunctionDef* BuildEventDeclaration(const BlockEditor& block);

// Generates the declarations of every top-level block, checks them, files
// the messages in BlockErrorMap ("name collides" under the later of two
// declarations of a name, or one another container declares) and makes the
// stored code: classes, enums, then the event declarations.
BlockCodeResult GenerateContainerCode(const BlocksEditor& editor);
