#pragma once

// object's ToString. A value typed object, or typed by a class that writes
// no ToString, prints as its class would: the ToString of the object's
// class or of a base below object, found when it runs (written in Orlin or
// a native one), without a slot of its own in every class.

#include <string>

// Without such a ToString, and after a failure of it, the text form
// "{Class:hex}" ("{object:null}" for null). A new string.
std::string* ScriptObjectToString(void* object);
