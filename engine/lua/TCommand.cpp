/*
 * Gives commands access to their parsed arguments and flags, and builds captions on demand. Flag
 * lookups end in FlagByLongName, with short names translated through the call's syntax first. The
 * pointers handed out stay owned by the command and die with FreeArguments.
 */
#include "lua/TCommand.h"

#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"

// Defined here, where TScriptValue is complete; the header only declares it, and destroying the
// containers needs the full type.
TCommandArguments::TCommandArguments() = default;
TCommandArguments::~TCommandArguments() = default;

TCommand::~TCommand() = default;

const wxString& TCommand::CommandCaption() const {
    if (m_captionLater) {
        m_commandCaption = BuildCommandCaption();
        m_captionLater = false;
    }
    return m_commandCaption;
}

bool TCommand::GetArgument(size_t index, TScriptValue** out) {
    if (index >= m_arguments.arguments.size()) return false;
    // A null out only asks whether the argument was given.
    if (out) *out = &m_arguments.arguments[index];
    return true;
}

TScriptValue* TCommand::FlagByLongName(const wxString& name) {
    std::unique_ptr<TScriptValue>* value = m_arguments.flags.Find(name);
    return value ? value->get() : nullptr;
}

TScriptValue* TCommand::GetFlag(wxString& name) {
    if (name.Len() > kMaxShortFlagName) return FlagByLongName(name);
    // Kept for the message, because ShortToLongName receives name to rewrite.
    wxString given = name;
    if (!m_arguments.syntax || !m_arguments.syntax->ShortToLongName(name)) {
        if (GetLogLevel() >= 0) Log(0, L"Invalid flag \"%s\".", given.wc_str());
        return nullptr;
    }
    return FlagByLongName(name);
}

bool TCommand::GetFlagValue(const wxString& name, TScriptValue** out) {
    TScriptValue* value = nullptr;
    if (name.Len() > kMaxShortFlagName) {
        value = FlagByLongName(name);
    } else {
        // GetFlag may rewrite its argument, so it works on a copy.
        wxString shortName = name;
        value = GetFlag(shortName);
    }
    // Unlike GetArgument, a null out gives false even for a given flag.
    if (!value || !out) return false;
    *out = value;
    return true;
}

bool TCommand::GetFlagNameAt(size_t position, wxString& out) const {
    if (position >= m_arguments.flags.Count()) {
        if (GetLogLevel() >= 0) Log(0, L"Position out of range.");
        return false;
    }
    size_t at = 0;
    // The walk counts entries in the map's own order.
    m_arguments.flags.ForEach([&](const wxString& name, const std::unique_ptr<TScriptValue>&) {
        if (at++ == position) out = name;
    });
    return true;
}

bool TCommand::IsEditFlagSet() {
    TScriptValue* edit = nullptr;
    return GetFlagValue(L"edit", &edit) && edit->GetBool();
}

void TCommand::FreeArguments() {
    m_arguments.arguments.clear();
    m_arguments.flags.Clear();
}
