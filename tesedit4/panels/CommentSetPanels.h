#pragma once

// The panels of a comment set: the list of its entries beside the panel of
// the entry chosen there, which names each entry after its text. A run of
// whole-text writes of one entry folds into one undo step with its renames;
// typed edits stay one step each. UI thread only.

#include "window/TesEditor.h"

#include <string>

class TesLangTextCtrlEx;
class TesLinkComboBox;
class TesObjectList;

// The name an entry gets from its text: the text whole up to 40 characters,
// else its first 37 and "...".
std::string CommentEntryName(const std::string& text);

class EditorCommentSetEntry : public TesEditor {
public:
    EditorCommentSetEntry();
    // After the entry's text was written, inside the write's undo step.
    void OnTextChanged(const TTesObjRef& entry);

    TesLangTextCtrlEx* GetText() const { return text; }

private:
    TesLinkComboBox* command = nullptr;
    TesLangTextCtrlEx* text = nullptr;
};

class EditorCommentSet : public TesEditor {
public:
    EditorCommentSet();
    void SetObject(const TTesObjRef& commentSet) override;

    TesObjectList* GetList() const { return list; }
    EditorCommentSetEntry* GetEntryPanel() const { return entry; }

private:
    TesObjectList* list = nullptr;
    EditorCommentSetEntry* entry = nullptr;
};
