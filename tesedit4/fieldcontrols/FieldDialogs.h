#pragma once

// The dialogs the composite fields open (the object choosers and the
// edit-action dialog) belong to a higher library; it registers their
// factories at start-up. A field asks for a dialog here and, without a
// registered factory, logs and changes nothing. UI thread only.

#include "data/store/TSprite.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/ValidLinks.h"
#include "ui/toolkit/Dialog.h"

#include <cstdint>
#include <functional>
#include <memory>

class TTesObjFilter;
class TesEditor;
class TesLangTextCtrlEx;

// The chooser of a field's valid links.
class ObjectChooserAdv : public Dialog {
public:
    explicit ObjectChooserAdv(const std::string& title) : Dialog(title) {}
    // Takes the entries from the list instead of the field's valid links;
    // the chooser keeps the list until it is disposed of.
    virtual void SetValidLinks(std::unique_ptr<TTesObjFilterPairArray> links) = 0;
    // False when there is nothing to choose; preselects the field's value.
    virtual bool InitForLink(int32_t fieldId, const TTesObjRef& owner) = 0;
    // The same for a link-list field; preselects its first link.
    virtual bool InitForLinkList(int32_t fieldId, const TTesObjRef& owner) = 0;
    virtual void SelectObject(const TTesObjRef& object) = 0;
    // Empty when nothing is chosen.
    virtual TTesObjRef GetChosenObject() const = 0;
    virtual bool HasChoice() const { return !GetChosenObject().IsEmpty(); }

    // The earlier names of the calls above.
    bool Setup(int32_t fieldId, const TTesObjRef& owner) { return InitForLink(fieldId, owner); }
    bool SetupList(int32_t fieldId, const TTesObjRef& owner) { return InitForLinkList(fieldId, owner); }
    void Select(const TTesObjRef& object) { SelectObject(object); }
    TTesObjRef GetSelectedObject() const { return GetChosenObject(); }
};

// The chooser of the objects a filter yields.
class ObjectChooser : public Dialog {
public:
    explicit ObjectChooser(const std::string& title) : Dialog(title) {}
    // Sort modes: 0 evaluation order, 1 ordering number, 2 object id. The
    // chooser keeps a copy of the filter.
    virtual void SetFilter(const TTesObjFilter* filter, int32_t sortMode, const TTesObjRef& start,
                           const TTesObjRef& preselected) = 0;
    virtual TTesObjRef GetSelectedObject() const = 0;
    virtual bool HasSelection() const { return !GetSelectedObject().IsEmpty(); }

    // The earlier form: a set flag sorts by ordering number.
    void SetFilter(const TTesObjFilter& filter, bool sorted, const TTesObjRef& start, const TTesObjRef& preselected) {
        SetFilter(&filter, sorted ? 1 : 0, start, preselected);
    }
};

// The dialog that edits one action through its editor.
class ActionDialog : public Dialog {
public:
    explicit ActionDialog(const std::string& title) : Dialog(title) {}
    virtual TesEditor* GetEditor() = 0;
};

// The graphic dialog: the sprite of a sprite field, or of the sprite object
// a link field refers to, with its path and position.
class GraphicDialog : public Dialog {
public:
    explicit GraphicDialog(const std::string& title) : Dialog(title) {}
    virtual void SetTarget(const TTesObjRef& object, int32_t fieldId, bool flag) = 0;
    virtual TSprite GetSprite() const = 0;
};

// The dialog that previews a text in a text field of its own.
class TextPreviewDialog : public Dialog {
public:
    explicit TextPreviewDialog(const std::string& title) : Dialog(title) {}
    virtual TesLangTextCtrlEx* GetTextCtrl() = 0;
};

struct FieldDialogFactories {
    std::function<ObjectChooserAdv*()> chooseAdv;
    std::function<ObjectChooser*()> choose;
    std::function<ActionDialog*()> editAction;
};

// Empty factories restore "none".
void SetFieldDialogFactories(FieldDialogFactories factories);
// Null, with a log line, when the factory is missing.
ObjectChooserAdv* NewObjectChooserAdv();
ObjectChooser* NewObjectChooser();
ActionDialog* NewActionDialog();
// The graphic dialog's factory apart: it comes from another library.
void SetGraphicDialogFactory(std::function<GraphicDialog*()> factory);
GraphicDialog* NewGraphicDialog();
// The text preview belongs to the texts library, which registers it apart
// from the others; empty restores "none".
void SetTextPreviewFactory(std::function<TextPreviewDialog*()> factory);
TextPreviewDialog* NewTextPreviewDialog();
