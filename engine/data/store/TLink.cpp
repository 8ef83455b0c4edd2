#include "data/store/TObjectId.h"
#include "data/store/TProjectFileWriter.h"
#include "data/store/XmlNames.h"

bool TLink::Equals(const TLink& other) const {
    if (IsAny() || other.IsAny()) return IsAny() && other.IsAny();
    if (target.IsEmpty() && other.target.IsEmpty()) return true;
    return target == other.target && fieldId == other.fieldId && IsOwning() == other.IsOwning();
}

void TLink::WriteAttributes(TProjectFileWriter& writer) const {
    writer.WriteBoolAttribute(builtinxml::kParentLink, IsOwning());
    writer.WriteAttribute(builtinxml::kId, target.objectId);
    writer.WriteAttribute(builtinxml::kTableId, target.tableIndex);
    writer.WriteBoolAttribute(builtinxml::kLinkAny, IsAny());
}

void TLink::WriteElement(TProjectFileWriter& writer, int32_t field) const {
    writer.OpenTag(field);
    WriteAttributes(writer);
    writer.EndLine(false);
}

void TLink::WriteListElement(TProjectFileWriter& writer, int32_t field, const TLinkList& list) {
    writer.BeginElement(field);
    for (const TLink& link : list) {
        writer.OpenTag(builtinxml::kLink);
        link.WriteAttributes(writer);
        writer.EndLine(false);
    }
    writer.CloseOpenTag(field);
}
