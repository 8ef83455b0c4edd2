#include "platform/MessageBox.h"

#include "platform/wxString.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// SDL turns SIGTERM and SIGINT into a quit event, and nothing reads events
// while the box waits for its click: the signals would be swallowed. For the
// time of the box they take their default action again.
class TDefaultEndSignals {
public:
    TDefaultEndSignals() {
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigemptyset(&byDefault.sa_mask);
        sigaction(SIGTERM, &byDefault, &m_term);
        sigaction(SIGINT, &byDefault, &m_interrupt);
    }
    ~TDefaultEndSignals() {
        sigaction(SIGTERM, &m_term, nullptr);
        sigaction(SIGINT, &m_interrupt, nullptr);
    }
    TDefaultEndSignals(const TDefaultEndSignals&) = delete;
    TDefaultEndSignals& operator=(const TDefaultEndSignals&) = delete;

private:
    struct sigaction m_term {};
    struct sigaction m_interrupt {};
};

// A signal SDL caught before the box shows up as a quit event once the events
// are pumped.
bool QuitPending() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    SDL_PumpEvents();
    return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
}

} // namespace

bool MessageBoxesEnabled() {
    const char* value = std::getenv(kNoMessageBoxVariable);
    return value == nullptr || value[0] == '\0' || std::strcmp(value, "0") == 0;
}

void ShowMessageBox(const wxString& title, const wxString& text) {
    const std::string utf8Title = title.ToUtf8(), utf8Text = text.ToUtf8();
    if (!MessageBoxesEnabled()) {
        std::fprintf(stderr, "%s: %s\n", utf8Title.c_str(), utf8Text.c_str());
        std::fflush(stderr);
        return;
    }
    const TDefaultEndSignals signals;
    if (QuitPending()) return;
    SDL_MessageBoxButtonData button{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK"};
    SDL_MessageBoxData box{
        SDL_MESSAGEBOX_ERROR, nullptr, utf8Title.c_str(), utf8Text.c_str(), 1, &button, nullptr};
    int pressed = 0;
    SDL_ShowMessageBox(&box, &pressed);
}
