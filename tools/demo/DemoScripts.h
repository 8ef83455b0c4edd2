#pragma once

// The demo's Orlin scripts as the game keeps them: stored units made by the
// project's own compiler, kept apart from the object store's headers.

#include <string>

// The stored unit ("#" + Base64) of a script, or of a statement list (the
// body of an Orlin action part) when block is set. False, with the messages
// or the reason in error, when it does not store or its check finds errors.
bool StoreDemoScript(const std::string& source, bool block, std::string& stored, std::string& error);
