#pragma once

// What each built-in action part is called where the editor shows it, the
// kinds of object its Link and AltLink may name, and what the values of its
// chosen number fields mean, as each part's code reads them. The dispatch
// refuses a part whose link names an object of another kind, with one line
// that names the part as the author knows it; the editor's valid-link rules
// are tested against the same declarations, so that every object an author
// can choose in a part is one the player plays, and its radio and list rows
// against the choices, so that every row says what its value does. Filled
// once at load with the dispatch table; read on the main thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

class TTessarlineObject;
class wxString;

// The objects of a table, optionally only those whose owner is of a given
// table (the objects of a scene) or whose int or bool field holds a value
// (the items: ObjectIsItem true).
struct TLinkKind {
    int32_t table;
    int32_t ownerTable; // -1: any owner
    int32_t field;      // -1: no field to test
    int32_t value;
    // How a message names such an object: "a scene object".
    const wchar_t* name;

    bool Matches(TTessarlineObject& object) const;
    bool NeedsObject() const { return ownerTable != -1 || field != -1; }
};

// The kinds one link accepts, up to three; none: the part does not read
// that link.
class TLinkKinds {
public:
    static constexpr size_t kMost = 3;

    TLinkKinds() = default;
    TLinkKinds(std::initializer_list<const TLinkKind*> kinds);

    bool IsEmpty() const { return m_kinds[0] == nullptr; }
    const TLinkKind* const* begin() const { return m_kinds.data(); }
    const TLinkKind* const* end() const;
    bool Accepts(TTessarlineObject& object) const;
    // Without looking the object up: its table is one that a kind accepts
    // whatever the object holds. Inline: the dispatch asks for every link
    // of every part it runs.
    bool AcceptsAnyOfTable(int32_t table) const {
        return table >= 0 && table < 64 && (m_plainTables >> table & 1) != 0;
    }
    // "a scene object or an item".
    wxString Names() const;

private:
    std::array<const TLinkKind*, kMost> m_kinds{};
    // Bit t: a kind takes every object of table t.
    uint64_t m_plainTables = 0;
};

// A value a number field of a part is read as, and the editor's English
// text for it: {0, L"Load"}.
struct TPartChoice {
    int32_t value;
    const wchar_t* label;
};

// The values of one number field (ActionPartInt, ActionPartAltInt or
// ActionPartAltInt2) that the editor offers in rows, in their order.
struct TPartChoices {
    int32_t field;
    std::span<const TPartChoice> values;
};

struct TPartDeclaration {
    // The part's name in the editor's English texts: "Change scene".
    const wchar_t* label = nullptr;
    TLinkKinds link;
    TLinkKinds altLink;
    // Only the fields whose values stand for choices; the others take any
    // number.
    std::span<const TPartChoices> choices;
};

// The kinds the built-in parts name.
namespace linkkind {
extern const TLinkKind kCharacter, kScene, kSceneObject, kItem, kObject, kText, kValue, kCondition, kDialog,
    kAnimation, kOutfit, kCommentSet, kLanguage, kInterface, kInterfaceClass, kFont, kCursor, kButton,
    kCommand3, kCommand6, kWaySystem, kScript, kAction, kActionPart, kAudioBus;
} // namespace linkkind

// How a message names the object: the name of the first kind above that
// matches it ("a scene object"), else its table's.
wxString DescribeLinkedObject(TTessarlineObject& object);

// The declaration of a part with built-in behaviour; null for any other id.
const TPartDeclaration* FindPartDeclaration(int32_t command);
