// Names the editor generates: actions and action parts after their labels,
// dialog parts after their place in the dialog tree and the start of their
// text. Every rename is a setName command, so it can be undone; the
// whole-project operations make one undo step each.
#pragma once

#include "data/store/TObjectId.h"
#include "platform/wxString.h"

class TDefinitionNode;
class TTesObjRef;

// Inside an open undo scope the rename joins its step.
void RenameActionByLabel(const TTesObjRef& action, TDefinitionNode* structure = nullptr);
void RenameActionPartByLabel(const TTesObjRef& part, bool showLink1, bool showLink2);
void GenerateActionNames();
void GenerateActionPartNames();
void GenerateDialogLayerNames();
// "2.1." for the first part of the dialog the second part of a top-level
// dialog leads to.
wxString DialogPartNumber(const TTesObjRef& part);
// Renames the dialog's parts but the skipped one, and those of the dialogs
// they lead to; an empty prefix is the dialog's own number.
void NameDialogParts(const TTesObjRef& dialog, const TObjectId& skip, const wxString& prefix);
void RenumberDialogParts(const TTesObjRef& dialog, const TObjectId& skip);
