
/*
 * Opens the CommandGroup before the creation, so that the creation and each value set after it, in
 * the order given, fall into the same group.
 */
#include "commands/CreateObjectWith.h"

#include "commands/CommandGroup.h"

TTesObjRef CreateObjectWith(int32_t table, const TTesObjRef& parent, int32_t field,
                            const std::vector<std::pair<int32_t, TCommandValue>>& values,
                            const wxString& caption) {
    CommandGroup group(caption);
    const TTesObjRef created = TEditCommand::CreateObject(table, parent, field).RunForObject();
    if (created.IsEmpty()) return created;
    for (const auto& [valueField, value] : values)
        TEditCommand::SetValue(created, valueField, value).Run();
    return created;
}
