#pragma once

// The options of a running dialog as the player sees them: each available
// option laid out as lines in the current character's dialog area, hovered
// with the mouse, scrolled with the arrows or the wheel, chosen by a click
// or a script. Choosing an option builds the game's dialog action (the
// option spoken, the answer, the option's own parts, the way on) and starts
// it. A dialog counts as shown while its dialog object is set.

#include "data/store/TTesObjRef.h"
#include "platform/Clock.h"
#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <cstdint>
#include <memory>
#include <vector>

class FXTag;
class TPictureIO;

class TDialogDisplay {
public:
    TDialogDisplay();
    ~TDialogDisplay();
    TDialogDisplay(const TDialogDisplay&) = delete;
    TDialogDisplay& operator=(const TDialogDisplay&) = delete;

    // Lays the dialog's available options out; an empty handle shows nothing.
    void Show(const TTesObjRef& dialog);
    void Clear();
    bool IsShown() const { return !m_dialog.IsEmpty(); }
    const TTesObjRef& GetDialog() const { return m_dialog; }
    void Draw();
    void MouseMove(const wxPoint& point);
    // A left click or double click: a scroll arrow, else the active option.
    void Click();
    // Mouse code 12 (wheel up) or 13 (wheel down).
    void Scroll(int32_t code);
    void UpdateTags(int32_t milliseconds);

    int32_t GetActiveOption() const { return m_activeOption; }
    void SetActiveOption(int32_t option);
    bool HasActiveOption() const { return m_activeOption != -1; }
    int32_t GetScrollPosition() const { return m_scrollPosition; }
    void SetScrollPosition(int32_t lines);
    // The options laid out, each one or more lines.
    int32_t GetOptionCount() const;
    int32_t GetLineCount() const { return int32_t(m_lines.size()); }
    const std::vector<wxString>& GetLines() const { return m_lines; }
    const std::vector<TRect>& GetLineRects() const { return m_lineRects; }
    const TRect& GetArea() const { return m_area; }

    // The option's condition and value test.
    static bool IsOptionAvailable(const TTesObjRef& part);

private:
    struct TOption;

    bool CountsAsUsed(const TTesObjRef& part) const;
    void AddOption(const TTesObjRef& part, bool used);
    void LayOut();
    bool InsideVertically(const TRect& rect) const;
    void UpdateScrollDown();
    void MoveLines(int32_t dy);
    int32_t LineStep() const;
    int32_t FirstLineOf(int32_t option) const;
    int32_t LastLineOf(int32_t option) const;
    void ChooseOption(int32_t option);
    TTesObjRef ChooseFont(int32_t line) const;

    TTesObjRef m_dialog;
    std::vector<TOption> m_options;
    std::vector<wxString> m_lines;
    std::vector<TRect> m_lineRects;
    std::vector<int32_t> m_lineOptions;
    std::vector<bool> m_lineUsed;
    int32_t m_activeOption = -1;
    bool m_canScrollUp = false;
    bool m_canScrollDown = false;
    bool m_scrollUpHovered = false;
    bool m_scrollDownHovered = false;
    bool m_keySelected = false;
    TTesObjRef m_activeFont;
    TTesObjRef m_inactiveFont;
    TTesObjRef m_activeUsedFont;
    TTesObjRef m_inactiveUsedFont;
    TTesObjRef m_character;
    TStopWatch m_wheelStopwatch;
    TRect m_area;
    std::unique_ptr<TPictureIO> m_scrollUpActive;
    std::unique_ptr<TPictureIO> m_scrollUpInactive;
    std::unique_ptr<TPictureIO> m_scrollDownActive;
    std::unique_ptr<TPictureIO> m_scrollDownInactive;
    std::unique_ptr<TPictureIO> m_background;
    int32_t m_scrollPosition = 0;
    int32_t m_verticalSpace = 0;
};
