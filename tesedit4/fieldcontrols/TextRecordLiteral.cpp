/*
 * Has TCommandValue build the literal, so records and commands share one notation.
 */
#include "fieldcontrols/TextRecordLiteral.h"

#include "datalayer/EditCommand.h"

wxString FormatTextRecord(const TTextRecord& record) {
    return TCommandValue::Record(record).Literal();
}
