/*
 * Carries text both ways between a bound string field and the code editor. Typing enters through
 * OnEdit, which parks the edit in pendingEdit and calls ApplyToData, so one edit becomes one text
 * command; without a pending edit ApplyToData writes the whole text if it differs. Changes of the
 * data arrive as link events in HandleEvent and lead to UpdateFromData, directly or through
 * AfterTextUpdate, which also places the caret. The flags updating and writingEdit keep one
 * direction from setting off the other. Breakpoints, word searches and status hints branch off the
 * same event handler.
 */
#include "fieldcontrols/TesScriptCtrl.h"
#include "datalayer/EditCommand.h"

#include "application/MainFrame.h"
#include "application/ScriptBreakpoints.h"
#include "commands/CmdTextUpdate.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "filedialog/FileDialog.h"
#include "orlin/services/LuaLangInterface.h"
#include "orlin/services/OrlinLangInterface.h"
#include "platform/DebugLink.h"
#include "platform/Log.h"
#include "platform/TConfigFile.h"
#include "platform/wxString.h"
#include "ui/toolkit/ProgressDialog.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/Menu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* kBreakpointIcon = "breakpoint.png";
constexpr uint32_t kSetTag = MakeDebugTag("LSET");
constexpr uint32_t kDeleteTag = MakeDebugTag("LDEL");

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

} // namespace

ScriptWordSearch& SearchLuaDefinitionHook() {
    static ScriptWordSearch hook;
    return hook;
}

ScriptWordSearch& SearchLuaReferencesHook() {
    static ScriptWordSearch hook;
    return hook;
}

std::string EscapeLuaString(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so that bytes from 0x80 up, such as those of UTF-8 letters, pass through
        // unchanged; as negative chars they would count as below 0x20 and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '\'' || c == '"') {
            escaped += '\\';
            escaped += c;
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            // Three digits even for small values, as Lua reads up to three: byte 1 followed by the
            // character "2" gives \0012, while \12 would be read as a line feed.
            std::snprintf(code, sizeof code, "\\%03u", unsigned(byte));
            escaped += code;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

TesScriptCtrl::TesScriptCtrl() {
    fontSizeChanged = [](int32_t size) {
        if (TConfigFile* settings = GetEditorSettings()) settings->SetInt(L"Settings/FontSize", size);
    };
    Attach(this);
    editListeners.push_back([this](TextEdit* edit) { OnEdit(edit); });
}

TesScriptCtrl::~TesScriptCtrl() {
    if (contextMenu != nullptr) {
        // Detached before the delete, so that the child list keeps no pointer to a deleted menu.
        RemoveChild(contextMenu);
        delete contextMenu;
    }
}

// The edit is only borrowed: pendingEdit is null again on return, so a later ApplyToData takes the
// whole-text path.
void TesScriptCtrl::OnEdit(TextEdit* edit) {
    if (updating) return;
    writingEdit = true;
    pendingEdit = edit;
    ApplyToData();
    pendingEdit = nullptr;
    writingEdit = false;
}

bool TesScriptCtrl::IsStringField(bool log) const {
    const int32_t type = GetObject().GetFieldType(fieldId);
    if (type == kTypeString) return true;
    if (log && GetLogLevel() >= 0)
        Log(0, L"TesScriptCtrl doesn't support type %d ('%ls')", type, FieldTypeName(type).wc_str());
    return false;
}

void TesScriptCtrl::WriteEdit(const TDataLink& bound) {
    TEditCommand::TextUpdate(bound.object, fieldId, wxString::FromStdString(pendingEdit->text),
                             pendingEdit->removed, pendingEdit->position, pendingEdit->delta, -1)
        .Run();
    // Dispatched while writingEdit is still set, so an UpdateFromData that this causes returns
    // early instead of resetting the text being typed.
    DispatchLinkEvents();
}

void TesScriptCtrl::WriteWhole(const TDataLink& bound) {
    const std::string whole = WithoutCarriageReturns(ReplaceAllNarrow(GetText(), "\n", "<br/>"));
    // A field may hold its line breaks as they are (a project written by a
    // tool): the same text in the other form is no change to write.
    const std::string stored = bound.object.GetString(fieldId).c_str();
    // A stored "a\r\nb" turns into "a\r<br/>b" and then "a<br/>b", which equals the converted
    // editor text "a\nb", so no undo step is made for it.
    if (whole == stored || whole == WithoutCarriageReturns(ReplaceAllNarrow(stored, "\n", "<br/>"))) return;
    // The command takes the value before the object.
    TEditCommand::SetValue(bound.object, fieldId, TCommandValue::Text(wxString::FromStdString(whole))).Run();
    DispatchLinkEvents();
}

bool TesScriptCtrl::ApplyToData() {
    return WriteFrame([this](const TDataLink& bound) {
        // Without a field, or with one that isn't a string, nothing is written; the wrong type is
        // logged if logging is on.
        if (fieldId < 0 || !IsStringField(true)) return;
        if (pendingEdit != nullptr)
            WriteEdit(bound);
        else
            WriteWhole(bound);
    });
}

bool TesScriptCtrl::UpdateFromData() {
    if (IsUnbound() || writingEdit) return true;
    if (LangInterface* service = GetLangInterface()) service->SetContext(GetObject().Get());
    return RefreshFrame([this] {
        if (fieldId >= 0 && IsStringField(true)) {
            const std::string value = ReplaceAllNarrow(GetObject().GetString(fieldId).c_str(), "<br/>", "\n");
            // An equal text isn't reset, so a notice that changed nothing here leaves the editor's
            // text alone.
            if (value != GetText()) ResetText(value);
        }
        ShowBreakpoints();
    });
}

bool TesScriptCtrl::OffersBreakpoints() const {
    LangInterface* service = GetLangInterface();
    // With no language service the pointer is null, a dynamic_cast of null gives null, and the
    // answer is false.
    return dynamic_cast<LuaLangInterface*>(service) != nullptr || dynamic_cast<OrlinLangInterface*>(service) != nullptr;
}

std::string TesScriptCtrl::BreakpointKey() const { return GetObject().IdText().ToUtf8(); }

void TesScriptCtrl::ShowBreakpoints() {
    if (!OffersBreakpoints()) return;
    const std::vector<int32_t>* lines = BreakpointTable().Find(BreakpointKey());
    if (lines == nullptr) return;
    // Cleared before the loop, so a repeated call doesn't stack icons and a removed breakpoint
    // loses its marker.
    RemoveGutterIcon(kBreakpointIcon);
    for (const int32_t line : *lines) AddLineIcon(line - 1, kBreakpointIcon);
}

std::vector<int32_t> TesScriptCtrl::MarkedBreakpoints() const {
    std::vector<int32_t> lines;
    // Read from the gutter, not from the table; the marker may sit in either of an entry's two
    // icon places.
    for (const GutterEntry& entry : gutterEntries)
        if (entry.icon == kBreakpointIcon || entry.secondIcon == kBreakpointIcon) lines.push_back(entry.line + 1);
    return lines;
}

bool TesScriptCtrl::ToggleBreakpoint(const Event& event) {
    if (displayLines.empty()) return false;
    // The editor's own hit test finds the row under the pointer, clamped
    // to the first and last rows.
    const size_t offset = PositionAt(std::max(event.x, kMarginWidth), event.y);
    int32_t row = DisplayLineAt(offset);
    row = std::clamp(row, 0, int32_t(displayLines.size()) - 1);
    const int32_t line = displayLines[size_t(row)].logical + 1;
    const std::string key = BreakpointKey();
    // A reference into the table: the erase or push_back below changes the table itself, and
    // ShowBreakpoints then redraws from it.
    std::vector<int32_t>& lines = BreakpointTable().Get(key);
    const auto found = std::find(lines.begin(), lines.end(), line);
    // Kept as a bool because the erase or push_back can invalidate found, while the tag for the
    // player is chosen afterwards.
    const bool removing = found != lines.end();
    if (removing)
        lines.erase(found);
    else
        lines.push_back(line);
    SendToPlayer(removing ? kDeleteTag : kSetTag, key + ";" + std::to_string(line));
    ShowBreakpoints();
    SaveBreakpoints();
    return true;
}

void TesScriptCtrl::AfterTextUpdate(int64_t serial) {
    const CmdTextUpdate* update = FindTextUpdate(serial);
    // With no command to be found for the serial there is no position to go to, so only the text
    // is refreshed.
    if (update == nullptr) {
        UpdateFromData();
        return;
    }
    ScrollPane* pane = GetScrollPane();
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    if (pane != nullptr) pane->GetScrollOffset(offsetX, offsetY);
    // Read before the refresh: the queue may change while the text is reset.
    const bool added = update->IsDeletion() == update->IsUndoing();
    // Text comes in when an insertion is done or a deletion undone, and the caret goes behind it;
    // otherwise it goes to where the text was taken out. With position 10 and a length of 4 or -4
    // that is 14 or 10.
    const uint64_t caret = uint64_t(update->Position() + (added ? std::abs(update->Length()) : 0));
    UpdateFromData();
    RebuildLines();
    updating = true;
    // The position comes from the command and the text from the field, so the caret is held to the
    // text's end.
    const uint64_t at = std::min<uint64_t>(caret, GetText().size());
    carets.assign(1, TextCaret{at, at, at, 0});
    if (pane != nullptr) pane->ScrollTo(-1, -offsetY);
    updating = false;
}

void TesScriptCtrl::OpenContextMenu(const Event& event) {
    const std::string word = WordAt(event.x, event.y);
    if (word.empty()) return;
    // The previous menu stays a child until the next one is opened, so it is removed here and at
    // most one exists.
    if (contextMenu != nullptr) {
        RemoveChild(contextMenu);
        delete contextMenu;
    }
    contextMenu = new Menu("", "", 0);
    const int32_t title = contextMenu->Add(word, "");
    contextMenu->EnableItem(title, false);
    const int32_t references = contextMenu->Add(tr("#FindReferences"), "");
    // The word is captured by value, as the handler runs after this method has returned. The hook
    // is looked up at the click, so one set after the menu was built still works.
    contextMenu->Handlers(references).push_back([word] {
        if (SearchLuaReferencesHook()) SearchLuaReferencesHook()(word);
    });
    const int32_t definition = contextMenu->Add(tr("#FindDefinition"), "");
    contextMenu->Handlers(definition).push_back([word] {
        if (SearchLuaDefinitionHook()) SearchLuaDefinitionHook()(word);
    });
    AddChild(contextMenu);
    // The event's position is relative to this control. With the control's corner at 200,100 on
    // the screen, a click at 45,30 opens the menu at 245,130.
    int32_t left = 0;
    int32_t top = 0;
    LocalToScreen(left, top, false);
    contextMenu->OpenAt(left + event.x, top + event.y);
}

void TesScriptCtrl::ShowHint(const Event& event) {
    TMainFrame* frame = MainFrame();
    if (frame == nullptr || frame->GetStatusBar() == nullptr) return;
    // Each pointer move overwrites the status line; with neither a word nor a message under the
    // pointer it gets a single space.
    frame->GetStatusBar()->SetText(WordAt(event.x, event.y) + " " +
                                   AnnotationTextAt(float(event.x), float(event.y)));
}

bool TesScriptCtrl::HandleEvent(Event* event) {
    if (event->type == kEventTesLink) {
        // Link events end in this branch and don't reach ScriptEditor. A changed field other than
        // fieldId is ignored, while ON_CHANGE refreshes whatever changed.
        auto* change = static_cast<TesLinkEvent*>(event);
        // The notices of this field's own commands change nothing here.
        if (writing || change->PostedBy(ownWrite)) return false;
        if (change->kind == ON_CHANGE) UpdateFromData();
        if (change->kind == ON_CHANGEFIELD && change->field == fieldId) AfterTextUpdate(change->extra);
        if (change->kind == ON_RENAME) OnLinkEvent(change);
        return true;
    }
    if (event->type == kEventLeftDown && event->x < kMarginWidth && OffersBreakpoints())
        return ToggleBreakpoint(*event);
    // The search doesn't consume the click: the event still goes on to the editor below.
    if (event->type == kEventLeftUp && event->ctrl && !event->shift && !event->alt) {
        if (SearchLuaDefinitionHook()) SearchLuaDefinitionHook()(WordAt(event->x, event->y));
    }
    if (event->type == kEventMove) cursor = event->x < kMarginWidth ? kCursorArrow : kCursorText;
    const bool consumed = ScriptEditor::HandleEvent(event);
    // The menu and the hint come after the editor's own handling and don't alter the result
    // returned to the caller.
    if (event->type == kEventRightUp) OpenContextMenu(*event);
    if (event->type == kEventMove) ShowHint(*event);
    return consumed;
}

void TesScriptCtrl::Draw() {
    BeforeDraw();
    ScriptEditor::Draw();
}
