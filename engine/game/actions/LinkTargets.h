#pragma once

// Links that name an object the game does not have (deleted, or a game file
// edited by hand) read as empty, like links that were never set. The running
// game tells them apart for the author: the log names the object and field
// that hold the link and the table and id it names. Main thread only.

#include "data/store/TTesObjRef.h"

#include <cstdint>

// The link field of owner names an object that does not exist; false for a
// set, unset or any-object link.
bool NamesMissingObject(const TTesObjRef& owner, int32_t field);
// The error line for such a link.
void LogMissingLinkTarget(const TTesObjRef& owner, int32_t field);

// The object a link field of owner names; empty, after the error line, when
// the link names a missing object.
TTesObjRef FollowLink(const TTesObjRef& owner, int32_t field);
