#pragma once

// Edits the valid-link rules of one link field in place: the owners that
// may hold a link there (each an owner path), each owner's "Parent Link"
// flag and its target paths. Field mode lists every owner of (table, field);
// single-entry mode shows one given rule and adds or removes no owner. The
// dialog never saves: its opener does, in its result callback.

#include "datalayer/ValidLinks.h"
#include "ui/toolkit/Dialog.h"

#include <cstdint>

class Button;
class CheckBox;
class ListBox;
class StringVecDataProvider;
class Toolbar;

class DlgValidLinks : public Dialog {
public:
    DlgValidLinks();

    void SetTableField(int32_t table, int32_t field);
    void SetEntry(ValidLink& entry);

    void RefreshLists(bool selectFirst);
    void OnOwnerSelected();
    void OnAddValidLinkOwnerClick();
    void OnDeleteOwnerClick();
    void OnParentLinkChanged();
    void OnAddValidLinkClick();
    void OnDeleteValidLinkClick();
    void OnValidLinksDoubleClicked();

    // The rule the filter list shows; null when none.
    ValidLink* CurrentEntry() const;
    bool FieldMode() const { return field > 0; }
    // Selects the line and runs what its selection shows.
    void SelectOwner(int64_t line);

    int32_t table = -2;
    int32_t field = 0;
    ValidLink* entry = nullptr;
    StringVecDataProvider* ownerItems;
    StringVecDataProvider* filterItems;
    ListBox* ownerList;
    CheckBox* parentLinkBox;
    ListBox* filterList;
    Toolbar* ownerTools;
    Toolbar* filterTools;
    Button* okButton;
    int32_t addOwnerTool = -1;
    int32_t deleteOwnerTool = -1;
    int32_t addFilterTool = -1;
    int32_t deleteFilterTool = -1;

private:
    void CreateControls();
};
