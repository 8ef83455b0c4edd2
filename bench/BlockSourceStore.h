#pragma once

// The checker's side of the blocks benchmark, apart from the object store's
// headers (their kind names clash): the printed source of a container's
// stored code, and the script tool's store of a source.

#include <string>

// The source of the classes in a stored code ("#" + Base64), empty when it
// does not read.
std::string PrintStoredCode(const std::string& code);
// The stored unit of a script's source, as the script editor makes it; false
// with any message.
bool StoreScriptSource(const std::string& source);
