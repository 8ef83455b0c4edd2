#pragma once

// The demo's block container: a class drawn as blocks (a static int field
// and a static constructor that prints a greeting), whose stored code the
// blocks editor's own generation makes, as it does when the author edits it.

#include <string>

class TTessarlineGame;

// name: the container's name; className: the class; field: "type name" of
// the static field; greeting: "prefix|Class.Function" of the printed line.
bool DescribeBlockContainer(TTessarlineGame& root, const std::string& name, const std::string& className,
                            const std::string& field, const std::string& greeting, std::string& error);
