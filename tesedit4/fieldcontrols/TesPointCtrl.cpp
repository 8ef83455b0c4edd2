/*
 * Edits a point and a rectangle through spinners, each control keeping a cached value between the
 * boxes and the bound field. UpdateFromData loads the field into the cache and shows it; a user's
 * entry runs OnSpin, which rebuilds the cache from the boxes and calls ApplyToData when the
 * write-on-change flag is set. While the updating flag is set, OnSpin ignores entries, so values
 * the code itself puts into the boxes are not taken for edits. The point's X box also handles copy
 * and paste, with ParsePointText reading the pasted text.
 */
#include "fieldcontrols/TesPointCtrl.h"

#include "application/EditorUiScale.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDataLink.h"
#include "platform/Clipboard.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "window/FieldNumberText.h"

#include <cerrno>
#include <cstdlib>

namespace {

constexpr int32_t kEdgeRange = 32767;
constexpr int32_t kGridFlag = 2;

// One decimal int with an optional sign, all of text[at, end) up to the
// stop character; the value in a wide type so that overflow is seen.
bool ReadNumber(const std::string& text, size_t& at, char stop, long long& out) {
    const size_t start = at;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    const size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    // Twelve digits fit a long long, so the conversion cannot overflow and a number too big for
    // int32_t still reaches the caller's range check. Thirteen digits or more count as no number
    // at all.
    if (at == digits || at - digits > 12) return false;
    // The stop character is checked but not consumed. With a stop of 0 whatever follows the digits
    // is left unread, so "3,4 px" yields 3 and 4.
    if (stop != 0 && (at >= text.size() || text[at] != stop)) return false;
    out = std::strtoll(text.substr(start, at - start).c_str(), nullptr, 10);
    return true;
}

} // namespace

std::string ClearButtonPicture() {
    return SkinImagePath() + "toolbar/clear" + (UiScale() == 1.0f ? ".png" : ".svg");
}

bool KeySpinner::HandleEvent(Event* event) {
    // A true result from the handler swallows the key; false passes it on to the spinner's normal
    // entry handling.
    if (event != nullptr && event->type == kEventKeyDown && keyHandler && keyHandler(event)) return true;
    return EntrySpinner::HandleEvent(event);
}

// Blanks may precede either number, but the comma must follow the first one directly: " 12, -5"
// parses, "12 ,5" does not. Within limits of -100 and 100, "500,1" fails with outOfRange set,
// while "500;1" fails with it false, which lets the caller tell a bad value from unrelated text.
std::optional<std::pair<int32_t, int32_t>> ParsePointText(const std::string& text, int32_t minimum,
                                                          int32_t maximum, bool* outOfRange) {
    if (outOfRange != nullptr) *outOfRange = false;
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    long long a = 0;
    long long b = 0;
    if (!ReadNumber(text, at, ',', a)) return std::nullopt;
    ++at;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (!ReadNumber(text, at, 0, b)) return std::nullopt;
    if (a < minimum || a > maximum || b < minimum || b > maximum) {
        if (outOfRange != nullptr) *outOfRange = true;
        return std::nullopt;
    }
    return std::make_pair(int32_t(a), int32_t(b));
}

TesPointCtrl::TesPointCtrl() : TesPanelCtrlBase("tespointctrl") {
    Attach(this);
    CreateControls();
}

void TesPointCtrl::CreateControls() {
    auto* sizer = new AlignSizer(0);
    SetSizer(sizer);
    x = new KeySpinner(-kRange, kRange, 0);
    y = new EntrySpinner(-kRange, kRange, 0);
    clear = new Bitmap(ClearButtonPicture(), "");
    sizer->Add(new Label("X"), 0);
    sizer->Add(x, 1);
    sizer->Add(new Label("Y"), 2);
    sizer->Add(y, 3);
    sizer->Add(clear, 4);
    clear->clickHandlers.push_back([this] { Clear(); });
    x->entryHandlers.push_back([this](int32_t) { OnSpin(); });
    y->entryHandlers.push_back([this](int32_t) { OnSpin(); });
    // Only the X box is a KeySpinner, so the point's copy and paste keys work from that box and
    // not from Y.
    x->keyHandler = [this](Event* event) { return OnKey(event); };
}

bool TesPointCtrl::HandleEvent(Event* event) {
    // The tooltip's result is ignored, so the event goes on to the panel base in each case.
    TooltipHolder::HandleEvent(event);
    return TesPanelCtrlBase::HandleEvent(event);
}

void TesPointCtrl::Draw() {
    Tick();
    TesPanelCtrlBase::Draw();
}

bool TesPointCtrl::UpdateFromData() {
    return RefreshFrame([this] {
        point = link->object.GetPoint(link->field);
        ShowPoint();
    });
}

// The unset point (-1, -1), as Clear leaves it, shows as two empty boxes,
// not as "X -1 Y -1".
void TesPointCtrl::ShowPoint() {
    x->ShowValue(point.x);
    y->ShowValue(point.y);
    // Both coordinates must be -1 to count as unset; (-1, 5) is shown as numbers.
    if (point.x != -1 || point.y != -1) return;
    x->SetText("");
    y->SetText("");
}

bool TesPointCtrl::ApplyToData() {
    return WriteFrame([this](const TDataLink& bound) { bound.SetPointValue(point); });
}

void TesPointCtrl::OnSpin() {
    if (updating) return;
    const wxPoint shown{x->GetValue(), y->GetValue()};
    // An entry that leaves both values as they were ends here, so it writes no command.
    if (shown.x == point.x && shown.y == point.y) return;
    point = shown;
    if (flags & kWriteOnChange) ApplyToData();
}

void TesPointCtrl::Clear() {
    point = wxPoint{-1, -1};
    if (flags & kWriteOnChange) ApplyToData();
    // ShowPoint fills the boxes one after the other. Without the flag, a handler run in between
    // could store the new X with the old Y.
    updating = true;
    ShowPoint();
    updating = false;
}

bool TesPointCtrl::OnKey(Event* event) {
    if (!event->ctrl) return false;
    // Ctrl+C copies both coordinates, for example "10,20", the form that ParsePointText reads back
    // on Ctrl+V.
    if (event->key == kKeyA + 2) {
        TClipboard().SetText(wxString::Format(L"%d,%d", x->GetValue(), y->GetValue()));
        return true;
    }
    if (event->key != kKeyA + 21) return false;
    wxString pasted;
    TClipboard().GetText(pasted);
    bool outOfRange = false;
    // The X box's limits serve for both numbers, which works because CreateControls gives the two
    // boxes the same range.
    const auto parsed = ParsePointText(pasted.ToUtf8(), x->GetMinimum(), x->GetMaximum(), &outOfRange);
    if (!parsed) {
        // Two numbers the spinners cannot hold are the author's mistake to
        // hear about; any other text is not a point and the key goes on.
        if (!outOfRange) return false;
        ShowFieldMessage(tr(kMsgNumberOutOfRange));
        return true;
    }
    // Shown also in the focused box: the pasted point is the entry.
    for (const auto& [box, value] :
         {std::pair<EntrySpinner*, int32_t>{x, parsed->first}, {y, parsed->second}}) {
        box->SetValue(value);
        box->UpdateText(true);
    }
    // Compares the finished pair with the cached point, so pasting the point already held writes
    // nothing.
    OnSpin();
    return true;
}

TesRectCtrl::TesRectCtrl(bool compact) : TesPanelCtrlBase("tesrectctrl") {
    Attach(this);
    auto* grid = new GridSizer;
    // Three label-and-field pairs are wider than the value column of a
    // 1366-pixel window: the fields narrow instead of the last passing its edge.
    grid->narrowsToFit = true;
    SetSizer(grid);
    const int32_t edge = kEdgeRange;
    const int32_t size = TesPointCtrl::kRange;
    spin[kLeft] = new EntrySpinner(-edge, edge, 0);
    spin[kWidth] = new EntrySpinner(-size, size, 0);
    spin[kRight] = new EntrySpinner(-edge, edge, 0);
    spin[kTop] = new EntrySpinner(-edge, edge, 0);
    spin[kHeight] = new EntrySpinner(-size, size, 0);
    spin[kBottom] = new EntrySpinner(-edge, edge, 0);
    auto* clear = new Bitmap(ClearButtonPicture(), "");
    clear->SetTooltip(tr("ClearRect"));
    auto* tail = new AlignSizer(0);
    struct Cell {
        const char* label;
        Which which;
        int32_t row, column, compactColumn;
    };
    // Each label has its field one column to its right. The compact layout puts all pairs in row 0
    // and uses the last number as the label's column.
    const Cell cells[] = {{"Left", kLeft, 0, 0, 0},   {"Width", kWidth, 0, 2, 2},   {"Right", kRight, 0, 4, 4},
                          {"Top", kTop, 1, 0, 6},     {"Height", kHeight, 1, 2, 8}, {"Bottom", kBottom, 1, 4, 10}};
    for (const Cell& cell : cells) {
        const int32_t row = compact ? 0 : cell.row;
        const int32_t column = compact ? cell.compactColumn : cell.column;
        const bool edgeCell = cell.which == kRight || cell.which == kBottom;
        if (!(compact && edgeCell)) {
            auto* label = new Label(tr(cell.label));
            label->clipsText = true;
            grid->AddAt(label, row, column, kGridFlag);
        }
        // The Bottom box shares its cell with the clear button through a nested sizer, so the
        // button keeps its place when compact hides the box.
        if (cell.which == kBottom) {
            grid->AddSizerAt(tail, row, column + 1, kGridFlag);
            tail->Add(spin[kBottom], 0);
            tail->Add(clear, 1);
        } else
            grid->AddAt(spin[cell.which], row, column + 1, kGridFlag);
    }
    // Right and Bottom are hidden, not left out: ShowRect fills them and OnSpin computes the
    // stored extent from them, in the compact layout too.
    if (compact) {
        spin[kRight]->SetVisible(false);
        spin[kBottom]->SetVisible(false);
    }
    for (int i = 0; i < 6; ++i) {
        // Copied on each pass and captured by value, so every handler knows its own box. The cast
        // needs the enumerators to run from 0 to 5.
        const Which which = Which(i);
        spin[i]->entryHandlers.push_back([this, which](int32_t) { OnSpin(which); });
    }
    clear->clickHandlers.push_back([this] { Clear(); });
    SetNeedsLayout();
}

void TesRectCtrl::Draw() { TesPanelCtrlBase::Draw(); }

void TesRectCtrl::ShowRect() {
    // The former flag is restored instead of cleared, so a caller that had already set it stays
    // covered after the call.
    const bool was = updating;
    updating = true;
    spin[kLeft]->ShowValue(rect.x);
    spin[kTop]->ShowValue(rect.y);
    spin[kWidth]->ShowValue(rect.width);
    spin[kHeight]->ShowValue(rect.height);
    // Right and Bottom are inclusive: x 10 with width 5 gives a right edge of 14, and a width of 0
    // puts it one below the left.
    spin[kRight]->ShowValue(rect.x + rect.width - 1);
    spin[kBottom]->ShowValue(rect.y + rect.height - 1);
    // The unset rectangle, at (-1, -1) without an extent as a new object
    // or Clear leaves it, shows as empty boxes, not as a row of -1 and -3.
    if (rect.x == -1 && rect.y == -1 && rect.width <= 0 && rect.height <= 0)
        for (EntrySpinner* box : spin)
            box->SetText("");
    updating = was;
}

bool TesRectCtrl::UpdateFromData() {
    return RefreshFrame([this] {
        rect = link->object.GetRect(link->field);
        ShowRect();
    });
}

bool TesRectCtrl::ApplyToData() {
    return WriteFrame([this](const TDataLink& bound) { bound.SetRectValue(rect); });
}

// Entering Right or Bottom keeps the origin and resizes; any other entry keeps the size and moves
// the far edges. From left 10, width 5, right 14, a left of 20 gives right 24, and then a right of
// 30 gives width 11.
void TesRectCtrl::OnSpin(Which changed) {
    if (updating) return;
    const int32_t left = spin[kLeft]->GetValue();
    const int32_t top = spin[kTop]->GetValue();
    // Setting the dependent boxes must not run this method again with half of them updated.
    updating = true;
    if (changed == kRight || changed == kBottom) {
        spin[kWidth]->SetValue(spin[kRight]->GetValue() - left + 1);
        spin[kHeight]->SetValue(spin[kBottom]->GetValue() - top + 1);
    } else {
        spin[kRight]->SetValue(left + spin[kWidth]->GetValue() - 1);
        spin[kBottom]->SetValue(top + spin[kHeight]->GetValue() - 1);
    }
    updating = false;
    rect.x = left;
    rect.y = top;
    // The extent is derived from the far edges after they are set, so the stored rectangle agrees
    // with the Right and Bottom boxes even if one of them limits its value.
    rect.width = spin[kRight]->GetValue() - left + 1;
    rect.height = spin[kBottom]->GetValue() - top + 1;
    if (flags & kWriteOnChange) ApplyToData();
}

void TesRectCtrl::Clear() {
    // This value meets ShowRect's test for the unset rectangle, so all six boxes end up empty.
    rect = TRect{-1, -1, 0, 0};
    if (flags & kWriteOnChange) ApplyToData();
    ShowRect();
}
