#include "fieldcontrols/TextRecordLiteral.h"

#include "commands/EditCommand.h"

wxString FormatTextRecord(const TTextRecord& record) {
    return TCommandValue::Record(record).Literal();
}
