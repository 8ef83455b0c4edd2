#pragma once

// The value of one attribute handed to the XML writers, tagged with its kind
// so that one writer operation serves every kind. Only the field of the
// value's kind is meaningful.

#include "platform/wxString.h"

#include <cstdint>

class wxFileName;

enum TXMLValueKind : int32_t {
    XmlValueNone = 0,
    XmlValueInteger = 1,
    XmlValueText = 2,
    XmlValueBool = 3,
    XmlValueFloat = 4,
    XmlValuePath = 5,
};

struct TXMLValue {
    TXMLValue() = default;
    TXMLValue(bool value) : flag(value), kind(XmlValueBool) {}
    TXMLValue(int64_t value) : integer(value), kind(XmlValueInteger) {}
    TXMLValue(int value) : TXMLValue(static_cast<int64_t>(value)) {}
    TXMLValue(float value) : number(value), kind(XmlValueFloat) {}
    TXMLValue(const wxString& value) : text(value), kind(XmlValueText) {}
    // A wide literal is text, not a pointer turned into a bool.
    TXMLValue(const wchar_t* value) : TXMLValue(wxString(value)) {}
    TXMLValue(const char*) = delete;
    TXMLValue(const wxFileName& path);
    // Stored relative to the base's directory (a base naming an existing
    // directory counts whole) when both are non-empty.
    TXMLValue(const wxFileName& path, const wxString& base);

    int64_t integer = 0;
    wxString text;
    bool flag = false;
    float number = 0.0f;
    wxString path;
    int32_t kind = XmlValueNone;
};
