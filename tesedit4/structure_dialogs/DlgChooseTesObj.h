#pragma once

// The object choosers: a list of candidate objects by name, OK and Cancel.
// DlgChooseTesObj lists what a filter yields; DlgChooseTesObjAdv lists what
// a link field's valid links allow (or a list its caller hands over).
// RegisterStructureDialogs makes them, and the edit-action dialog, the ones
// the composite fields open.

#include "fieldcontrols/FieldDialogs.h"

#include <vector>

class ListBox;
class StringVecDataProvider;

// The list, its objects and the two buttons, shared by both choosers.
class ChooserList {
public:
    void Build(Dialog& dialog);
    void Fill(const TObjectVector& objects);
    void Select(const TTesObjRef& object);
    TTesObjRef Selected() const;
    size_t Count() const { return objects.size(); }
    ListBox* GetList() const { return list; }

private:
    ListBox* list = nullptr;
    StringVecDataProvider* names = nullptr; // the list's
    std::vector<TTesObjRef> objects;
};

class DlgChooseTesObj : public ObjectChooser {
public:
    DlgChooseTesObj();
    void SetFilter(const TTesObjFilter& filter, bool flag, const TTesObjRef& root,
                   const TTesObjRef& preselected) override;
    TTesObjRef GetSelectedObject() const override { return rows.Selected(); }
    ChooserList rows;
};

class DlgChooseTesObjAdv : public ObjectChooserAdv {
public:
    DlgChooseTesObjAdv();
    void SetValidLinks(std::unique_ptr<ValidLinkList> links) override { own = std::move(links); }
    bool Setup(int32_t fieldId, const TTesObjRef& source) override;
    bool SetupList(int32_t fieldId, const TTesObjRef& source) override;
    void Select(const TTesObjRef& object) override { rows.Select(object); }
    TTesObjRef GetSelectedObject() const override { return rows.Selected(); }
    ChooserList rows;

private:
    std::unique_ptr<ValidLinkList> own;
    bool Fill(int32_t fieldId, const TTesObjRef& source);
};

void RegisterStructureDialogs();
