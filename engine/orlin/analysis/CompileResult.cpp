/*
 * Moves and frees the trees a compile result owns. Ownership is held through plain pointers, so
 * each move must leave the source without them.
 */
#include "orlin/analysis/CompileResult.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExtensionDef.h"

#include <utility>

CompileResult::CompileResult(CompileResult&& other) noexcept
    : classes(std::move(other.classes)), enums(std::move(other.enums)), extensions(std::move(other.extensions)),
      block(std::exchange(other.block, nullptr)) {}

CompileResult& CompileResult::operator=(CompileResult&& other) noexcept {
    // Without this test Clear would delete the very trees about to be moved.
    if (this == &other) return *this;
    Clear();
    classes = std::move(other.classes);
    enums = std::move(other.enums);
    extensions = std::move(other.extensions);
    block = std::exchange(other.block, nullptr);
    return *this;
}

CompileResult::~CompileResult() {
    Clear();
}

void CompileResult::Clear() {
    // Extensions first: they detach from the classes they were attached to.
    DeleteAll(extensions);
    DeleteAll(classes);
    DeleteAll(enums);
    delete block;
    block = nullptr;
}
