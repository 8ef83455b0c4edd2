/*
 * Builds path values for the XML writers; the kind is XmlValuePath even when the path stays empty.
 */
#include "platform/TXMLValue.h"

#include "platform/wxFileName.h"

TXMLValue::TXMLValue(const wxFileName& value) : kind(XmlValuePath) {
    if (value.GetPath().HasText()) path = value.GetPath();
}

TXMLValue::TXMLValue(const wxFileName& value, const wxString& base)
    : path(value.GetPath()), kind(XmlValuePath) {
    // With either side empty the path stays as given, not normalized.
    if (path.IsEmpty() || base.IsEmpty()) return;
    NormalizePath(path);
    wxFileName::MakeRelativeToBase(path, NormalizePathCopy(base));
}
