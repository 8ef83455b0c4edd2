/*
 * Keeps three passwords, each created with its default on first use. Getter and setter share one
 * accessor, so a set value replaces the default for every later reader. The getters return
 * references to the stored strings, so a reference kept by a caller shows later changes too.
 */
#include "files/ContainerPasswords.h"

#include "platform/wxString.h"

namespace {

// Function-local statics: other globals may read them during start-up.
wxString& GameDataPassword() {
    static wxString password(L"TORNU8BEXWY2");
    return password;
}

wxString& SavegamePassword() {
    static wxString password(L"LYNXTOBRICK62");
    return password;
}

wxString& VideoPassword() {
    static wxString password(L"HXQ7ZBLNCF");
    return password;
}

} // namespace

const wxString& GetGameDataPassword() {
    return GameDataPassword();
}
void SetGameDataPassword(const wxString& password) {
    GameDataPassword() = password;
}

const wxString& GetSavegamePassword() {
    return SavegamePassword();
}
void SetSavegamePassword(const wxString& password) {
    SavegamePassword() = password;
}

const wxString& GetVideoPassword() {
    return VideoPassword();
}
void SetVideoPassword(const wxString& password) {
    VideoPassword() = password;
}
