#pragma once

// The debug window as far as the game control reaches it: created with the
// game control (which loads its settings) and drawn last in every frame. Its
// widgets and event filter join this class.

class TConsoleGUI {
public:
    TConsoleGUI() { LoadSettings(); }
    void LoadSettings() {}
    void Draw() {}
};
