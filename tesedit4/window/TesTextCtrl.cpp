/*
 * Carries a value both ways between the box and what it is bound to. ApplyToData checks the text
 * and hands it to WriteField inside a write frame; UpdateFromData formats the stored value back
 * into the box. Both choose the conversion from the link: a negative field index means the
 * object's name, otherwise the field's type decides. The error look ties the two directions
 * together, as a refused number leaves the field alone until ShowField clears the look and loads
 * the stored value.
 */
#include "window/TesTextCtrl.h"

#include "data/store/FieldValue.h"
#include "datalayer/EditCommand.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "platform/Log.h"
#include "window/FieldNumberText.h"

#include <cstdio>

const char* const kFieldErrorSkinClass = "fielderror";

namespace {

// The search goes on behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty: it would be found at every place and
// the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void LogUnsupported(int32_t type) {
    if (GetLogLevel() < 0) return;
    const std::string name = FieldTypeLabel(type);
    Log(0, L"TesTextCtrl doesn't support type %d ('%s')", type, wxString::FromStdString(name).wc_str());
}

} // namespace

// A code without a case of its own gives "t_unknown", so a message always has a name to print.
std::string FieldTypeLabel(int32_t typeCode) {
    switch (typeCode) {
    case kTypeBool: return "t_bool";
    case kTypeInt: return "t_int";
    case kTypeString: return "t_string";
    case kTypePath: return "t_path";
    case kTypeFloat: return "t_float";
    case kTypeRectList: return "t_rectlist";
    case kTypeSpriteList: return "t_spritelist";
    case kTypePointList: return "t_pointlist";
    case kTypeStringList: return "t_stringlist";
    case kTypeIntList: return "t_intlist";
    case kTypePathList: return "t_pathlist";
    case kTypeFloatList: return "t_floatlist";
    case kTypePoint: return "t_point";
    case kTypeRect: return "t_rect";
    case kTypeSprite: return "t_sprite";
    case kTypeLink: return "t_link";
    case kTypeLinkList: return "t_linklist";
    case kTypeRecordList: return "t_recordlist";
    case kTypeBoolList: return "t_boollist";
    default: return "t_unknown";
    }
}

TesTextCtrl::TesTextCtrl() {
    Attach(this);
    // One line unless an owner makes the box wrap (SetMultiLine).
    SetSingleLine(true);
    changeListeners.push_back([this] { OnChanged(); });
    // A commit writes nothing, since the text was written while it was typed; reloading the field
    // also drops a refused text.
    commitListeners.push_back([this] { ShowField(); });
}

// Both steps are needed: UpdateFromData changes the text but does not touch the error look.
void TesTextCtrl::ShowField() {
    SetErrorLook(false);
    UpdateFromData();
}

// Works only when the state changes, so further typing in a refused text neither reapplies the
// skin nor repeats the message. Leaving the state sends an empty message in place of the old one.
void TesTextCtrl::SetErrorLook(bool on) {
    if (showsError == on) return;
    showsError = on;
    SetSkinClass(on ? kFieldErrorSkinClass : "");
    if (IsResolved()) ApplySkinDefaults();
    ShowFieldMessage(on ? tr(kMsgNotANumber) : std::string());
}

bool TesTextCtrl::HandleEvent(Event* event) {
    if (HandleLinkEvent(event)) return true;
    // The refused text is replaced before the text box handles the loss of focus, which it still
    // receives.
    if (event->type == kEventFocusLost && showsError) ShowField();
    return TextBox::HandleEvent(event);
}

void TesTextCtrl::Draw() {
    BeforeDraw();
    TextBox::Draw();
}

void TesTextCtrl::WriteField(const TDataLink& bound) {
    if (bound.field < 0) {
        TEditCommand::SetName(bound.object, wxString::FromStdString(GetText())).Run();
        return;
    }
    const int32_t type = bound.object.GetFieldType(bound.field);
    if (type == kTypeString) {
        bound.SetStringValue(wxString::FromStdString(ReplaceAll(GetText(), "\n", "<br/>")));
    } else if (type == kTypeFloat) {
        double value = 0;
        // The parse's answer is not looked at here, because ApplyToData lets a float field's text
        // through only after it has parsed.
        ParseFieldNumber(GetText(), value);
        bound.SetFloatValue(float(value));
    } else {
        LogUnsupported(type);
    }
}

bool TesTextCtrl::ApplyToData() {
    if (IsUnbound()) return true;
    // The number is checked before the write frame opens, so a refused text reaches no command.
    // The answer is still true then.
    if (link->field >= 0 && link->object.GetFieldType(link->field) == kTypeFloat) {
        double value = 0;
        const bool number = ParseFieldNumber(GetText(), value);
        SetErrorLook(!number);
        if (!number) return true;
    }
    // A run of typing is one step; what an after-write adds keeps each
    // write a step of its own.
    return WriteFrame(
        [this](const TDataLink& bound) {
            WriteField(bound);
            // Still writing: this control ignores the notice of its own edit
            // and keeps its caret.
            DispatchLinkEvents();
        },
        afterWrite ? CommandGroup::kRepeatsStay : CommandGroup::kRepeatsMerge);
}

bool TesTextCtrl::UpdateFromData() {
    return RefreshFrame([this] {
        const TTesObjRef& object = link->object;
        if (link->field < 0) {
            SetText(object.GetName().c_str());
            return;
        }
        const int32_t type = object.GetFieldType(link->field);
        if (type == kTypeString) {
            SetText(ReplaceAll(object.GetString(link->field).c_str(), "<br/>", "\n"));
        } else if (type == kTypeFloat) {
            // Room for any finite float: up to 39 digits before the point, with sign, point and
            // two decimals, make 43 characters. A stored 0.126 shows as 0.13.
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%.2f", double(object.GetFloat(link->field)));
            SetText(buffer);
        } else {
            LogUnsupported(type);
        }
    });
}
