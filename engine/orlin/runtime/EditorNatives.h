#pragma once

// The editor's class of scripts as the player has it: messages go to the
// log, registrations of editor parts and translations do nothing.

#include <cstdint>
#include <string>

// Logs "<title>: <message>" as an error.
void EditorMessage(const std::string* title, const std::string* message);
void EditorRegisterActionPart(const std::string* name, void* action);
void EditorTranslation(int32_t langid, const std::string* name, const std::string* translation);
