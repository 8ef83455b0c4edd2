#pragma once

// The demo's Orlin scripts as the game keeps them: stored units made by the
// script editor's own store routine, kept apart from the object store's
// headers.

#include <string>

// The stored unit ("#" + Base64, token table included) of a script, or of a
// statement list (the body of an Orlin action part) when block is set, which
// returns a value when returnsValue is set (an IfOrlin part). False, with the
// messages as "line %d: message" lines in error, when its check finds any.
bool StoreDemoScript(const std::string& source, bool block, bool returnsValue, std::string& stored,
                     std::string& error);
