/*
 * Finds the wording and sound of a text object in a given language and builds the display names of
 * text objects. Lookups search the object's record list by language id, and a miss yields one
 * shared empty record instead of a null. The current and speech languages are shared state that
 * the setters change and later lookups read. Only GetTextEntryOf writes to an object, adding the
 * record it did not find. InstallTextLanguageLookup registers an adapter that forwards to the same
 * functions.
 */
#include "text/TextLanguages.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TextLookup.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "platform/TUtf8String.h"

namespace {

// Object ids of rows in the eLanguages table; -1 stands for no language chosen.
int32_t g_currentLanguage = -1;
int32_t g_speechLanguage = -1;
bool g_showIds = true;

wxString& CommentSetLabel() {
    static wxString label(L"CommentSetEntry");
    return label;
}

// Its language of -1 lets a caller tell a missing record from one whose wording is merely empty.
const TTextRecord& EmptyRecord() {
    static const TTextRecord empty = [] {
        TTextRecord record;
        record.language = -1;
        return record;
    }();
    return empty;
}

// The result points into the list itself, so it must not be kept across a change of that list.
// With duplicate languages the first record wins.
const TTextRecord* FindRecord(const TTesObjRef& text, int32_t language) {
    const TRecordList* records = nullptr;
    if (text.IsEmpty()) return nullptr;
    text.GetRecordListRef(xn::TextTextLanguages, records);
    if (records == nullptr) return nullptr;
    for (const TTextRecord& record : *records)
        if (record.language == language) return &record;
    return nullptr;
}

bool IsLanguage(const TTesObjRef& language) {
    return !language.IsEmpty() && language.GetRef().tableIndex == eLanguages;
}

class TTextLanguageLookup : public TCurrentLanguageText {
public:
    wxString GetTextInCurrentLanguage(const TTesObjRef& text) override { return TextInCurrentLanguage(text); }
    wxString GetDisplayText(const TTesObjRef& text) override { return TextObjectDisplayName(text); }
};

} // namespace

// A reference that is no language leaves the former choice standing, whereas SetSpeechLanguage
// falls back to -1.
void SetCurrentLanguage(const TTesObjRef& language) {
    if (IsLanguage(language)) g_currentLanguage = language.GetRef().objectId;
}

void SetSpeechLanguage(const TTesObjRef& language) {
    g_speechLanguage = IsLanguage(language) ? language.GetRef().objectId : -1;
}

int32_t GetCurrentLanguage() {
    return g_currentLanguage;
}

int32_t GetSpeechLanguage() {
    return g_speechLanguage;
}

const TTextRecord& GetCurrentTextEntry(const TTesObjRef& text) {
    return GetTextEntryForLanguage(text, g_currentLanguage);
}

const TTextRecord& GetTextEntryForLanguage(const TTesObjRef& text, int32_t language) {
    const TTextRecord* record = FindRecord(text, language);
    return record != nullptr ? *record : EmptyRecord();
}

wxString TextInCurrentLanguage(const TTesObjRef& text) {
    const TTextRecord* record = FindRecord(text, g_currentLanguage);
    return record != nullptr ? record->text.ToWx() : wxString();
}

// Appends to a copy of the list, stores that, then searches again: the reference returned must
// point into the stored list, not at the local record.
const TTextRecord& GetTextEntryOf(const TTesObjRef& text, int32_t language) {
    if (text.IsEmpty()) return EmptyRecord();
    if (const TTextRecord* record = FindRecord(text, language)) return *record;
    TRecordList records;
    text.GetRecordList(xn::TextTextLanguages, records);
    TTextRecord added;
    added.language = language;
    records.push_back(added);
    TTesObjRef writable(text);
    writable.SetRecordList(xn::TextTextLanguages, records, kSetAlways);
    const TTextRecord* record = FindRecord(text, language);
    return record != nullptr ? *record : EmptyRecord();
}

void GetTextAndSpeechFile(const TTesObjRef& text, wxString& wording, wxString& speechFile) {
    const TTextRecord& current = GetCurrentTextEntry(text);
    wording = current.text.ToWx();
    // Only -1 follows the current language. With speech language 7 and a text recorded only in 5,
    // the sound comes from the empty record, not from 5.
    const TTextRecord& speech =
        g_speechLanguage == -1 ? current : GetTextEntryForLanguage(text, g_speechLanguage);
    speechFile = PathValueToWx(speech.sound);
}

void SetCommentSetEntryLabel(const wxString& label) {
    CommentSetLabel() = label;
}

void SetDisplayTextShowsIds(bool show) {
    g_showIds = show;
}

void InstallTextLanguageLookup() {
    // Static, because its address is handed over and must outlive this call.
    static TTextLanguageLookup lookup;
    SetCurrentLanguageText(&lookup);
}

namespace {

wxString NameOf(const TTesObjRef& object) {
    return object.GetName().ToWx();
}

bool InTable(const TTesObjRef& object, int32_t table) {
    return !object.IsEmpty() && object.GetRef().tableIndex == table;
}

// Empty pieces keep their separator: "A", "" and "B" give "A: : B".
wxString Joined(std::initializer_list<wxString> pieces) {
    wxString out;
    bool first = true;
    for (const wxString& piece : pieces) {
        if (!first) out += L": ";
        out += piece;
        first = false;
    }
    return out;
}

bool IsGameItem(const TTesObjRef& object) {
    TTessarline* root = object.GetRoot();
    if (root == nullptr) return false;
    TObjectVector items;
    root->GetGameObject().GetLinks(xn::GameItems, 0, items);
    for (const TTesObjRef& item : items)
        if (item == object) return true;
    return false;
}

wxString DialogPartName(const TTesObjRef& part, const wxString& text) {
    wxString prefix;
    wxString dialog;
    TTesObjRef walk = part;
    // Climbs until the first character. Each dialog passed overwrites the last, so the one nearest
    // the character is named; without a character the prefix stays empty. The depth limit ends a
    // walk through a parent cycle.
    for (int32_t depth = 0; !walk.IsEmpty() && depth < 256; ++depth) {
        if (InTable(walk, eCharacters)) {
            prefix = NameOf(walk) + L": " + dialog + L": ";
            break;
        }
        if (InTable(walk, eDialogs)) dialog = NameOf(walk);
        walk = walk.GetParent();
    }
    // 13 characters stay whole; 14 become the first 10 plus three dots.
    return prefix + (text.Len() > 13 ? text.Left(10) + L"..." : text);
}

} // namespace

// The branches are tried in order and the first match decides. Ancestors may be empty near the
// root, which InTable answers with false.
wxString TextObjectDisplayName(const TTesObjRef& text) {
    if (text.IsEmpty()) return wxString();
    const TTesObjRef p1 = text.GetParent();
    const TTesObjRef p2 = p1.GetParent();
    const TTesObjRef p3 = p2.GetParent();
    const TTesObjRef p4 = p3.GetParent();
    wxString name;
    if (InTable(p2, eCommentSets)) {
        name = Joined(
            {NameOf(p2), CommentSetLabel(), TextInCurrentLanguage(text).Left(10) + L"...", NameOf(text)});
    } else if (InTable(p3, eCharacters)) {
        name = Joined({NameOf(p3), NameOf(p2), NameOf(text)});
    } else if (InTable(p1, eDialogParts)) {
        name = DialogPartName(p1, TextInCurrentLanguage(text));
    } else if (InTable(p3, eObjects)) {
        name = InTable(p4, eScenes) ? Joined({NameOf(p4), NameOf(p3), NameOf(p2)})
                                    : Joined({NameOf(p3), NameOf(p2)});
    } else if (InTable(p1, eObjects) && IsGameItem(p1)) {
        name = NameOf(p1);
    } else {
        name = NameOf(p2) + L": " + NameOf(p1);
    }
    if (g_showIds) name = wxString::Format(L"Id: %d - %s", text.GetRef().objectId, name.wc_str());
    return name;
}
