// The generated labels of actions and action parts: a translated template per
// execution type or command, its placeholders replaced by the linked objects'
// names and the part's values, and small Lua blocks in braces computing text.
// The templates come from translatable files, so a block runs with an
// instruction limit and while it runs the editor's data commands refuse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/store/TTesObjRef.h"
#include "datalayer/EditorOptions.h"
#include "platform/wxString.h"

class TDefinitionNode;

// One coloured stretch of an action part label, end exclusive.
struct TLabelRegion {
    int32_t start = 0;
    int32_t end = 0;
    uint32_t colour = 0;
    int32_t second = -1;
    void* renderData = nullptr;
};

// Instructions a label's code block may run before it is stopped.
constexpr int kLabelBlockInstructionLimit = 1000000;

bool GetActionPartLabelTexts(const TTesObjRef& part, wxString& nameTemplate, wxString& emptyText1,
                             wxString& emptyText2, TDefinitionNode* definition = nullptr);
wxString BuildActionLabel(const TTesObjRef& action, TDefinitionNode* structure = nullptr);
wxString BuildActionPartLabel(const TTesObjRef& part, bool showLink1, bool showLink2,
                              std::vector<TLabelRegion>* regions = nullptr,
                              std::vector<TTesObjRef>* regionObjects = nullptr,
                              const TSkinColourLookup* skin = nullptr);
// Every '{' and '}' in the stretch becomes '_'.
void ReplaceBraces(std::wstring& text, size_t start, size_t length);

// True while a label's code block runs: the data commands refuse then.
bool LabelCodeRunning();
// The text language whose entries "%text" shows (a language object's id; -1:
// the first entry).
void SetLabelTextLanguage(int32_t languageId);
