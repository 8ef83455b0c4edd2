#pragma once

// The graphical console's input logic, free of SDL and of widgets: SDL key
// codes become the toolkit's key codes, and one window event (as a plain
// record) becomes the toolkit events the console's widget tree receives,
// with the modifier, button, pointer and double-click memories that the
// process keeps. TConsoleGUI::HandleSdlEvent turns SDL's events into these
// records and hands the results to its root. Main thread only.

#include "ui/toolkit/Event.h"

#include <cstdint>
#include <string>

// The toolkit key code of an SDL key code; -1 for keys without one.
int32_t SdlKeyToUiKey(int32_t sdlKey);

enum class ConsoleInputKind {
    Other,
    Resize,
    KeyDown,
    KeyUp,
    Text,
    Motion,
    ButtonDown,
    ButtonUp,
    Wheel,
    DropFile,
    DropPosition,
};

// One window event as the console reads it.
struct ConsoleInputRecord {
    ConsoleInputKind kind = ConsoleInputKind::Other;
    int32_t sdlKey = 0;
    float x = 0;
    float y = 0;
    int32_t button = 0; // SDL's numbering: 1 left, 2 middle, 3 right
    float wheelY = 0;
    int32_t width = 0; // Resize
    int32_t height = 0;
    std::string text; // UTF-8: typed text or a dropped file's name
};

// Process-wide memories; they change only while the console is shown.
struct ConsoleInputState {
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool left = false;
    bool middle = false;
    bool right = false;
    bool started = false;
    uint32_t lastReleaseTime = 0;
    int32_t lastReleaseX = 0;
    int32_t lastReleaseY = 0;
};
ConsoleInputState& ConsoleInput();

// Where the translated events go.
class ConsoleInputTarget {
public:
    virtual ~ConsoleInputTarget() = default;
    virtual void Resize(int32_t width, int32_t height) = 0;
    // Component::ProcessEvent on the root.
    virtual void Process(Event& event) = 0;
    // Component::HandleEvent on the root.
    virtual void Handle(Event& event) = 0;
    // A typed character (type 22): to a focused list or text box, else to
    // the hotkeys.
    virtual void Character(Event& event) = 0;
};

// What the event did beyond the target's calls.
struct ConsoleInputOutcome {
    // The release was the second click of a double click: the window event
    // is to be dropped by everyone.
    bool doubleClick = false;
};

// Translates one record; now is SDL's millisecond tick count.
ConsoleInputOutcome FeedConsoleInput(const ConsoleInputRecord& record, ConsoleInputState& state, uint32_t now,
                                     ConsoleInputTarget& target);
