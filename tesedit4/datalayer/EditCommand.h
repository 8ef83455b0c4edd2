// The one door an edit goes through. Each typed call builds its command
// text here, so every text is quoted and every number formatted the one
// way, and runs it through the one runner: the command lands in the undo
// queue, and undo gives the saved bytes back. How commands make one step,
// and what the step reads as, is the undo scope's (commands/CommandGroup.h).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "data/store/TTesObjRef.h"
#include "lua/TCommandMark.h"
#include "platform/wxString.h"

class TRect;
class TScriptValue;
class TSprite;
struct TTextRecord;
class wxPoint;

// A value as a command's argument: a Lua literal made by one of the typed
// makers, never by hand.
class TCommandValue {
public:
    static TCommandValue Int(int32_t value);
    // "%g": the shortest form (0.5, -2, 1e+06).
    static TCommandValue Float(double value);
    // "%f": six decimals, as the walk steps are written.
    static TCommandValue Fixed(double value);
    static TCommandValue Bool(bool value);
    // "0xRRGGBB", as the author reads a colour.
    static TCommandValue Colour(int32_t value);
    static TCommandValue Text(const wxString& value);
    // A file path as the project stores it: every backslash a '/'.
    static TCommandValue Path(const wxString& value);
    static TCommandValue Link(const TTesObjRef& value);
    // An object named by its id alone.
    static TCommandValue LinkId(const TObjectId& value);
    static TCommandValue Point(const wxPoint& value);
    static TCommandValue Rect(const TRect& value);
    static TCommandValue Sprite(const TSprite& value);
    static TCommandValue Record(const TTextRecord& value);
    // A serialised object text as the paste commands take it: every "]]"
    // written "_\]\]_", in a Lua long bracket whose level the text cannot
    // close, so a text ending in "]" arrives whole too.
    static TCommandValue LongText(const wxString& value);
    static TCommandValue List(const std::vector<TCommandValue>& values);
    template <typename T, typename F> static TCommandValue ListOf(const std::vector<T>& values, F make) {
        std::vector<TCommandValue> items;
        items.reserve(values.size());
        for (const T& value : values)
            items.push_back(make(value));
        return List(items);
    }

    const wxString& Literal() const { return literal; }

private:
    explicit TCommandValue(wxString text) : literal(std::move(text)) {}
    wxString literal;
};

// One command of the editor's command language, typed.
class TEditCommand {
public:
    static TEditCommand SetValue(const TTesObjRef& object, int32_t field, const TCommandValue& value);
    // One element of a list field.
    static TEditCommand SetElement(const TTesObjRef& object, int32_t field, const TCommandValue& value,
                                   int32_t index);
    static TEditCommand ClearValue(const TTesObjRef& object, int32_t field);
    static TEditCommand InsertValue(const TTesObjRef& object, int32_t field, const TCommandValue& value,
                                    int32_t index);
    // flush drops the element's dependants with it (a frame's own data).
    static TEditCommand RemoveValue(const TTesObjRef& object, int32_t field, int32_t index,
                                    bool flush = false);
    // flush delivers the change notices before the command returns.
    static TEditCommand CreateObject(int32_t table, const TTesObjRef& parent, int32_t field,
                                     bool flush = false);
    // A table's object on its own, owned by nothing.
    static TEditCommand CreateObject(int32_t table);
    static TEditCommand PasteObjects(int32_t table, const TTesObjRef& parent, int32_t field);
    static TEditCommand PasteObjectsFromString(int32_t table, const wxString& text, const TTesObjRef& parent,
                                               int32_t field);
    static TEditCommand CopyObjects(const std::vector<TTesObjRef>& objects);
    // The copy is named after name (made unique by the command).
    static TEditCommand DuplicateObject(const TTesObjRef& object, const wxString& name);
    static TEditCommand DeleteObject(const TTesObjRef& object);
    static TEditCommand SetName(const TTesObjRef& object, const wxString& name);
    // A typed change of a text: typed inserted (or removed) at position,
    // moving the caret by delta; of one language's entry at index, or of a
    // plain text field for a negative index.
    static TEditCommand TextUpdate(const TTesObjRef& object, int32_t field, const wxString& typed,
                                   bool removed, int32_t position, int32_t delta, int32_t index);
    // Up or down among its siblings, by one or by amount places.
    static TEditCommand ChangeOrder(const TTesObjRef& object, bool up);
    static TEditCommand ChangeOrder(const TTesObjRef& object, bool up, int32_t amount);
    // The frames at the indices of the animation to the frame clipboard, and
    // the clipboard's frames in at index.
    static TEditCommand CopyValue(const TTesObjRef& object, const std::vector<int32_t>& indices);
    static TEditCommand PasteValue(const TTesObjRef& object, int32_t index);
    // Into owner's field, at its end or before the sibling before.
    static TEditCommand MoveObject(const TTesObjRef& object, const TTesObjRef& owner, int32_t field,
                                   const TTesObjRef& before = TTesObjRef());

    // A command the author typed, run as it stands: the text is the
    // author's, not one the editor builds.
    static TEditCommand AuthorText(const wxString& text);

    const wxString& Text() const { return text; }

    // result, when given, points at the command's result on success. The
    // group mark and caption go to the queued command as they stand: views
    // give none and make their steps with an undo scope
    // (commands/CommandGroup.h); only the value writers pass what their
    // caller gives (ValueWriters.h).
    bool Run(TScriptValue** result = nullptr, int32_t mark = kMarkNone,
             const wxString& caption = wxString()) const;
    // The object the command made or pasted; an empty handle when it failed
    // or gave none.
    TTesObjRef RunForObject(int32_t mark = kMarkNone) const;

private:
    // A command whose target is a null handle is refused: its id, "(-1,-1)",
    // would not name "no object" to the command layer.
    TEditCommand(bool noTarget, wxString command) : text(std::move(command)), refused(noTarget) {}
    wxString text;
    bool refused = false;
};

// The runner every command text goes through: the editor's command layer
// unless a test puts its own in; an empty runner restores the command
// layer.
using TCommandRunner =
    std::function<bool(const wxString& text, TScriptValue** result, int32_t mark, const wxString& caption)>;
void SetCommandRunner(TCommandRunner runner);
