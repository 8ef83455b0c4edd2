#pragma once

// Stored units made from source for the loader's tests, kept apart from the
// tests that include the object store's headers.

#include <string>

// "#" + Base64 of the unit of a script, or of a statement list (the body of
// an action part) when block is set; empty when it does not parse.
std::string StoredScriptText(const std::string& text, bool block);

// The stored unit of the classes of text but the one named holder, whose
// methods follow as methods declared outside their class: each one's
// "this" is of the class named owner. Empty when it does not parse.
std::string StoredWithOutsideMethods(const std::string& text, const std::string& holder, const std::string& owner);

// The text a static string of a loaded script class holds (the value word
// itself); null when the class or the static is not there, or holds none.
std::string* StaticScriptText(const std::string& className, const std::string& name);
// Gives back the texts of every static string and wstring of the loaded
// class, each left null, as the class's finalizer would; the batch's
// unloading does not.
void ReleaseStaticScriptTexts(const std::string& className);
