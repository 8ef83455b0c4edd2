/*
 * Builds the text in a fixed order: the command's name, the main link, the alternative link, then
 * the file name, with each of the last three quoted after a space and left out when empty. The
 * names come from one static list that the setter replaces as a whole.
 */
#include "data/schema/ActionPartText.h"

#include <string_view>

#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"

namespace {

std::vector<wxString>& CommandNames() {
    static std::vector<wxString> names;
    return names;
}

// Paths of old projects may still use backslashes, so either separator ends
// the folder part; a backslash wins when both occur.
wxString FileNamePart(const wxString& path) {
    // The view borrows path's buffer and copies nothing until the return. A backslash wins even
    // before a later slash: a\b/c.ogg gives b/c.ogg.
    std::wstring_view text(path.wc_str(), path.Len());
    size_t cut = text.rfind(L'\\');
    if (cut == std::wstring_view::npos) cut = text.rfind(L'/');
    if (cut == std::wstring_view::npos) return path;
    return wxString(text.data() + cut + 1, text.size() - cut - 1);
}

wxString Quoted(const wxString& text) {
    return L" '" + text + L"'";
}

void AppendLinkedName(wxString& out, const TTesObjRef& part, int32_t field) {
    TTesObjRef linked = part.GetLink(field);
    if (!linked.IsEmpty()) out += Quoted(linked.GetName().ToWx());
}

} // namespace

void SetActionPartCommandNames(std::vector<wxString> names) {
    CommandNames() = std::move(names);
}

wxString GetActionPartCommandName(int32_t command) {
    const std::vector<wxString>& names = CommandNames();
    // Negative ids are turned away before the cast, which would make them huge indexes.
    if (command < 0 || static_cast<size_t>(command) >= names.size()) return wxString();
    return names[static_cast<size_t>(command)];
}

wxString ActionPartDisplayText(TTessarlineObject* object) {
    TTesObjRef part(object);
    wxString text = GetActionPartCommandName(part.GetInt(xn::ActionPartCommand));
    AppendLinkedName(text, part, xn::ActionPartLink);
    AppendLinkedName(text, part, xn::ActionPartAltLink);
    wxString path = part.GetPathWx(xn::ActionPartPath);
    if (path.HasText()) text += Quoted(FileNamePart(path));
    return text;
}
