// What a script command accepts and how it is documented: its positional
// arguments with their types (the leading ones mandatory), the named flags a
// call may pass in a trailing flags table, and the texts of its reference
// page. Built once by the command's set-up function, then only read.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "lua/FixedHashMap.h"
#include "platform/wxString.h"

class TFileStream;

// Flag name indexes hold a handful of names each.
inline constexpr size_t kFlagIndexBuckets = 16;
inline constexpr size_t kMaxShortFlagName = 3;
inline constexpr size_t kMinLongFlagName = 4;

struct TCommandFlag {
    int32_t index = 0;  // the number of flags the syntax had before this one
    wxString shortName; // 1 to 3 characters
    wxString longName;  // 4 or more
    bool mandatory = false;
    int32_t type = 0;
    wxString displayName; // "short/long", once documented
    wxString documentation;
    wxString valueText; // shown instead of the type's Lua form when set
    wxString extraText;
};

using TDocPair = std::pair<wxString, wxString>;

class TCommandSyntax {
public:
    TCommandSyntax();
    ~TCommandSyntax();
    TCommandSyntax(const TCommandSyntax& other);
    TCommandSyntax& operator=(const TCommandSyntax& other);

    // Drops the flags and the arguments; the documentation stays.
    void Clear();

    void SetVersion(const wxString& version) { m_version = version; }
    void SetDescription(const wxString& text) { m_description = text; }
    void SetSecondDescription(const wxString& text) { m_secondDescription = text; }
    // Commands name their group for the reference pages; nothing is kept.
    void SetCategory(const wxString&, const wxString&) {}

    // A mandatory argument after an optional one is added as optional (logged).
    bool AddArgument(int32_t type, bool mandatory);
    // Documents the first undocumented argument.
    void AddArgumentDoc(const wxString& name, const wxString& text);
    // False (logged) for a missing or badly sized name or a taken short name.
    bool AddFlag(const wxString& shortName, const wxString& longName, int32_t type, bool mandatory);
    // The flag named by its short or long name.
    void SetFlagDoc(const wxString& name, const wxString& text, const wxString& valueText,
                    const wxString& extraText);
    void AddReturnValue(const wxString& name, const wxString& text);
    void AddBoolReturnValues(const wxString& trueText, const wxString& falseText);
    void AddExample(const wxString& title, const wxString& code);

    // Replace a flag's name by its other name; false leaves the text.
    bool ShortToLongName(wxString& name) const;
    bool LongToShortName(wxString& name) const;

    // The flags and arguments at info level.
    void Dump() const;
    // The command's call form as one line of HTML.
    void ToHtml(const wxString& command, TFileStream& stream) const;

    const std::vector<int32_t>& ArgumentTypes() const { return m_argumentTypes; }
    int32_t MandatoryCount() const { return m_mandatoryCount; }
    size_t FlagCount() const { return m_flagOrder.size(); }
    // The flags in the order of the short-name index.
    template <class Visit> void ForEachFlag(Visit&& visit) const {
        m_byShortName.ForEach(
            [&](const wxString&, const std::unique_ptr<TCommandFlag>& flag) { visit(*flag); });
    }
    const wxString& Version() const { return m_version; }
    const wxString& Description() const { return m_description; }
    const wxString& SecondDescription() const { return m_secondDescription; }
    const std::vector<TDocPair>& ArgumentDocs() const { return m_argumentDocs; }
    const std::vector<TDocPair>& ReturnValues() const { return m_returnValues; }
    const std::vector<TDocPair>& Examples() const { return m_examples; }

private:
    TCommandFlag* FlagByName(const wxString& name) const;
    void AddFlagRecord(std::unique_ptr<TCommandFlag> flag);

    std::vector<wxString> m_flagOrder;
    TFixedHashMap<wxString, std::unique_ptr<TCommandFlag>, kFlagIndexBuckets> m_byShortName;
    TFixedHashMap<wxString, TCommandFlag*, kFlagIndexBuckets> m_byLongName;
    std::vector<int32_t> m_argumentTypes;
    int32_t m_mandatoryCount = 0;
    wxString m_version;
    wxString m_secondDescription;
    wxString m_description;
    std::vector<TDocPair> m_argumentDocs;
    std::vector<TDocPair> m_returnValues;
    std::vector<TDocPair> m_examples;
};
