#pragma once

// Calls of virtual methods that no class overrides, made directly. Each
// such method has a word that its direct call sites read before they call:
// 0 while no class with built tables overrides it, 1 from the moment one
// does. A site that reads 1 goes through the table as it would have without
// the shortcut, so a later batch that adds an override needs no code of an
// earlier one rewritten: building the new class's tables sets the words of
// the methods it overrides, before any object of it can exist.

#include <cstdint>

class ClassDef;
class FunctionDef;

// The method's word; made on first request and kept for the process (code
// of every batch may read it).
int64_t* OverrideWord(const FunctionDef* method);
// Whether a class whose tables were built overrides the method.
bool IsOverridden(const FunctionDef* method);
// Sets the word of every method of the class's bases that the class's own
// table replaces.
void NoteOverrides(const ClassDef& owner);
