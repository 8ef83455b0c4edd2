#pragma once

// A number field that takes what the author types as one entry. A text
// that is no number, or a number outside the field's range, is refused:
// the box takes the error look, the status line says why, and no handler
// hears of it (the plain spinner would clamp it to the range silently).
// The writes its handlers make from the first key to Return, Tab or the
// focus leaving join one undo step, and so do those of one drag over the
// arrows up to its release; an arrow step or a wheel notch is a step of its
// own. The entry's values are written on their way, so leaving the box
// writes nothing more; an entry that ends refused, or at the value it began
// with, is taken back and leaves no step (the field keeps its value).

#include "ui/toolkit/Spinner.h"
#include "window/TypedEntry.h"

#include <cstdint>
#include <functional>
#include <vector>

// A field's value as the spinner shows it with the decimals (rounded to
// the nearest integer, clamped to the int range, 0 for no number), and
// the spinner's value as the field's.
int32_t SpinValueOfField(double field, int32_t decimals);
float FieldValueOfSpin(int32_t value, int32_t decimals);

class EntrySpinner : public Spinner {
public:
    // The bounds in either order and the initial value, as the spinner takes them.
    EntrySpinner(int32_t a, int32_t b, int32_t initial);

    bool HandleEvent(Event* event) override;

    // Run with each value the author gives that the field takes (typed,
    // stepped or dragged), in place of valueHandlers.
    std::vector<std::function<void(int32_t)>> entryHandlers;

    bool ShowsError() const { return showsError; }
    const TypedEntry& Entry() const { return entry; }
    // The value, shown also while the box has the focus, unless the author's
    // entry runs: the typing stays.
    void ShowValue(int32_t v);

protected:
    // The typed text as a value within the range; false, with the error look
    // and its message, when it is none.
    bool TypedValueFits();
    // The error look with the message of the key; null takes both away.
    void SetError(const char* messageKey);
    // The entry has ended (Return, Tab, the focus leaving, an undo or a
    // redo): the box shows the field's value, without the error look.
    virtual void ShowEntryEnd();

private:
    void OnValue(int32_t value);
    void CloseEntry();
    void EndEntry();

    TypedEntry entry;
    int32_t entryStart = 0;
    bool showsError = false;
    // While a typed character, a deletion or a drag's move is handled: its
    // writes join the entry.
    bool typing = false;
};
