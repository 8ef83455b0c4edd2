#pragma once

// Builds one object filter path step by step: the current step's table, its
// constraints and a downstream link to a next step, with the path's text
// form above. The editor works on its own copy; its opener reads `filter`
// back in its result callback. With the fixed flag only constraints change.

#include "datalayer/TTesObjFilter.h"
#include "ui/toolkit/Dialog.h"

class Button;
class CheckBox;
class ComboBox;
class ListBox;
class AlignSizer;
class Notebook;
class Container;
class StringVoidVecDataProvider;
class TextBox;
class Toolbar;

class DlgFilterPath : public Dialog {
public:
    DlgFilterPath();
    ~DlgFilterPath() override;

    void SetFilter(const TTesObjFilter& path, bool fixedPath);
    void UpdateControls();

    void OnTableChanged(int32_t table);
    void OnPreviousClick();
    void OnNextClick();
    void OnAddDownstreamClick();
    void OnAddUpstreamClick();
    void OnParentTableChanged();
    void OnDeleteToEndClick();
    void OnStartsWithOwnerChanged();
    // The constraint editor over the dialog: a new constraint for the
    // current step, or (double click) the selected one changed.
    void OnFilterAddConstraintClick();
    void OnFilterConstraintsDoubleClicked();
    void OnDeleteConstraintClick();
    void OnCopyPathClick();
    // The chooser of the first step's objects; whatever it closes with, its
    // selection (or none) becomes the preview owner.
    void OnFilterBrowsePreviewOwnerClick();
    void OnClearPreviewOwnerClick();

    // "V" name operator value, as the constraint list shows it.
    static std::string ConstraintText(const TObjFilterCondition& condition);

    TTesObjFilter filter;
    bool fixed = false;
    TTesObjFilter* current = &filter;
    StringVoidVecDataProvider* constraintItems;
    StringVoidVecDataProvider* downstreamItems;
    StringVoidVecDataProvider* upstreamItems;
    TextBox* pathText;
    CheckBox* startsWithOwnerBox;
    ComboBox* tableCombo;
    ListBox* constraintList;
    ListBox* downstreamList;
    ListBox* upstreamList;
    ComboBox* parentTableCombo;
    Notebook* link;
    Toolbar* stepTools;
    Toolbar* constraintTools;
    Toolbar* downstreamTools;
    Toolbar* upstreamTools;
    Toolbar* ownerTools;
    TextBox* ownerText;
    TTesObjRef previewOwner;
    Button* okButton;
    Button* cancelButton;

private:
    void CreateControls();
    static ComboBox* TableCombo();
    Toolbar* DownstreamTools();
    Toolbar* UpstreamTools();
    // Added to the rows first: a row's controls join the dialog as they are added.
    void OwnerRow(AlignSizer& rows);
    void SetPreviewOwner(const TTesObjRef& owner);
    static Container* LinkPage(Toolbar* tools, ComboBox* table, ListBox* list);
    Container* downstreamPage;
    Container* upstreamPage;
    // -1 adds, a line changes that constraint.
    void EditConstraint(int64_t line);
};
