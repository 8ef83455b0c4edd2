#pragma once

// The run-time side of script strings in compiled code. A string value is
// one machine word: the address of a shared, counted text (ScriptText.h)
// whose holder releases it ("string::CleanUp"); null reads as the empty
// string. Entries that make a string return a value the caller owns; a
// copy shares the text, and code that changes a text in place first makes
// its holder's value its own ("string::Unique"). Literal texts live for the
// process.

#include <cstdint>
#include <string>

std::string* ScriptStringInit();
std::string* ScriptStringInitChar(const char* text);
// The same text with one more holder (a new empty one for null).
std::string* ScriptStringCopy(const std::string* text);
// The value its holder may change: itself when unshared, else a copy of
// its own (the shared one released); a new empty one for null.
std::string* ScriptStringUnique(std::string* text);
// Into a text its holder made its own; appending a string to itself
// doubles it.
void ScriptStringAddAssign(std::string* text, const std::string* more);
// The int's decimal digits (and sign) appended, as its ToString gives them.
void ScriptStringAddAssignInt(std::string* text, int32_t value);
void ScriptStringAddAssignChar(std::string* text, const char* more);
void ScriptStringCleanUp(std::string* text);
int32_t ScriptStringLen(const std::string* text);
int32_t ScriptStringEq(const std::string* a, const std::string* b);
int32_t ScriptStringEqualsText(const std::string* a, const char* b);
int32_t ScriptStringIndexOf(const std::string* text, const std::string* part);

std::string* ScriptIntToString(int32_t value);
std::string* ScriptLongToString(int64_t value);
std::string* ScriptFloatToString(float value);
std::string* ScriptDoubleToString(double value);
std::string* ScriptBoolToString(int32_t value);

// Wide strings (wstring) alike: the address of a shared 32-bit text; the
// narrow texts they are made from or appended are UTF-8.
std::u32string* ScriptWideInit();
std::u32string* ScriptWideInitChar(const char* text);
std::u32string* ScriptWideCopy(const std::u32string* text);
std::u32string* ScriptWideUnique(std::u32string* text);
void ScriptWideAddAssign(std::u32string* text, const std::u32string* more);
void ScriptWideAddAssignChar(std::u32string* text, const char* more);
void ScriptWideAddAssignString(std::u32string* text, const std::string* more);
void ScriptWideCleanUp(std::u32string* text);
std::u32string* ScriptWideFromString(const std::string* text);
std::string* ScriptWideToString(const std::u32string* text);
// A wstring held in memory (an object's or a struct's member, an array's
// element) by the address of its word: released and left null, copied into
// a word that holds nothing, assigned over the text a word holds.
void ScriptWideRelease(void* value);
void ScriptWideCloneInto(void* destination, const void* source);
void ScriptWideAssignInto(void* destination, const void* source);

// Lets arrays of strings free, copy and clone their elements' texts.
void RegisterStringElementOps();

// The address of a kept copy of the text, for code that needs it as long
// as the process runs.
const char* ScriptLiteralText(const std::string& text);
