#pragma once

// "extension" members added to an existing type. For every non-static member
// the front end puts a first parameter "this" of the extended type.

#include "orlin/analysis/INode.h"

#include <string>
#include <utility>
#include <vector>

class ClassDef;
class FunctionDef;

class ExtensionDef : public INode {
public:
    // The span of the declaration (the binary format writes it in place of
    // the node's own, which stays unset).
    SourceSpan declSpan;
    // The extended type's name as written ("Array" is the built-in array).
    std::string typeName;
    std::vector<FunctionDef*> functions;
    std::vector<std::string> typeParams;

    ExtensionDef() : INode(kTagExtensionDef, 0) {}
    ~ExtensionDef() override;
    // A template extension passes unchecked; otherwise every member is
    // checked and the answer is true whatever they report.
    bool Check(CompileContext& context) override;
    // Enters the functions into the extended class's member table (a
    // function of an existing method's signature takes its entry).
    void AttachMembers(CompileContext& context);
    // Takes them out again; an entry an attached function had taken over
    // gets its earlier member back.
    void DetachMembers(CompileContext& context);

private:
    // The class attached to, and each entry the attach replaced, by the
    // function that replaced it.
    ClassDef* attachedTo = nullptr;
    std::vector<std::pair<FunctionDef*, INode*>> replaced;
    ClassDef* ExtendedClass(CompileContext& context);
};
