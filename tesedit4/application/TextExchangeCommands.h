#pragma once

// The main frame's text export and import commands reach the text tools
// through these hooks, which the program registers at start-up: the export
// is opened for an object (a character or dialog preselects a recording
// script), the import without one. UI thread only.

#include <functional>

class BaseContainer;
class TTesObjRef;

using TExportTextsCommand = std::function<void(BaseContainer& root, const TTesObjRef& object)>;
using TImportTextsCommand = std::function<void(BaseContainer& root)>;

void SetTextExchangeCommands(TExportTextsCommand exportTexts, TImportTextsCommand importTexts);
// False until the commands are registered.
bool HasTextExchangeCommands();
void RunExportTextsCommand(BaseContainer& root, const TTesObjRef& object);
void RunImportTextsCommand(BaseContainer& root);
