/*
 * Keeps the two text commands in function-local statics and forwards calls to them; the setter
 * replaces both at once, an empty function unregisters its command, and running a command that is
 * not set does nothing.
 */
#include "application/TextExchangeCommands.h"

namespace {

TExportTextsCommand& ExportCommand() {
    static TExportTextsCommand command;
    return command;
}

TImportTextsCommand& ImportCommand() {
    static TImportTextsCommand command;
    return command;
}

} // namespace

void SetTextExchangeCommands(TExportTextsCommand exportTexts, TImportTextsCommand importTexts) {
    ExportCommand() = std::move(exportTexts);
    ImportCommand() = std::move(importTexts);
}

bool HasTextExchangeCommands() { return ExportCommand() && ImportCommand(); }

void RunExportTextsCommand(BaseContainer& root, const TTesObjRef& object) {
    if (ExportCommand()) ExportCommand()(root, object);
}

void RunImportTextsCommand(BaseContainer& root) {
    if (ImportCommand()) ImportCommand()(root);
}
