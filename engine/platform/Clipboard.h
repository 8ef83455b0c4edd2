#pragma once

// The system clipboard's text. The windowing library keeps the clipboard, so
// its video part must be up before text goes in or out.

class wxString;

class TClipboard {
public:
    bool Open() { return true; }
    void Clear() {}
    void Close() {}
    bool IsSupported(int /*format*/) const { return true; }
    // An empty clipboard gives an empty text.
    bool GetText(wxString& text) const;
    // An empty text clears the clipboard's text.
    bool SetText(const wxString& text);
};
