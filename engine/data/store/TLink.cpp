#include "data/store/TObjectId.h"
#include "data/store/TProjectFileWriter.h"

namespace {

// XML name ids of the formats' own attribute and element names.
constexpr int32_t kId = 13, kLink = 15, kTableId = 19, kParentLink = 21, kLinkAny = 36;

} // namespace

bool TLink::Equals(const TLink& other) const {
    if (IsAny() || other.IsAny()) return IsAny() && other.IsAny();
    if (target.IsEmpty() && other.target.IsEmpty()) return true;
    return target == other.target && fieldId == other.fieldId && IsOwning() == other.IsOwning();
}

void TLink::WriteAttributes(TProjectFileWriter& writer) const {
    writer.WriteBoolAttribute(kParentLink, IsOwning());
    writer.WriteAttribute(kId, target.objectId);
    writer.WriteAttribute(kTableId, target.tableIndex);
    writer.WriteBoolAttribute(kLinkAny, IsAny());
}

void TLink::WriteElement(TProjectFileWriter& writer, int32_t field) const {
    writer.OpenTag(field);
    WriteAttributes(writer);
    writer.EndLine(false);
}

void TLink::WriteListElement(TProjectFileWriter& writer, int32_t field, const TLinkList& list) {
    writer.BeginElement(field);
    for (const TLink& link : list) {
        writer.OpenTag(kLink);
        link.WriteAttributes(writer);
        writer.EndLine(false);
    }
    writer.CloseOpenTag(field);
}
