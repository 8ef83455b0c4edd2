#include "platform/MessageBox.h"

#include "platform/wxString.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// SDL shows its X11 box in a child process of its own, which a signal to the
// player would orphan with the box still on the screen. So the box is shown
// in a process of ours that leads a process group of its own (SDL's child
// joins it); while it is up, SIGTERM and SIGINT end that group, then the
// player by the signal's default action. The group's id, 0 when none.
volatile sig_atomic_t g_boxGroup = 0;

void EndBoxThenSelf(int signal) {
    if (g_boxGroup > 0) kill(-pid_t(g_boxGroup), SIGTERM);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    // Blocked until the handler returns, then delivered: the player ends by
    // the signal as it would without the box.
    raise(signal);
}

void SetEndSignals(void (*handler)(int), struct sigaction* oldTerm, struct sigaction* oldInterrupt) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, oldTerm);
    sigaction(SIGINT, &action, oldInterrupt);
}

// SDL turns SIGTERM and SIGINT into a quit event, and nothing reads events
// while the box waits for its click: the signals would be swallowed. For the
// time of the box they end the box and the process.
class TBoxEndSignals {
public:
    TBoxEndSignals() { SetEndSignals(EndBoxThenSelf, &m_term, &m_interrupt); }
    ~TBoxEndSignals() {
        sigaction(SIGTERM, &m_term, nullptr);
        sigaction(SIGINT, &m_interrupt, nullptr);
    }
    TBoxEndSignals(const TBoxEndSignals&) = delete;
    TBoxEndSignals& operator=(const TBoxEndSignals&) = delete;

private:
    struct sigaction m_term {};
    struct sigaction m_interrupt {};
};

// Holds SIGTERM and SIGINT back until the box's process and its group are
// known to the handler.
class TEndSignalsHeld {
public:
    TEndSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGTERM);
        sigaddset(&held, SIGINT);
        sigprocmask(SIG_BLOCK, &held, &m_before);
    }
    ~TEndSignalsHeld() { sigprocmask(SIG_SETMASK, &m_before, nullptr); }
    TEndSignalsHeld(const TEndSignalsHeld&) = delete;
    TEndSignalsHeld& operator=(const TEndSignalsHeld&) = delete;

private:
    sigset_t m_before {};
};

void ShowBoxHere(const std::string& title, const std::string& text) {
    SDL_MessageBoxButtonData button{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, "OK"};
    SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR, nullptr, title.c_str(), text.c_str(), 1, &button, nullptr};
    int pressed = 0;
    SDL_ShowMessageBox(&box, &pressed);
}

// Runs in the box's process: signals take their default action there.
[[noreturn]] void BoxProcess(const std::string& title, const std::string& text) {
    setpgid(0, 0);
    SetEndSignals(SIG_DFL, nullptr, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    ShowBoxHere(title, text);
    _exit(0);
}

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
    const TBoxEndSignals signals;
    if (QuitPending()) return;
    pid_t box = -1;
    {
        const TEndSignalsHeld held;
        box = fork();
        if (box == 0) BoxProcess(utf8Title, utf8Text);
        if (box > 0) {
            setpgid(box, box);
            g_boxGroup = box;
        }
    }
    if (box < 0) {
        ShowBoxHere(utf8Title, utf8Text);
        return;
    }
    while (waitpid(box, nullptr, 0) < 0 && errno == EINTR) {
    }
    g_boxGroup = 0;
}
