/*
 * Collects a script command's arguments, flags and reference texts, and answers name lookups, a
 * log dump and an HTML call form from them. The short-name index owns each flag; the long-name
 * index holds plain pointers to the same records, and m_flagOrder keeps the short names in the
 * order they were added. Docs pair with argument types by position, so an argument has to be added
 * before its doc. A refused flag or surplus doc is logged and dropped.
 */
#include "lua/TCommandSyntax.h"

#include "lua/CommandArgType.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"

namespace {

void LogSyntaxError(const wchar_t* message) {
    if (GetLogLevel() >= 0) Log(0, L"%s", message);
}

} // namespace

TCommandSyntax::TCommandSyntax() = default;

TCommandSyntax::~TCommandSyntax() = default;

TCommandSyntax::TCommandSyntax(const TCommandSyntax& other) : TCommandSyntax() {
    *this = other;
}

TCommandSyntax& TCommandSyntax::operator=(const TCommandSyntax& other) {
    if (this == &other) return *this;
    Clear();
    // AddFlagRecord fills only the two indexes, so the order list is copied on its own. Each flag
    // is cloned because the long-name pointers must lead to this object's records, not to those of
    // the other syntax.
    m_flagOrder = other.m_flagOrder;
    other.ForEachFlag([&](const TCommandFlag& flag) { AddFlagRecord(std::make_unique<TCommandFlag>(flag)); });
    m_argumentTypes = other.m_argumentTypes;
    m_mandatoryCount = other.m_mandatoryCount;
    m_version = other.m_version;
    m_secondDescription = other.m_secondDescription;
    m_description = other.m_description;
    m_argumentDocs = other.m_argumentDocs;
    m_returnValues = other.m_returnValues;
    m_examples = other.m_examples;
    return *this;
}

void TCommandSyntax::Clear() {
    // The long-name index goes first, since its pointers would dangle once the short-name index
    // has destroyed the flags.
    m_byLongName.Clear();
    m_byShortName.Clear();
    m_argumentTypes.clear();
    m_mandatoryCount = 0;
}

bool TCommandSyntax::AddArgument(int32_t type, bool mandatory) {
    m_argumentTypes.push_back(type);
    if (!mandatory) return true;
    // The new argument is already in the list, so the test holds only when all before it are
    // mandatory. After one mandatory and one optional argument, a mandatory third gives 1 + 1 >=
    // 3, which fails, and the count stays 1.
    if (m_mandatoryCount + 1 >= static_cast<int32_t>(m_argumentTypes.size()))
        ++m_mandatoryCount;
    else
        LogSyntaxError(L"Can't add mandatory argument after optional argument (argument added as optional).");
    return true;
}

void TCommandSyntax::AddArgumentDoc(const wxString& name, const wxString& text) {
    if (m_argumentDocs.size() < m_argumentTypes.size()) {
        m_argumentDocs.emplace_back(name, text);
        return;
    }
    if (GetLogLevel() >= 1) Log(1, L"Can't add doc, no undocumented arguments present");
}

bool TCommandSyntax::AddFlag(const wxString& shortName, const wxString& longName, int32_t type,
                             bool mandatory) {
    if (shortName.IsEmpty() || longName.IsEmpty()) {
        LogSyntaxError(L"You must specify both short and long name for the flag.");
        return false;
    }
    // No length fits both kinds of name, which lets FlagByName pick the index by length alone.
    if (shortName.Len() > kMaxShortFlagName || longName.Len() < kMinLongFlagName) {
        LogSyntaxError(L"Der Kurzname darf max. 3 Zeichen, der Langname muss mind. 4 Zeichen lang sein.");
        return false;
    }
    if (m_byShortName.Contains(shortName)) {
        if (GetLogLevel() >= 0) Log(0, L"The flag \"%s\" already exists.", longName.wc_str());
        return false;
    }
    auto flag = std::make_unique<TCommandFlag>();
    // Read before the flag is inserted, so the first one gets 0.
    flag->index = static_cast<int32_t>(m_byShortName.Count());
    flag->shortName = shortName;
    flag->longName = longName;
    flag->mandatory = mandatory;
    flag->type = type;
    m_flagOrder.push_back(shortName);
    AddFlagRecord(std::move(flag));
    return true;
}

void TCommandSyntax::AddFlagRecord(std::unique_ptr<TCommandFlag> flag) {
    // A long name another flag uses already now leads to this one.
    m_byLongName.Set(flag->longName, flag.get());
    // The key is copied out because the same call moves the flag away. The move hands over
    // ownership without changing the record's address, so the pointer set above stays valid.
    wxString shortName = flag->shortName;
    m_byShortName.Set(shortName, std::move(flag));
}

TCommandFlag* TCommandSyntax::FlagByName(const wxString& name) const {
    if (name.Len() > kMaxShortFlagName) {
        TCommandFlag* const* flag = m_byLongName.Find(name);
        return flag ? *flag : nullptr;
    }
    const std::unique_ptr<TCommandFlag>* flag = m_byShortName.Find(name);
    return flag ? flag->get() : nullptr;
}

void TCommandSyntax::SetFlagDoc(const wxString& name, const wxString& text, const wxString& valueText,
                                const wxString& extraText) {
    TCommandFlag* flag = FlagByName(name);
    // A name that no flag has is ignored without a log entry.
    if (!flag) return;
    flag->displayName = wxString::Format(L"%s/%s", flag->shortName.wc_str(), flag->longName.wc_str());
    flag->documentation = text;
    flag->valueText = valueText;
    flag->extraText = extraText;
}

void TCommandSyntax::AddReturnValue(const wxString& name, const wxString& text) {
    m_returnValues.emplace_back(name, text);
}

void TCommandSyntax::AddBoolReturnValues(const wxString& trueText, const wxString& falseText) {
    AddReturnValue(L"true", trueText);
    AddReturnValue(L"false", falseText);
}

void TCommandSyntax::AddExample(const wxString& title, const wxString& code) {
    m_examples.emplace_back(title, code);
}

bool TCommandSyntax::ShortToLongName(wxString& name) const {
    const std::unique_ptr<TCommandFlag>* flag = m_byShortName.Find(name);
    if (!flag) return false;
    name = (*flag)->longName;
    return true;
}

bool TCommandSyntax::LongToShortName(wxString& name) const {
    // Of two flags sharing a long name, the one recorded last answers: with "a" and then "b" added
    // under "name", "name" becomes "b".
    TCommandFlag* const* flag = m_byLongName.Find(name);
    if (!flag) return false;
    name = (*flag)->shortName;
    return true;
}

void TCommandSyntax::Dump() const {
    if (GetLogLevel() <= 1) return;
    Log(2, L"command-syntax:");
    ForEachFlag([](const TCommandFlag& flag) {
        Log(2, L" Flag: %s\t%s\ttype: %s", flag.shortName.wc_str(), flag.longName.wc_str(),
            ScriptTypeName(flag.type));
    });
    for (size_t i = 0; i < m_argumentTypes.size(); ++i)
        Log(2, L" Arg[%d]: %s", static_cast<int>(i), ScriptTypeName(m_argumentTypes[i]));
}

void TCommandSyntax::ToHtml(const wxString& command, TFileStream& stream) const {
    wxString line = L"<pre class=\"command-syntax\">";
    line += command;
    line += L"(";
    const size_t documented = m_argumentDocs.size();
    for (size_t i = 0; i < documented; ++i) {
        // Documented arguments a, b and c with one mandatory give "a [, b, c]". The test after the
        // loop is true exactly when this bracket was opened.
        if (static_cast<int32_t>(i) == m_mandatoryCount) line += L" [";
        if (i > 0) line += L", ";
        line += m_argumentDocs[i].first;
    }
    if (m_mandatoryCount < static_cast<int32_t>(documented)) line += L"]";
    if (!m_flagOrder.empty()) {
        if (documented > 0) line += L", ";
        line += L"{flags=1";
        // Walking m_flagOrder instead of the index lists the flags in the order they were added.
        for (const wxString& shortName : m_flagOrder) {
            const std::unique_ptr<TCommandFlag>* flag = m_byShortName.Find(shortName);
            if (!flag) continue;
            line += L", \n    ";
            line += (*flag)->longName;
            line += L" = ";
            line +=
                (*flag)->valueText.HasText() ? (*flag)->valueText : ArgumentTypeDescription((*flag)->type);
        }
        line += L"}";
    }
    line += L")</pre>\n";
    stream.WriteLine(line);
}
