// The value writers: a control's new value for a field becomes one command
// text ("setValue(VField,value,'(table,id)')"), run by the command runner,
// which stores the group mark and caption in the command it queues. Texts
// are quoted with QuoteLuaString, so any text arrives as the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "data/store/FieldValue.h"
#include "data/store/TTesObjRef.h"

class TScriptValue;
class wxFileName;
class wxString;

// ExecuteCommandString's shape; the editor's Lua command layer by default.
using TCommandRunner =
    std::function<bool(const wxString& text, TScriptValue** result, int32_t mark, const wxString& caption)>;
// An empty runner restores the default.
void SetCommandRunner(TCommandRunner runner);
bool RunCommandText(const wxString& text, TScriptValue** result, int32_t mark, const wxString& caption);

void RunSetLinkValueCommand(const TTesObjRef& object, int32_t field, const TTesObjRef& value, int32_t mark,
                            const wxString& caption);
void RunSetStringValueCommand(const TTesObjRef& object, int32_t field, const wxString& value, int32_t mark,
                              const wxString& caption);
void RunSetBoolValueCommand(const TTesObjRef& object, int32_t field, bool value, int32_t mark,
                            const wxString& caption);
void RunSetRectValueCommand(const TTesObjRef& object, int32_t field, const TRect& value, int32_t mark,
                            const wxString& caption);
void RunSetPointValueCommand(const TTesObjRef& object, int32_t field, const wxPoint& value, int32_t mark,
                             const wxString& caption);
void RunSetPathValueCommand(const TTesObjRef& object, int32_t field, const wxFileName& value, int32_t mark,
                            const wxString& caption);
void RunSetValueCommand(const TTesObjRef& object, int32_t field, int32_t value, int32_t mark,
                        const wxString& caption);
void RunSetFloatValueCommand(const TTesObjRef& object, int32_t field, float value, int32_t mark,
                             const wxString& caption);
void RunSetFloatListCommand(const TTesObjRef& object, int32_t field, const std::vector<float>& values,
                            int32_t mark, const wxString& caption);
void RunSetIntListCommand(const TTesObjRef& object, int32_t field, const std::vector<int32_t>& values,
                          int32_t mark, const wxString& caption);
void RunSetStringListCommand(const TTesObjRef& object, int32_t field, const std::vector<TUtf8String>& values,
                             int32_t mark, const wxString& caption);
void RunSetRectListCommand(const TTesObjRef& object, int32_t field, const std::vector<TRect>& values,
                           int32_t mark, const wxString& caption);

// "setName('(table,id)',name)", no group.
void RunSetNameCommand(const TTesObjRef& object, const wxString& name);
// "createObject(eTable,'(table,id)',VField)"; the created object, or an empty
// handle when the command did not give one.
TTesObjRef RunCreateObjectCommand(const TTesObjRef& parent, int32_t field, int32_t tableIndex, int32_t mark);
