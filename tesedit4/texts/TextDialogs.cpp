/*
 * Registration only stores lambdas and builds no dialog; each later call of a factory returns a
 * newly allocated one. The two commands just pass their arguments on.
 */
#include "texts/TextDialogs.h"

#include "texts/DlgSelectTextFilter.h"
#include "texts/DlgTextPreview.h"
#include "texts/TextExchangeRun.h"

#include "application/TextExchangeCommands.h"

void RegisterTextDialogs() {
    SetTextFilterDialogFactory([] { return new DlgSelectTextFilter; });
    SetTextPreviewFactory([] { return new DlgTextPreview; });
    SetTextExchangeCommands([](BaseContainer& root, const TTesObjRef& object) { OpenExportTextsDialog(root, object); },
                            [](BaseContainer& root) { OpenImportTextsDialog(root); });
}
