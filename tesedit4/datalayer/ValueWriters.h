// The value writers: a new value for a field of an object becomes one
// setValue of the typed door (EditCommand.h), and a new name or a new
// object its setName or createObject. Each writer builds its text with the
// door's one maker of its kind and hands it, with the group mark and caption
// it is given, to the door's runner, which stores both in the command it
// queues. A data link's setters (TDataLink.h) are the same writers for the
// link's object and field. A failing command is logged by the runner; the
// writers report nothing.
//
// Views give no mark and no caption and make one step of several writes
// with an undo scope (commands/CommandGroup.h); a mark opens or closes a
// group of the old kind, which no view may leave open.
#pragma once

#include <cstdint>
#include <vector>

#include "data/store/FieldValue.h"
#include "data/store/TTesObjRef.h"
#include "lua/TCommandMark.h"
#include "platform/wxString.h"

class wxFileName;

void RunSetLinkValueCommand(const TTesObjRef& object, int32_t field, const TTesObjRef& value,
                            int32_t mark = kMarkNone, const wxString& caption = wxString());
void RunSetStringValueCommand(const TTesObjRef& object, int32_t field, const wxString& value,
                              int32_t mark = kMarkNone, const wxString& caption = wxString());
void RunSetBoolValueCommand(const TTesObjRef& object, int32_t field, bool value, int32_t mark = kMarkNone,
                            const wxString& caption = wxString());
void RunSetRectValueCommand(const TTesObjRef& object, int32_t field, const TRect& value,
                            int32_t mark = kMarkNone, const wxString& caption = wxString());
void RunSetPointValueCommand(const TTesObjRef& object, int32_t field, const wxPoint& value,
                             int32_t mark = kMarkNone, const wxString& caption = wxString());
void RunSetPathValueCommand(const TTesObjRef& object, int32_t field, const wxFileName& value,
                            int32_t mark = kMarkNone, const wxString& caption = wxString());
void RunSetValueCommand(const TTesObjRef& object, int32_t field, int32_t value, int32_t mark = kMarkNone,
                        const wxString& caption = wxString());
void RunSetFloatValueCommand(const TTesObjRef& object, int32_t field, float value, int32_t mark = kMarkNone,
                             const wxString& caption = wxString());
void RunSetFloatListCommand(const TTesObjRef& object, int32_t field, const std::vector<float>& values,
                            int32_t mark = kMarkNone, const wxString& caption = wxString());
void RunSetIntListCommand(const TTesObjRef& object, int32_t field, const std::vector<int32_t>& values,
                          int32_t mark = kMarkNone, const wxString& caption = wxString());
void RunSetStringListCommand(const TTesObjRef& object, int32_t field, const std::vector<TUtf8String>& values,
                             int32_t mark = kMarkNone, const wxString& caption = wxString());
void RunSetRectListCommand(const TTesObjRef& object, int32_t field, const std::vector<TRect>& values,
                           int32_t mark = kMarkNone, const wxString& caption = wxString());

// setName of the object, with no mark and no caption.
void RunSetNameCommand(const TTesObjRef& object, const wxString& name);
// createObject of a table's object in the parent's field; the object made,
// or an empty handle when the command gave none.
TTesObjRef RunCreateObjectCommand(const TTesObjRef& parent, int32_t field, int32_t tableIndex,
                                  int32_t mark = kMarkNone);
