#pragma once

// The Texts workspace (14): at the left the game's texts, narrowed to a
// character's or a scene's, to a search or to the untranslated ones; in the
// main pane the chosen text beside its translation, the two language
// selectors, the text exchange with translators and the machine
// translation of one text or of every untranslated one. UI thread only.

#include "application/WorkspacePages.h"

#include <cstdint>
#include <vector>

class Button;
class CheckBox;
class DockManager;
class EditorTranslator;
class Label;
class TesObjComboBox;
class TesObjectList;
class TextBox;
class TTesObjRef;

extern const char* const kTextsWorkspaceLayout;
constexpr int32_t kTextsWorkspace = 14;

struct TextsPageParts {
    DockManager* page = nullptr;
    TesObjComboBox* characters = nullptr;
    TesObjComboBox* scenes = nullptr;
    TesObjectList* texts = nullptr;
    CheckBox* untranslated = nullptr;
    Label* count = nullptr;
    EditorTranslator* translator = nullptr;
    TesObjComboBox* currentLanguage = nullptr;
    TesObjComboBox* translationLanguage = nullptr;
    Button* importButton = nullptr;
    Button* exportButton = nullptr;
    Button* translateButton = nullptr;
    Button* batchButton = nullptr;
    Button* optionsButton = nullptr;
    TextBox* search = nullptr;
};

// Builds the page; its search (a found text is selected) goes into `search`.
DockManager* CreateTextsWorkspace(ShowObjectsFunction& search, TextsPageParts* parts = nullptr);

// The listed texts the batch translation takes: shown by the list, with a
// wording in the current language and none in the translation language.
std::vector<TTesObjRef> UntranslatedListedTexts(const TesObjectList& list, int32_t currentLanguage,
                                                int32_t translationLanguage);
