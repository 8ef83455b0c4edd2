#pragma once

// The program's command line against its table of entries. Small on purpose:
// an entry is recognised only by its short name after a single "-", a value
// is always the next argument, and nothing is printed or rejected here: the
// option words that matched nothing are kept for the program to answer.

#include "platform/wxString.h"

#include <cstdint>
#include <utility>
#include <vector>

enum TCmdLineKind : int32_t {
    CmdLineSwitch = 0,
    CmdLineOption = 1, // takes the next argument as its value
    CmdLineParam = 2,
    CmdLineEnd = 4, // ends the table; rows of any other kind are skipped
};

// One row of a program's table. The row is copied into the parser; the texts
// it points to are not and must outlive it (they are literals).
struct TCmdLineEntryDesc {
    int32_t kind;
    const char* shortName;
    const char* longName; // carried, never matched
    const char* description;
    int32_t flags; // carried, never interpreted
};

class wxCmdLineParser {
public:
    wxCmdLineParser() = default;
    wxCmdLineParser(int argc, const char* const* argv) { SetArgs(argc, argv); }

    // Appends argv[1..argc-1], each decoded from UTF-8 (a null entry gives an
    // empty argument); earlier arguments stay.
    void SetArgs(int argc, const char* const* argv);
    // Copies the rows up to the end row.
    void SetDesc(const TCmdLineEntryDesc* rows);
    // Always 0: words that match nothing and missing values are dropped.
    int Parse();

    // Names are compared exactly, as typed (the short name).
    bool Found(const wxString& name) const;
    bool FoundValue(const wxString& name, wxString& value) const;
    // True when found, also for a value that is not a number (value then
    // holds what wxString::ToLong stores).
    bool FoundLong(const wxString& name, long& value) const;

    size_t GetParamCount() const { return m_params.size(); }
    wxString GetFirstParam() const;
    // The words that look like options ("-name", "--name") and match no
    // switch or option row, in the order given.
    const wxArrayString& GetUnknownOptions() const { return m_unknown; }
    // "Usage: <program> [options] [input file]", then one line for each
    // switch and option row: "-name", an option's "<long name>", and the
    // description when there is one.
    wxString Usage(const wxString& program) const;
    // "--help", "-help" or "-h": the words a program answers with its usage.
    static bool IsHelpWord(const wxString& word);

private:
    const wxString* FindValue(const wxString& name) const;
    const TCmdLineEntryDesc* MatchRow(const wxString& name) const;

    wxArrayString m_args;
    std::vector<TCmdLineEntryDesc> m_desc;
    std::vector<std::pair<wxString, wxString>> m_found;
    wxArrayString m_params;
    wxArrayString m_unknown;
};
