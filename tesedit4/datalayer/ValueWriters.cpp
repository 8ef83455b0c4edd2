/*
 * Turns a typed value for one field of an object into an edit command and runs it. Each free field
 * writer picks the TCommandValue maker for its kind and ends in Write, so object, field, mark and
 * caption take one path to the command. The TDataLink setters add the link's own object and field
 * and then go through the free writers. Renaming and creating objects are commands of their own
 * kind and bypass Write. No state is kept here between calls.
 */
#include "datalayer/ValueWriters.h"

#include "datalayer/EditCommand.h"
#include "datalayer/TDataLink.h"
#include "platform/Geometry.h"
#include "platform/wxFileName.h"

namespace {

// The single point where a setValue command is built and run. It returns nothing, so a caller that
// depends on the new value has to read the field back.
void Write(const TTesObjRef& object, int32_t field, const TCommandValue& value, int32_t mark,
           const wxString& caption) {
    TEditCommand::SetValue(object, field, value).Run(nullptr, mark, caption);
}

// A float list's elements are written with six decimals.
TCommandValue Fixed(float value) {
    // ListOf takes a function for one element, and this is the one for floats. A single float goes
    // through TCommandValue::Float instead, so the same number need not give the same text in a
    // list and alone.
    return TCommandValue::Fixed(value);
}

// The element function for string lists: it converts TUtf8String to wxString, so that list
// elements pass through the same Text maker as a single string value.
TCommandValue Text(const TUtf8String& value) {
    return TCommandValue::Text(value.ToWx());
}

} // namespace

void RunSetLinkValueCommand(const TTesObjRef& object, int32_t field, const TTesObjRef& value, int32_t mark,
                            const wxString& caption) {
    Write(object, field, TCommandValue::Link(value), mark, caption);
}
void RunSetStringValueCommand(const TTesObjRef& object, int32_t field, const wxString& value, int32_t mark,
                              const wxString& caption) {
    Write(object, field, TCommandValue::Text(value), mark, caption);
}
void RunSetBoolValueCommand(const TTesObjRef& object, int32_t field, bool value, int32_t mark,
                            const wxString& caption) {
    Write(object, field, TCommandValue::Bool(value), mark, caption);
}
void RunSetRectValueCommand(const TTesObjRef& object, int32_t field, const TRect& value, int32_t mark,
                            const wxString& caption) {
    Write(object, field, TCommandValue::Rect(value), mark, caption);
}
void RunSetPointValueCommand(const TTesObjRef& object, int32_t field, const wxPoint& value, int32_t mark,
                             const wxString& caption) {
    Write(object, field, TCommandValue::Point(value), mark, caption);
}
void RunSetPathValueCommand(const TTesObjRef& object, int32_t field, const wxFileName& value, int32_t mark,
                            const wxString& caption) {
    // The command receives just the text that GetPath returns, not the wxFileName object itself.
    Write(object, field, TCommandValue::Path(value.GetPath()), mark, caption);
}
// The integer writer, behind TDataLink::SetIntValue. C++ converts a float argument silently before
// the command sees it, 2.7 becoming 2, so fractional values need RunSetFloatValueCommand.
void RunSetValueCommand(const TTesObjRef& object, int32_t field, int32_t value, int32_t mark,
                        const wxString& caption) {
    Write(object, field, TCommandValue::Int(value), mark, caption);
}
void RunSetFloatValueCommand(const TTesObjRef& object, int32_t field, float value, int32_t mark,
                             const wxString& caption) {
    Write(object, field, TCommandValue::Float(value), mark, caption);
}
void RunSetFloatListCommand(const TTesObjRef& object, int32_t field, const std::vector<float>& values,
                            int32_t mark, const wxString& caption) {
    // The list travels as one value: three floats make one command and one Run, not three.
    Write(object, field, TCommandValue::ListOf(values, Fixed), mark, caption);
}
void RunSetIntListCommand(const TTesObjRef& object, int32_t field, const std::vector<int32_t>& values,
                          int32_t mark, const wxString& caption) {
    // TCommandValue::Int already has the shape ListOf needs, so integers take no adapter as floats
    // and strings do; the rectangles below work the same way.
    Write(object, field, TCommandValue::ListOf(values, TCommandValue::Int), mark, caption);
}
void RunSetStringListCommand(const TTesObjRef& object, int32_t field, const std::vector<TUtf8String>& values,
                             int32_t mark, const wxString& caption) {
    Write(object, field, TCommandValue::ListOf(values, Text), mark, caption);
}
void RunSetRectListCommand(const TTesObjRef& object, int32_t field, const std::vector<TRect>& values,
                           int32_t mark, const wxString& caption) {
    Write(object, field, TCommandValue::ListOf(values, TCommandValue::Rect), mark, caption);
}

// Takes no mark, unlike the field writers, so a rename cannot open or close a marked group.
void RunSetNameCommand(const TTesObjRef& object, const wxString& name) {
    TEditCommand::SetName(object, name).Run();
}

// The parameter order differs from CreateObject, which wants the table first. Field and table are
// both int32_t, so swapping them compiles without complaint.
TTesObjRef RunCreateObjectCommand(const TTesObjRef& parent, int32_t field, int32_t tableIndex, int32_t mark) {
    return TEditCommand::CreateObject(tableIndex, parent, field).RunForObject(mark);
}

// The setters are const because they change the stored object through a command and leave the link
// alone. The binding is read at the time of the call, so after a SetObject the next write goes to
// the new object.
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
void TDataLink::SetStringList(const std::vector<TUtf8String>& values, int32_t mark,
                              const wxString& caption) const {
    RunSetStringListCommand(object, field, values, mark, caption);
}
void TDataLink::SetRectList(const std::vector<TRect>& values, int32_t mark, const wxString& caption) const {
    RunSetRectListCommand(object, field, values, mark, caption);
}
