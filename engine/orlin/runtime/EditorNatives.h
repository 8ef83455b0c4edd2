#pragma once

// The editor's class of scripts. Inside the player messages go to the log,
// registrations of editor parts and translations do nothing; the editor
// installs a host at start-up that shows the messages and takes the
// registrations and translations.

#include <cstdint>
#include <string>

class EditorNativesHost {
public:
    virtual ~EditorNativesHost() = default;
    // Returns at once; the message stays up until the user closes it.
    virtual void Message(const std::string& title, const std::string& message) = 0;
    // action is the script's ActionPartConfig object, null when none came.
    virtual void RegisterActionPart(const std::string& name, void* action) = 0;
    virtual void Translation(int32_t langid, const std::string& name, const std::string& translation) = 0;
};

// Not owned; null puts the player's behaviour back.
void SetEditorNativesHost(EditorNativesHost* host);

// Logs "<title>: <message>" as an error when no host is installed.
void EditorMessage(const std::string* title, const std::string* message);
void EditorRegisterActionPart(const std::string* name, void* action);
void EditorTranslation(int32_t langid, const std::string* name, const std::string* translation);
