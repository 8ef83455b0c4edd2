#include "texts/TextDialogs.h"

#include "texts/DlgSelectTextFilter.h"
#include "texts/DlgTextPreview.h"

void RegisterTextDialogs() {
    SetTextFilterDialogFactory([] { return new DlgSelectTextFilter; });
    SetTextPreviewFactory([] { return new DlgTextPreview; });
}
