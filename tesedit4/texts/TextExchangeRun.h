#pragma once

// What the export and import commands do once their dialog is confirmed:
// run the exporter or importer the dialog's values name on the open project
// and say how it went in a message box. UI thread only.

#include <cstdint>
#include <string>

class BaseContainer;
class DlgExportTexts;
class DlgImportTexts;
class TTesObjRef;

// Opens the export dialog, preset for a character or a dialog, with the
// last output path; exports on OK.
void OpenExportTextsDialog(BaseContainer& root, const TTesObjRef& object);
void OpenImportTextsDialog(BaseContainer& root);

// The count, -1 for a failure.
int32_t RunTextExport(const DlgExportTexts& dialog);
int32_t RunTextImport(const DlgImportTexts& dialog);
// The message box text of a finished export or import.
std::string ExportFinishedMessage(int32_t count, int32_t format);
std::string ImportFinishedMessage(int32_t count);
