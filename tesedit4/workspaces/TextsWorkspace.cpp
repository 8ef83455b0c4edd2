#include "workspaces/TextsWorkspace.h"

#include "application/MainFrame.h"
#include "data/schema/GameTables.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorLanguages.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/EditorTranslator.h"
#include "text/TextLanguages.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/CssContainer.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"
#include "window/DockManager.h"
#include "window/ObjectComboItems.h"
#include "window/TesObjComboBox.h"
#include "window/Toolbar.h"
#include "workspaces/PageMemory.h"
#include "workspaces/TranslateOptionsDialog.h"
#include "workspaces/TranslateViaOpenAiDialog.h"
#include "workspaces/TranslationBatch.h"
#include "workspaces/WorkspacePageParts.h"

#include <cstdio>
#include <memory>

const char* const kTextsWorkspaceLayout = "180:texts,?translations}}";

namespace {

using PartsPtr = std::shared_ptr<TextsPageParts>;

constexpr int32_t kLanguageSelectorWidth = 150;
// The side column's check box stays within the column's 180 pixels
// (unscaled), its margin after it.
constexpr float kSideTextWidth = 170;
constexpr int32_t kListSortMode = 2;
constexpr const wchar_t* kListTools = L"ARCDM";
constexpr const char* kAllTexts = "\\eTexts";
constexpr const char* kCharacterTexts =
    "\\eTexts\\..VActionPartLink\\eActionParts(VActionPartAltLink=(eCharacters,%d)&VActionPartCommand=23)"
    "\\VActionPartLink\\eTexts";
constexpr const char* kSceneCharacterTexts =
    "\\eScenes\\VSceneActions\\eActions\\VActionActionParts\\eActionParts(VActionPartAltLink=(eCharacters,%d)"
    "&"
    "VActionPartCommand=23)\\VActionPartLink\\eTexts,\\eScenes\\VSceneObjects\\eObjects\\VObjectName\\eTexts";
constexpr const char* kSceneTexts =
    "\\eScenes\\VSceneActions\\eActions\\VActionActionParts\\eActionParts\\VActionPartLink\\eTexts,"
    "\\eScenes\\VSceneObjects\\eObjects\\VObjectName\\eTexts";

std::string WithId(const char* format, int32_t id) {
    char path[512];
    std::snprintf(path, sizeof path, format, id);
    return path;
}

int32_t SelectedId(const TesObjComboBox& box) {
    const TTesObjRef object = ComboBoxGetSelectedObject(box);
    return object.IsEmpty() ? -1 : object.GetRef().objectId;
}

TesObjComboBox* ObjectSelector(const char* path, int32_t mode, bool showEmpty) {
    auto* box = new TesObjComboBox;
    TTessarline* data = GetTessarline();
    TTesObjFilter filter;
    if (data != nullptr && filter.Parse(data, path))
        box->SetObjFilter(&filter, mode, TTesObjRef(), showEmpty, false, false, "");
    return box;
}

void BindList(TesObjectList& list, const std::string& path, const TTesObjRef& start) {
    TTessarline* data = GetTessarline();
    TTesObjFilter filter;
    if (data == nullptr || !filter.Parse(data, path.c_str())) return;
    if (start.IsEmpty())
        list.SetFilter(&filter, kListSortMode, kListTools);
    else
        list.SetFilter(&filter, kListSortMode, start, kListTools);
}

void ApplyFilter(const TextsPageParts& parts) {
    parts.texts->GetListCtrl()->onlyMissing = parts.untranslated->checked;
    const int32_t character = SelectedId(*parts.characters);
    const TTesObjRef scene = ComboBoxGetSelectedObject(*parts.scenes);
    if (!scene.IsEmpty()) {
        BindList(*parts.texts, character >= 0 ? WithId(kSceneCharacterTexts, character) : kSceneTexts, scene);
        return;
    }
    BindList(*parts.texts, character >= 0 ? WithId(kCharacterTexts, character) : kAllTexts, TTesObjRef());
}

void ShowCounts(const TextsPageParts& parts, int32_t found, int32_t untranslated) {
    char label[256];
    std::snprintf(label, sizeof label, "%s (%d/%d)", tr("#OnlyUntranslated").c_str(), untranslated, found);
    parts.untranslated->SetLabel(label);
    std::snprintf(label, sizeof label, "%d %s", parts.untranslated->checked ? untranslated : found,
                  tr("#Texts").c_str());
    parts.count->SetText(label);
}

void OnCurrentLanguage(const TextsPageParts& parts) {
    const int32_t index = parts.currentLanguage->GetSelection();
    if (index < 0) return;
    parts.translator->GetCurrentText()->SelectLanguage(index);
    parts.texts->GetListCtrl()->ClearItemState(-1);
    const TTesObjRef language = ComboBoxGetSelectedObject(*parts.currentLanguage);
    SetCurrentTextLanguage(language);
    SetCurrentLanguage(language);
}

void OnTranslationLanguage(const TextsPageParts& parts) {
    const int32_t index = parts.translationLanguage->GetSelection();
    if (index < 0) return;
    parts.translator->GetTranslation()->SelectLanguage(index);
    parts.texts->GetListCtrl()->compareLanguage = ComboBoxGetSelectedObject(*parts.translationLanguage);
}

BaseContainer* RootOf(const TextsPageParts& parts) {
    return parts.page->GetBaseContainer();
}

// Without a key there is nothing to send: the author is asked for one.
bool AskForKeyWhenMissing(const TextsPageParts& parts) {
    if (!ReadTranslateSettings(GetEditorSettings()).key.empty()) return false;
    if (BaseContainer* root = RootOf(parts)) (new TranslateOptionsDialog)->ShowModal(root, [](char) {});
    return true;
}

void OpenTranslation(const TextsPageParts& parts, const std::vector<TTesObjRef>& texts) {
    BaseContainer* root = RootOf(parts);
    if (root == nullptr) return;
    const std::string from = CurrentTextLanguage().IsEmpty() ? "" : CurrentTextLanguage().GetName().c_str();
    const std::string to =
        EditorTranslationLanguage().IsEmpty() ? "" : EditorTranslationLanguage().GetName().c_str();
    (new TranslateViaOpenAiDialog(texts, from, to))->ShowModal(root, [](char) {});
}

void ConnectButtons(const PartsPtr& parts) {
    parts->importButton->clickHandlers.push_back([] {
        if (MainFrame() != nullptr) MainFrame()->OnMImportTextsClick();
    });
    parts->exportButton->clickHandlers.push_back([p = parts] {
        if (MainFrame() == nullptr) return;
        const TTesObjRef character = ComboBoxGetSelectedObject(*p->characters);
        MainFrame()->OpenExportTextsDialog(character.IsEmpty() ? ComboBoxGetSelectedObject(*p->scenes)
                                                               : character);
    });
    parts->translateButton->clickHandlers.push_back([p = parts] {
        if (AskForKeyWhenMissing(*p)) return;
        const TTesObjRef text = p->translator->GetObject();
        OpenTranslation(*p, text.IsEmpty() ? std::vector<TTesObjRef>{} : std::vector<TTesObjRef>{text});
    });
    parts->batchButton->clickHandlers.push_back([p = parts] {
        if (AskForKeyWhenMissing(*p)) return;
        OpenTranslation(*p, UntranslatedListedTexts(*p->texts, LanguageObjectId(CurrentTextLanguage()),
                                                    LanguageObjectId(EditorTranslationLanguage())));
    });
    parts->optionsButton->clickHandlers.push_back([p = parts] {
        if (BaseContainer* root = RootOf(*p)) (new TranslateOptionsDialog)->ShowModal(root, [](char) {});
    });
}

Button* PageButton(const char* key, const char* skin = nullptr) {
    auto* button = new Button(tr(key));
    if (skin != nullptr) button->SetSkinName(skin);
    return button;
}

CssContainer* MakeMainPane(const PartsPtr& parts) {
    auto* pane = new CssContainer("textmain");
    auto* column = new AlignSizer(1);
    pane->SetSizer(column);
    auto* top = new AlignSizer(0);
    column->AddSizer(top, -1, 0);
    parts->currentLanguage = ObjectSelector("\\eLanguages", 0, false);
    parts->translationLanguage = ObjectSelector("\\eLanguages", 0, false);
    for (TesObjComboBox* box : {parts->currentLanguage, parts->translationLanguage}) {
        box->SetWidth(kLanguageSelectorWidth);
        top->Add(box, -1, 0);
    }
    parts->currentLanguage->selectionHandlers.push_back([p = parts](int32_t) { OnCurrentLanguage(*p); });
    parts->translationLanguage->selectionHandlers.push_back(
        [p = parts](int32_t) { OnTranslationLanguage(*p); });
    parts->currentLanguage->SetSelection(parts->currentLanguage->GetCount() > 0 ? 0 : -1);
    parts->translationLanguage->SetSelection(parts->translationLanguage->GetCount() > 1   ? 1
                                             : parts->translationLanguage->GetCount() > 0 ? 0
                                                                                          : -1);
    for (TesObjComboBox* box : {parts->currentLanguage, parts->translationLanguage})
        for (auto& handler : std::vector<std::function<void(int32_t)>>(box->selectionHandlers))
            handler(box->GetSelection());
    top->Add(new EmptySpace(10000, 10));
    parts->importButton = PageButton("ImportTexts...", "topbutton");
    parts->exportButton = PageButton("ExportTexts...", "topbutton");
    top->Add(parts->importButton, -1, 0);
    top->Add(parts->exportButton, -1, 0);
    column->Add(parts->translator);
    auto* bottom = new AlignSizer(0);
    column->AddSizer(bottom, -1, 0);
    bottom->Add(new EmptySpace(10000, 30));
    parts->translateButton = PageButton("#Translate");
    parts->batchButton = PageButton("#BatchTranslate");
    parts->optionsButton = PageButton("#Options");
    for (Button* button : {parts->translateButton, parts->batchButton, parts->optionsButton})
        bottom->Add(button, -1, 0);
    return pane;
}

CssContainer* MakeSidePane(const PartsPtr& parts) {
    auto* pane = new CssContainer("textside");
    auto* column = new AlignSizer(1);
    pane->SetSizer(column);
    parts->search = new TextBox;
    parts->search->SetSingleLine(true);
    column->Add(new Label(tr("#Filter"), "", "lbl"), -1, 0);
    column->Add(parts->characters, -1, 0);
    column->Add(parts->scenes, -1, 0);
    column->Add(new Label(tr("#Search"), "", "lbl"), -1, 0);
    column->Add(parts->search, -1, 0);
    column->Add(parts->untranslated, -1, 0);
    column->Add(parts->count, -1, 0);
    column->Add(parts->texts);
    TesObjListCtrl* list = parts->texts->GetListCtrl();
    TextBox* search = parts->search;
    search->changeListeners.push_back([list, search] { list->SetSearchText(search->GetText()); });
    return pane;
}

void MakeTextsList(const PartsPtr& parts) {
    parts->texts = new TesObjectList();
    TesObjListCtrl* list = parts->texts->GetListCtrl();
    list->SetLabelFunction([](const TTesObjRef& text) { return TextObjectDisplayName(text); });
    parts->texts->SetFilterDialog(L"text");
    list->textMode = true;
    // A row shows the text itself: renaming it in place would rename the
    // object, not the wording.
    list->editable = false;
    if (parts->texts->GetToolbar() != nullptr) parts->texts->GetToolbar()->SetVisible(false);
    parts->untranslated = new CheckBox(tr("#OnlyUntranslated"));
    // Its counts make it longer than the side column is wide.
    parts->untranslated->SetWrapWidth(kSideTextWidth * UiScale());
    parts->count = new Label(tr("#Texts"), "", "lbl");
    list->onSearchCounts = [p = parts](int32_t found, int32_t untranslated) {
        ShowCounts(*p, found, untranslated);
    };
    BindList(*parts->texts, kAllTexts, TTesObjRef());
}

} // namespace

std::vector<TTesObjRef> UntranslatedListedTexts(const TesObjectList& list, int32_t currentLanguage,
                                                int32_t translationLanguage) {
    TesObjListCtrl* rows = list.GetListCtrl();
    std::vector<TTesObjRef> texts;
    for (int64_t row = 0; row < rows->RowCount(); ++row) {
        rows->PrepareItem(row);
        if (!rows->IsItemVisible(row)) continue;
        const TTesObjRef text = rows->GetObjectAt(row);
        if (text.IsEmpty() || TextWording(text, currentLanguage).empty()) continue;
        if (TextWording(text, translationLanguage).empty()) texts.push_back(text);
    }
    return texts;
}

DockManager* CreateTextsWorkspace(ShowObjectsFunction& search, TextsPageParts* out) {
    auto parts = std::make_shared<TextsPageParts>();
    parts->page = new DockManager;
    parts->characters = ObjectSelector("\\eGame\\VGameCharacterLinks\\eCharacters", 1, true);
    parts->scenes = ObjectSelector("\\eGame\\VGameSceneLinks\\eScenes", 1, true);
    parts->characters->SetSelection(0);
    parts->scenes->SetSelection(-1);
    MakeTextsList(parts);
    parts->untranslated->changeHandlers.push_back([p = parts](bool) { ApplyFilter(*p); });
    parts->scenes->selectionHandlers.push_back([p = parts](int32_t) { ApplyFilter(*p); });
    parts->characters->selectionHandlers.push_back([p = parts](int32_t) { ApplyFilter(*p); });
    parts->texts->GetListCtrl()->onObjectSelected.push_back(
        [](const TTesObjRef& text) { RecordChosenObject(kTextsWorkspace, eTexts, text); });
    parts->translator = new EditorTranslator;
    CssContainer* main = MakeMainPane(parts);
    LinkSelection(parts->texts->GetSelectionContext(0), parts->translator->GetSelectionContext(0));
    ConnectButtons(parts);
    CssContainer* side = MakeSidePane(parts);
    parts->page->RegisterWindow("texts", tr("#Texts"), side);
    parts->page->RegisterWindow("translations", tr("#Text"), main);
    KeepPageLayout(*parts->page, kTextsWorkspace, kTextsWorkspaceLayout, false);
    TesObjListCtrl* list = parts->texts->GetListCtrl();
    search = [list](const std::vector<TTesObjRef>& found, const SearchInfo*, const std::string&) {
        if (!found.empty() && found.front().GetRef().tableIndex == eTexts) list->SelectObject(found.front());
    };
    if (out != nullptr) *out = *parts;
    return parts->page;
}
