#pragma once

// What the canvas asks of pin types when the author joins or drags pins:
// whether two pins may be linked as they are, the call that converts one
// into the other, and the type texts of the blocks a drag makes. Kept apart
// from the object store's headers (their kind names clash with the
// checker's): everything crosses as pins and texts.

#include "blocks/BlockEditor.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Equal types, an output whose class is or derives from the input's, or
// "any" against a data kind.
bool PinsCompatible(const BlockPin& output, const BlockPin& input);

// The "class" and "func" of the call block that turns the output's value
// into the input's type.
struct BlockConversion {
    std::string className;
    std::string funcName;
};
std::optional<BlockConversion> ConversionBetween(const BlockPin& output, const BlockPin& input);

// The signature text of a field's getter (a function of the owner, or of
// nothing when static, returning the field's type) or setter (taking the
// value, returning void).
std::string AccessorSignature(const BlockModel& field, const std::string& ownerClass, bool isStatic, bool setter);

// The type text of entry n of a signature's type list ("" past its end),
// the configured type and a foreach block's element type.
std::string SignatureEntryText(const BlockModel& config, size_t n);
std::string ConfiguredTypeText(const BlockModel& config);
std::string ElementTypeText(const BlockModel& config);

// The pin's type kind is exec (the flow of statements).
bool IsExecPin(const BlockPin& pin);

// "type name" of a pin, as the hover text shows it.
std::string PinDescription(const BlockPin& pin);

// What a drag from name row hit (2000 and above) of a block carries: the
// type and name of its variable or of argument hit - 2000. False for a row
// past the last name, which carries nothing.
bool NameRowTexts(const BlockModel& config, int32_t hit, std::string& type, std::string& name);
