/*
 * Reports a link that KeepReadLink refuses, giving the field by its XML name and both objects by
 * id and table; the link itself is left for the caller to drop.
 */
#include "files/ReadLinkCheck.h"

#include "data/store/XmlNames.h"
#include "files/FormatLog.h"
#include "platform/wxString.h"

void linkcheck::LogDropped(const TObjectId& owner, int32_t fieldId, const TObjectId& target, int32_t fieldTable) {
    const wxString field = GetXmlNameString(fieldId);
    FormatLogError(L"Error reading project file. Object %d of table %d links object %d of table %d in field "
                   L"%ls, which takes objects of table %d only. The link is dropped.",
                   owner.objectId, owner.tableIndex, target.objectId, target.tableIndex, field.wc_str(),
                   fieldTable);
}
