#pragma once

// Field controls of a point (X, Y) and of a rectangle (Left, Top, Width,
// Height and the inclusive Right and Bottom edges kept in step). Every edit
// is one undo step, a number typed into one box from its first key to
// Return, Tab or leaving the box, and a number outside the box's range is
// refused (EntrySpinner); the clear button writes the unset value. The point field
// copies its value to the clipboard as "x,y" (Ctrl+C in the X spinner) and
// takes such a text back (Ctrl+V); a pasted number outside the spinners'
// range writes nothing and says so on the status line. UI thread only.

#include "ui/toolkit/Tooltip.h"
#include "window/EntrySpinner.h"
#include "window/TesControl.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

class Bitmap;

// A spinner whose key-downs a handler sees first.
class KeySpinner : public EntrySpinner {
public:
    KeySpinner(int32_t a, int32_t b, int32_t initial) : EntrySpinner(a, b, initial) {}
    bool HandleEvent(Event* event) override;
    std::function<bool(Event*)> keyHandler;
};

// "x,y" as two ints within [minimum, maximum]; nothing for any other text.
// out-of-range is set when both parse but one lies outside.
std::optional<std::pair<int32_t, int32_t>> ParsePointText(const std::string& text, int32_t minimum,
                                                          int32_t maximum, bool* outOfRange = nullptr);

class TesPointCtrl : public TesPanelCtrlBase, public TooltipHolder {
public:
    static constexpr int32_t kRange = 65535;

    TesPointCtrl();
    ~TesPointCtrl() override = default;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    bool UpdateFromData() override;
    bool ApplyToData() override;

    void Clear();
    // The clipboard keys of the X spinner; true when taken.
    bool OnKey(Event* event);
    wxPoint GetPoint() const { return point; }
    EntrySpinner* GetX() const { return x; }
    EntrySpinner* GetY() const { return y; }

private:
    void CreateControls();
    void OnSpin();
    void ShowPoint();

    wxPoint point{0, 0};
    KeySpinner* x = nullptr;
    EntrySpinner* y = nullptr;
    Bitmap* clear = nullptr;
};

class TesRectCtrl : public TesPanelCtrlBase {
public:
    explicit TesRectCtrl(bool compact);
    ~TesRectCtrl() override = default;

    void Draw() override;
    bool UpdateFromData() override;
    bool ApplyToData() override;

    void Clear();
    const TRect& GetRect() const { return rect; }
    enum Which { kLeft, kWidth, kRight, kTop, kHeight, kBottom };
    EntrySpinner* Get(Which which) const { return spin[which]; }

private:
    void OnSpin(Which changed);
    void ShowRect();

    TRect rect{};
    EntrySpinner* spin[6] = {};
};

// The clear button's picture at the current UI scale.
std::string ClearButtonPicture();
