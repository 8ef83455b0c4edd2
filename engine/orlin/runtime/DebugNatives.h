#pragma once

// The static class Debug of scripts: lines for the log.

#include <string>

// Logs the text as information when the log level is above 1.
void DebugPrint(const std::string* text);

// Tes.Debug: the object in the log as information when the log level is
// above 1: a data-object wrapper as its text, any other object as its class
// and address. No slot of the object's class is called on the chance that
// it enumerates: a class that is no enumerable keeps other code there.
void TesDebug(void* object);
