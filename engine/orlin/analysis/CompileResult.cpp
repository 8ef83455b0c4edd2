#include "orlin/analysis/CompileResult.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExtensionDef.h"

#include <utility>

CompileResult::CompileResult(CompileResult&& other) noexcept
    : classes(std::move(other.classes)), enums(std::move(other.enums)), extensions(std::move(other.extensions)),
      block(std::exchange(other.block, nullptr)) {}

CompileResult& CompileResult::operator=(CompileResult&& other) noexcept {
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
    DeleteAll(classes);
    DeleteAll(enums);
    DeleteAll(extensions);
    delete block;
    block = nullptr;
}
