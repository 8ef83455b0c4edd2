#pragma once

// What the tree of one compile unit yields: its classes (interfaces, then
// classes, then structs), enums and extensions, or for a statement list its
// block. The result owns them until a caller takes them out; a caller merges
// the results of several units.

#include <vector>

class ClassDef;
class EnumDef;
class ExtensionDef;
class INode;

struct CompileResult {
    std::vector<ClassDef*> classes;
    std::vector<EnumDef*> enums;
    std::vector<ExtensionDef*> extensions;
    INode* block = nullptr;

    CompileResult() = default;
    CompileResult(CompileResult&& other) noexcept;
    CompileResult& operator=(CompileResult&& other) noexcept;
    CompileResult(const CompileResult&) = delete;
    CompileResult& operator=(const CompileResult&) = delete;
    ~CompileResult();

    // Deletes everything held and leaves the result empty.
    void Clear();
};
