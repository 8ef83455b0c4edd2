#pragma once

// The natives of this library by the names the binding tables give them:
// "Class::Member", a property's setter "Class::Member=", an overload with
// its parameter types "Class::Member(type,type)".

// Null for a name this library has no native for.
void* FindRuntimeNative(const char* name);
