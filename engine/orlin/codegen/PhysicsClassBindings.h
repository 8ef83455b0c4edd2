#pragma once

// The physics classes of the engine API as scripts name them: the members
// of bodies, fixtures, contacts, joints, the world and the definition
// structs as signature texts the class index turns into its records (each
// member's native found by its qualified name), and the classes as the
// engine bindings register them, the three callback interfaces with their
// interface methods.

#include "orlin/codegen/NativeBindings.h"

#include <cstdint>
#include <span>
#include <vector>

struct TPhysicsPropertyText {
    const char* signature; // "[static ]Name: type"
    bool settable;
};

struct TPhysicsFieldText {
    const char* name;
    const char* type;
    int32_t offset;
};

struct TPhysicsClassText {
    const char* name;
    std::vector<const char*> methods; // "[static ]Name(type name, ...): result"
    std::vector<TPhysicsPropertyText> properties;
    std::vector<TPhysicsFieldText> fields;
};

// The members of one physics class of the index, or null for a class that
// is not one of them (or has no members).
const TPhysicsClassText* FindPhysicsClassText(const char* name);

// The physics classes in the order of the index, for registration.
std::span<const NativeClassInfo> PhysicsClassEntries();
