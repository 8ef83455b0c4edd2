// importTexts: the translations a PO or CSV import wrote, as one undo step.
// The import writes its entries one by one; the command keeps every changed
// text's languages list as it was before and as the import left it, with the
// text's stamp, so that undo gives the project's saved form back.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "data/store/FieldValue.h"
#include "data/store/TObjectId.h"
#include "lua/TCommand.h"

class TTessarline;

class CmdImportTexts : public TCommand {
public:
    struct TChange {
        TObjectId text;
        TRecordList before;
        TRecordList after;
        int32_t stamp = -1;
    };

    explicit CmdImportTexts(std::vector<TChange> changes);

    bool IsUndoable() override { return true; }
    // Not a script command: it is made by RunImportAsCommand only.
    bool Run() override { return false; }
    bool Execute() override;
    bool Undo() override;

private:
    bool Write(bool after);

    std::vector<TChange> m_changes;
};

// Runs the import and queues what it changed as one CmdImportTexts (nothing
// when it changed nothing or there is no command queue). The import's result
// is returned as it is.
int32_t RunImportAsCommand(TTessarline& root, const std::function<int32_t()>& import);
