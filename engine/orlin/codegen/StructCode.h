#pragma once

// Struct values in generated code: a struct is its bytes at an address (a
// frame slot, a member of an object, an array element), with no header.
// Its strings and references are its own: a copy gives the copy texts and
// references of its own, a clean-up frees them and leaves the bytes zero,
// so a place cleaned up once may be cleaned up again.

#include "orlin/ir/Mir.h"

#include <cstdint>

class ClassDef;
class EmitContext;

// Members of scalar, string, reference and such struct kinds, at known
// offsets; a native struct of plain bytes too.
bool IsSupportedStruct(const ClassDef* layout);
// A string or counted reference among its members (at any depth).
bool StructNeedsCleanUp(const ClassDef* layout);

// Copies the struct at source + sourceOffset into the bytes at target +
// targetOffset, which hold nothing to release.
void EmitStructCopy(EmitContext& c, const ClassDef* layout, MIR_reg_t target, int32_t targetOffset, MIR_reg_t source,
                    int32_t sourceOffset);
// Moves the bytes only: the target takes over what the source held.
void EmitStructMove(EmitContext& c, int32_t size, MIR_reg_t target, int32_t targetOffset, MIR_reg_t source,
                    int32_t sourceOffset);
// Releases the struct's texts and references, each left zero.
void EmitStructCleanUp(EmitContext& c, const ClassDef* layout, MIR_reg_t base, int32_t offset);
// The clean-up at run time, as the emitted one: each text and reference
// left zero before it is released.
void StructCleanUpAt(const ClassDef* layout, uint8_t* bytes);
// Zero bytes.
void EmitStructClear(EmitContext& c, int32_t size, MIR_reg_t base, int32_t offset);
