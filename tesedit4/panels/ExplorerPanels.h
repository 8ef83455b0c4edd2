#pragma once

// The explorer's panels beside its tree: one small panel per field type that
// shows and edits one field of one object through a bound field control, a
// summary of an object (its name box renames it) and of a table. The panels
// never write data themselves; their controls issue the commands and follow
// outside changes through their own data links.

#include "data/store/TTesObjRef.h"
#include "ui/toolkit/Container.h"

#include <cstdint>

class Label;
class TesCheckBox;
class TesLinkCtrl;
class TesObjListCtrl;
class TesPathCtrl;
class TesPointCtrl;
class TesRectCtrl;
class TesSpinCtrl;
class TesTextCtrl;

class PanelField : public Container {
public:
    PanelField() : Container("panelfield") {}
    // A negative field id shows nothing.
    virtual void SetField(const TTesObjRef& object, int32_t fieldId) = 0;
};

class PanelBool : public PanelField {
public:
    PanelBool();
    void SetField(const TTesObjRef& object, int32_t fieldId) override;
    TesCheckBox* box;
};

class PanelInteger : public PanelField {
public:
    static constexpr int32_t kLowest = -2000000000;
    static constexpr int32_t kHighest = 2000000000;
    PanelInteger();
    void SetField(const TTesObjRef& object, int32_t fieldId) override;
    TesSpinCtrl* spinner;
};

// Strings and floats: a caption and a text control.
class PanelText : public PanelField {
public:
    explicit PanelText(const char* caption);
    void SetField(const TTesObjRef& object, int32_t fieldId) override;
    Label* caption;
    TesTextCtrl* text;
};

class PanelString : public PanelText {
public:
    PanelString() : PanelText("Text") {}
};

class PanelFloat : public PanelText {
public:
    PanelFloat() : PanelText("Float") {}
};

class PanelPath : public PanelField {
public:
    PanelPath();
    void SetField(const TTesObjRef& object, int32_t fieldId) override;
    TesPathCtrl* path;
};

class PanelPoint : public PanelField {
public:
    PanelPoint();
    void SetField(const TTesObjRef& object, int32_t fieldId) override;
    TesPointCtrl* point;
};

class PanelRect : public PanelField {
public:
    PanelRect();
    void SetField(const TTesObjRef& object, int32_t fieldId) override;
    TesRectCtrl* rect;
};

// Binds only a link field (type 16); anything else shows an empty link.
class PanelLink : public PanelField {
public:
    PanelLink();
    void SetField(const TTesObjRef& object, int32_t fieldId) override;
    TesLinkCtrl* link;
};

// The objects of a link-list field (type 17) in the list's order, with the
// list control's own editing; anything else empties the list.
class PanelLinks : public PanelField {
public:
    PanelLinks();
    void SetField(const TTesObjRef& object, int32_t fieldId) override;
    TesObjListCtrl* list;
};

class PanelObject : public Container {
public:
    PanelObject();
    void SetObject(const TTesObjRef& object);
    TesTextCtrl* nameBox;
    Label* sizeLabel;
};

class PanelTable : public Container {
public:
    PanelTable();
    void SetTable(int32_t index);
    // The count is read once per call.
    void Refresh();
    int32_t tableIndex = 0;
    Label* countLabel;
    Label* memoryLabel;
};

// The panel class that shows a field type: its plain class name and its
// maker; null for the types without a panel (5 to 12, 15, 18 and above).
struct FieldPanelKind {
    int32_t typeCode;
    const char* className;
    PanelField* (*make)();
};
const FieldPanelKind* FieldPanelFor(int32_t typeCode);
// The plain class name of an explorer panel ("PanelBool", "PanelTable"...),
// empty for any other component.
const char* PanelClassName(const Component* panel);
