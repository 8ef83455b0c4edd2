/*
 * Sorts the words of a command line into recognised switches and options, plain parameters and
 * unknown option words. SetArgs and SetDesc fill the input and must both run before Parse, which
 * builds the three result lists. The lookups only read those lists, so they find nothing until
 * Parse has run.
 */
#include "platform/wxCmdLineParser.h"

#include <cstring>

void wxCmdLineParser::SetArgs(int argc, const char* const* argv) {
    // Index 0 is skipped because it holds the program's name by convention.
    for (int i = 1; i < argc; ++i) {
        wxString arg;
        if (argv[i] != nullptr) arg.AssignUtf8(argv[i], std::strlen(argv[i]));
        m_args.PushBack(arg);
    }
}

void wxCmdLineParser::SetDesc(const TCmdLineEntryDesc* rows) {
    // The end row is the only stop: a table without one would be read past its end.
    for (const TCmdLineEntryDesc* row = rows; row->kind != CmdLineEnd; ++row) {
        if (row->kind == CmdLineSwitch || row->kind == CmdLineOption || row->kind == CmdLineParam)
            m_desc.push_back(*row);
    }
}

// The result points into m_desc, so it holds only until SetDesc adds rows. With two rows of the
// same short name the first wins.
const TCmdLineEntryDesc* wxCmdLineParser::MatchRow(const wxString& name) const {
    for (const TCmdLineEntryDesc& row : m_desc) {
        if (row.kind != CmdLineSwitch && row.kind != CmdLineOption) continue;
        if (name.Cmp(wxString::FromCStr(row.shortName)) == 0) return &row;
    }
    return nullptr;
}

int wxCmdLineParser::Parse() {
    // Results are cleared but arguments are kept, so Parse can run again after more arguments or
    // rows were added.
    m_params.Clear();
    m_found.clear();
    m_unknown.Clear();
    const size_t count = m_args.size();
    for (size_t i = 0; i < count; ++i) {
        const wxString& arg = m_args[i];
        const bool dash = arg.GetChar(0) == L'-';
        if (dash && arg.Len() >= 3 && arg.GetChar(1) == L'-') { // long names are never recognised
            m_unknown.PushBack(arg);
            continue;
        }
        // A lone "-" and an empty argument count as parameters. "--" has only two units, so it
        // passes both tests and is looked up under the name "-".
        if (!dash || arg.Len() < 2) {
            m_params.PushBack(arg);
            continue;
        }
        wxString name = arg.Mid(1);
        const TCmdLineEntryDesc* row = MatchRow(name);
        if (row == nullptr) {
            m_unknown.PushBack(arg);
            continue;
        }
        if (row->kind == CmdLineSwitch) {
            // The empty value makes FoundValue succeed for a switch too, with empty text.
            m_found.emplace_back(name, wxString());
        } else if (i + 1 < count) {
            // the next argument is the value whatever it looks like, "-1" too
            m_found.emplace_back(name, m_args[i + 1]);
            // Steps over the value so it isn't sorted as a word of its own.
            ++i;
        }
    }
    return 0;
}

// Searches in command line order, so the first of a repeated option wins. The pointer is good
// until the next Parse.
const wxString* wxCmdLineParser::FindValue(const wxString& name) const {
    for (const auto& [foundName, value] : m_found) {
        if (foundName.IsSameAs(name)) return &value;
    }
    return nullptr;
}

bool wxCmdLineParser::Found(const wxString& name) const {
    return FindValue(name) != nullptr;
}

bool wxCmdLineParser::FoundValue(const wxString& name, wxString& value) const {
    const wxString* found = FindValue(name);
    if (found == nullptr) return false;
    value = *found;
    return true;
}

bool wxCmdLineParser::FoundLong(const wxString& name, long& value) const {
    const wxString* found = FindValue(name);
    if (found == nullptr) return false;
    found->ToLong(&value, 10);
    return true;
}

wxString wxCmdLineParser::GetFirstParam() const {
    return m_params.IsEmpty() ? wxString() : m_params[0];
}

wxString wxCmdLineParser::Usage(const wxString& program) const {
    wxString text = L"Usage: " + program + L" [options] [input file]\nOptions:\n";
    for (const TCmdLineEntryDesc& row : m_desc) {
        if (row.kind != CmdLineSwitch && row.kind != CmdLineOption) continue;
        wxString line = L"  -" + wxString::FromCStr(row.shortName);
        if (row.kind == CmdLineOption) line += L" <" + wxString::FromCStr(row.longName) + L">";
        if (row.description != nullptr && row.description[0] != '\0')
            line += L"  " + wxString::FromCStr(row.description);
        text += line + L"\n";
    }
    return text;
}

// Takes the word with its dashes, as GetUnknownOptions keeps it, unlike Found, which takes the
// bare name.
bool wxCmdLineParser::IsHelpWord(const wxString& word) {
    return word == wxString(L"--help") || word == wxString(L"-help") || word == wxString(L"-h");
}
