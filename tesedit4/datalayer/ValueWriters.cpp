#include "datalayer/ValueWriters.h"

#include <cstdio>
#include <string>

#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "lua/TScriptValue.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"

namespace {

TCommandRunner& Runner() {
    static TCommandRunner runner;
    return runner;
}

// The any-object's own id is no pair a command resolves back to it.
wxString IdText(const TTesObjRef& object) {
    return ObjectIdText(object);
}

wxString Name(int32_t field) { return GetFieldName(field); }

// The C library's printf forms ("%g" gives 0.5, "%f" 0.500000).
wxString FormatDouble(const char* format, double value) {
    char digits[64];
    std::snprintf(digits, sizeof digits, format, value);
    return wxString::FromCStr(digits);
}

void RunSet(const TTesObjRef& object, int32_t field, const wxString& valueText, int32_t mark,
            const wxString& caption) {
    const wxString text = L"setValue(V" + Name(field) + L"," + valueText + L",'" + IdText(object) + L"')";
    RunCommandText(text, nullptr, mark, caption);
}

wxString RectText(const TRect& r) {
    return wxString::Format(L"{x=%d,y=%d,width=%d,height=%d}", r.x, r.y, r.width, r.height);
}

template <typename T, typename F>
wxString ListText(const std::vector<T>& values, F element) {
    wxString text = L"{";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += L",";
        text += element(values[i]);
    }
    text += L"}";
    return text;
}

} // namespace

void SetCommandRunner(TCommandRunner runner) { Runner() = std::move(runner); }

bool RunCommandText(const wxString& text, TScriptValue** result, int32_t mark, const wxString& caption) {
    if (Runner()) return Runner()(text, result, mark, caption);
    return ExecuteCommandString(text, result, mark, caption);
}

void RunSetLinkValueCommand(const TTesObjRef& object, int32_t field, const TTesObjRef& value, int32_t mark,
                            const wxString& caption) {
    RunSet(object, field, L"'" + IdText(value) + L"'", mark, caption);
}

void RunSetStringValueCommand(const TTesObjRef& object, int32_t field, const wxString& value, int32_t mark,
                              const wxString& caption) {
    RunSet(object, field, QuoteLuaString(value), mark, caption);
}

void RunSetBoolValueCommand(const TTesObjRef& object, int32_t field, bool value, int32_t mark,
                            const wxString& caption) {
    RunSet(object, field, value ? L"true" : L"false", mark, caption);
}

void RunSetRectValueCommand(const TTesObjRef& object, int32_t field, const TRect& value, int32_t mark,
                            const wxString& caption) {
    RunSet(object, field, RectText(value), mark, caption);
}

void RunSetPointValueCommand(const TTesObjRef& object, int32_t field, const wxPoint& value, int32_t mark,
                             const wxString& caption) {
    RunSet(object, field, wxString::Format(L"{x=%d,y=%d}", value.x, value.y), mark, caption);
}

void RunSetPathValueCommand(const TTesObjRef& object, int32_t field, const wxFileName& value, int32_t mark,
                            const wxString& caption) {
    RunSet(object, field, QuoteLuaString(wxFileName::GetFullPath(value.GetPath(), 1)), mark, caption);
}

void RunSetValueCommand(const TTesObjRef& object, int32_t field, int32_t value, int32_t mark,
                        const wxString& caption) {
    RunSet(object, field, wxString::Format(L"%d", value), mark, caption);
}

void RunSetFloatValueCommand(const TTesObjRef& object, int32_t field, float value, int32_t mark,
                             const wxString& caption) {
    RunSet(object, field, FormatDouble("%g", static_cast<double>(value)), mark, caption);
}

void RunSetFloatListCommand(const TTesObjRef& object, int32_t field, const std::vector<float>& values,
                            int32_t mark, const wxString& caption) {
    RunSet(object, field,
           ListText(values, [](float v) { return FormatDouble("%f", static_cast<double>(v)); }), mark,
           caption);
}

void RunSetIntListCommand(const TTesObjRef& object, int32_t field, const std::vector<int32_t>& values,
                          int32_t mark, const wxString& caption) {
    RunSet(object, field, ListText(values, [](int32_t v) { return wxString::Format(L"%d", v); }), mark, caption);
}

void RunSetStringListCommand(const TTesObjRef& object, int32_t field, const std::vector<TUtf8String>& values,
                             int32_t mark, const wxString& caption) {
    RunSet(object, field, ListText(values, [](const TUtf8String& v) { return QuoteLuaString(v.ToWx()); }), mark,
           caption);
}

void RunSetRectListCommand(const TTesObjRef& object, int32_t field, const std::vector<TRect>& values,
                           int32_t mark, const wxString& caption) {
    RunSet(object, field, ListText(values, RectText), mark, caption);
}

void RunSetNameCommand(const TTesObjRef& object, const wxString& name) {
    RunCommandText(L"setName('" + IdText(object) + L"'," + QuoteLuaString(name) + L")", nullptr, 0, L"");
}

TTesObjRef RunCreateObjectCommand(const TTesObjRef& parent, int32_t field, int32_t tableIndex, int32_t mark) {
    const TTessarline* root = GetTessarline();
    const wxString table = wxString::FromStdString(root ? root->GetClassNameE(tableIndex, true) : std::string());
    const wxString text = L"createObject(" + table + L",'" + IdText(parent) + L"',V" + Name(field) + L")";
    TScriptValue* result = nullptr;
    if (!RunCommandText(text, &result, mark, L"") || !result || result->Kind() != kScriptObject) return TTesObjRef();
    return result->GetObject();
}

void TDataLink::SetLinkValue(const TTesObjRef& value, int32_t mark, const wxString& caption) const {
    RunSetLinkValueCommand(object, field, value, mark, caption);
}
void TDataLink::SetStringValue(const wxString& value, int32_t mark, const wxString& caption) const {
    RunSetStringValueCommand(object, field, value, mark, caption);
}
void TDataLink::SetBoolValue(bool value, int32_t mark, const wxString& caption) const {
    RunSetBoolValueCommand(object, field, value, mark, caption);
}
void TDataLink::SetRectValue(const TRect& value, int32_t mark, const wxString& caption) const {
    RunSetRectValueCommand(object, field, value, mark, caption);
}
void TDataLink::SetPointValue(const wxPoint& value, int32_t mark, const wxString& caption) const {
    RunSetPointValueCommand(object, field, value, mark, caption);
}
void TDataLink::SetPathValue(const wxFileName& value, int32_t mark, const wxString& caption) const {
    RunSetPathValueCommand(object, field, value, mark, caption);
}
void TDataLink::SetIntValue(int32_t value, int32_t mark, const wxString& caption) const {
    RunSetValueCommand(object, field, value, mark, caption);
}
void TDataLink::SetFloatValue(float value, int32_t mark, const wxString& caption) const {
    RunSetFloatValueCommand(object, field, value, mark, caption);
}
void TDataLink::SetFloatList(const std::vector<float>& values, int32_t mark, const wxString& caption) const {
    RunSetFloatListCommand(object, field, values, mark, caption);
}
void TDataLink::SetIntList(const std::vector<int32_t>& values, int32_t mark, const wxString& caption) const {
    RunSetIntListCommand(object, field, values, mark, caption);
}
void TDataLink::SetStringList(const std::vector<TUtf8String>& values, int32_t mark, const wxString& caption) const {
    RunSetStringListCommand(object, field, values, mark, caption);
}
void TDataLink::SetRectList(const std::vector<TRect>& values, int32_t mark, const wxString& caption) const {
    RunSetRectListCommand(object, field, values, mark, caption);
}
