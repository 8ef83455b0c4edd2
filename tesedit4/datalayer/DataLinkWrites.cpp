// A data link's value setters, kept with the door they go through: the data
// layer beneath the commands builds no command text.

#include "datalayer/EditCommand.h"
#include "datalayer/TDataLink.h"
#include "platform/Geometry.h"
#include "platform/wxFileName.h"

namespace {

// The setters below all end here: the value becomes one command for the link's object and field,
// which runs at once. Nothing is handed back, so a setter does not tell its caller how the write
// went.
void Write(const TDataLink& link, const TCommandValue& value) {
    TEditCommand::SetValue(link.object, link.field, value).Run();
}

// Makes the elements of SetFloatList; a single float goes through TCommandValue::Float instead, so
// a change to one form does not reach the other.
TCommandValue Fixed(float value) {
    return TCommandValue::Fixed(value);
}

// Lets ListOf take the UTF-8 strings of SetStringList by turning each into a wxString first.
TCommandValue Text(const TUtf8String& value) {
    return TCommandValue::Text(value.ToWx());
}

} // namespace

void TDataLink::SetLinkValue(const TTesObjRef& value) const {
    Write(*this, TCommandValue::Link(value));
}
void TDataLink::SetStringValue(const wxString& value) const {
    Write(*this, TCommandValue::Text(value));
}
void TDataLink::SetBoolValue(bool value) const {
    Write(*this, TCommandValue::Bool(value));
}
void TDataLink::SetRectValue(const TRect& value) const {
    Write(*this, TCommandValue::Rect(value));
}
void TDataLink::SetPointValue(const wxPoint& value) const {
    Write(*this, TCommandValue::Point(value));
}
void TDataLink::SetPathValue(const wxFileName& value) const {
    Write(*this, TCommandValue::Path(value.GetPath()));
}
void TDataLink::SetIntValue(int32_t value) const {
    Write(*this, TCommandValue::Int(value));
}
void TDataLink::SetFloatValue(float value) const {
    Write(*this, TCommandValue::Float(value));
}
// The whole list travels in one command, not one for each element; the second argument turns an
// element into a command value.
void TDataLink::SetFloatList(const std::vector<float>& values) const {
    Write(*this, TCommandValue::ListOf(values, Fixed));
}
void TDataLink::SetIntList(const std::vector<int32_t>& values) const {
    Write(*this, TCommandValue::ListOf(values, TCommandValue::Int));
}
void TDataLink::SetStringList(const std::vector<TUtf8String>& values) const {
    Write(*this, TCommandValue::ListOf(values, Text));
}
void TDataLink::SetRectList(const std::vector<TRect>& values) const {
    Write(*this, TCommandValue::ListOf(values, TCommandValue::Rect));
}
