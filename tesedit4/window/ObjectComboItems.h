#pragma once

// Combo-box items that stand for data objects: each item's client data is
// its object, holding a reference that is released whenever the item goes. The link and
// object combo boxes keep their lists through these, and panels read any
// such box with the lookups below.

#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <string>

class ComboBox;
class TesLinkEvent;

void AppendObjectItem(ComboBox& box, std::string text, const TTesObjRef& object);
// The item takes the handle's reference over: a long fill adds and drops
// none per item.
void AppendObjectItem(ComboBox& box, std::string text, TTesObjRef&& object);
void InsertObjectItem(ComboBox& box, const std::string& text, int32_t index, const TTesObjRef& object);
void DeleteObjectItem(ComboBox& box, int32_t index);
void ClearObjectItems(ComboBox& box);
// The item's object; empty for an index outside the items.
TTesObjRef ObjectOfItem(const ComboBox& box, int32_t index);
// The first item holding an object with that id; -1 when none does.
int32_t FindObjectItemById(const ComboBox& box, const TObjectId& id);
// The item holding the object itself, else the first holding its id; -1.
int32_t FindObjectItem(const ComboBox& box, const TTesObjRef& object);

// A copy of the selected item's object; empty without a selection.
TTesObjRef ComboBoxGetSelectedObject(const ComboBox& box);
TTesObjRef ComboBoxGetSelectedRef(const ComboBox& box);
// The first item whose object equals the given one (an empty one matches
// the empty entry); the any-object finds the first item holding it; -1.
int32_t ComboBoxFindObject(const ComboBox& box, const TTesObjRef& object);
// Selects the first item holding the object, silently; nothing when none.
void ComboBoxSelectRef(ComboBox& box, const TTesObjRef& object);

// The object a notice is about: the child for a child added, removed or moved.
TTesObjRef NoticeSubject(const TesLinkEvent& event);
