#pragma once

// What the editor's remote console input ("CONS") reaches of the player's
// text console. The game control's console implements it and registers
// itself with the debug client.

#include <cstdint>

class TRemoteConsole {
public:
    virtual ~TRemoteConsole() = default;
    // A key (kind 1 with a key code and modifier bits) or typed text (kind 1
    // with the text, key 0); true when the console took it.
    virtual bool HandleKey(int32_t kind, const wchar_t* text, int32_t key, int32_t modifiers) = 0;
    virtual void SetDiagnostics(bool on) = 0;
    virtual void SetOpen(bool open) = 0;
};
