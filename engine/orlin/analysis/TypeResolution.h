#pragma once

// The classes that type resolution makes: instances of template classes and
// the classes of array types.

#include <vector>

class bpType;
class ClassDef;
struct CompileContext;

// A new, undeclared instance of the template class for the arguments: every
// member cloned with the type parameters replaced, named by the template's
// name and the arguments' texts ("List<int,ref string>"). In no table yet;
// the caller enters it and runs the declaration passes.
ClassDef* InstantiateTemplate(ClassDef* templateClass, const std::vector<bpType>& arguments);

// The array class of arrays of element (native, "Enumerable" as its base,
// named by the element's text and "[]"), made when it is first asked for:
// in the built-in class table, for the whole run, unless the element is a
// class of the unit being compiled; then in the context's table, with the
// unit.
ClassDef* ClassForType(const bpType& element, CompileContext& context);
