/*
 * Passes text between wxString and the UTF-8 strings of SDL's clipboard calls.
 */
#include "platform/Clipboard.h"

#include "platform/wxString.h"

#include <SDL.h>

bool TClipboard::GetText(wxString& text) const {
    char* utf8 = SDL_GetClipboardText();
    text = wxString::FromCStr(utf8);
    // The caller owns SDL's buffer.
    SDL_free(utf8);
    return true;
}

bool TClipboard::SetText(const wxString& text) {
    SDL_SetClipboardText(wxString::ToUtf8(text).c_str());
    return true;
}
