#pragma once

// Methods a stored unit declares outside their class: the class is the type
// of the method's "this". A method whose name the class has already is
// dropped; the others join their class, and a class of behaviours also gets
// the static broadcast "Raise" + name, which calls the method with its own
// arguments on every behaviour of the class.

#include <memory>
#include <vector>

class FunctionDef;

// Before the batch is checked: its classes are in GameClassTable. Takes
// every method (dropped ones are freed).
void AttachOutsideMethods(std::vector<std::unique_ptr<FunctionDef>>& methods);
