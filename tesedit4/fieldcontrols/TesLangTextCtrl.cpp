/*
 * Edits one language of a text object, whose languages are records in a list field.
 * TesLangTextBase does the shared work: UpdateFromData fills the box from the record of the edited
 * language, an edit goes through OnEdit and ApplyToData to WriteText, and changes made elsewhere,
 * undo included, come back as link events to HandleEvent. The two derived controls supply the
 * layout, the edited language and the source of the text object. The updating and writing flags
 * keep the two directions from answering each other, and pending tells a typed edit from a write
 * of the whole box.
 */
#include "fieldcontrols/TesLangTextCtrl.h"
#include "datalayer/EditCommand.h"

#include "application/EditorUiScale.h"
#include "commands/CmdTextUpdate.h"
#include "commands/CommandGroup.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorLanguages.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "fieldcontrols/FieldDialogs.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "lua/ObjectReferences.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"
#include "text/TSText.h"
#include "text/TextLanguages.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/Menu.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty: it would be found without
    // end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The result points into the object's record list, so it must be looked up again after a command
// has changed that list. The index is set to -1 first and stays so on each path that finds
// nothing.
const TTextRecord* FindRecord(const TTesObjRef& text, const TTesObjRef& language, int32_t* index) {
    if (index != nullptr) *index = -1;
    if (text.IsEmpty() || language.IsEmpty()) return nullptr;
    const TRecordList* records = nullptr;
    text.GetRecordListRef(xn::TextTextLanguages, records);
    if (records == nullptr) return nullptr;
    const int32_t id = language.GetRef().objectId;
    for (size_t i = 0; i < records->size(); ++i) {
        if ((*records)[i].language != id) continue;
        if (index != nullptr) *index = int32_t(i);
        return &(*records)[i];
    }
    return nullptr;
}

// The whole list with an empty record for the language appended.
TEditCommand AppendRecordCommand(const TTesObjRef& text, int32_t language) {
    TRecordList records;
    text.GetRecordList(xn::TextTextLanguages, records);
    TTextRecord added;
    added.language = language;
    // Added at the end, so the indexes of the other records stay as they are.
    records.push_back(added);
    return TEditCommand::SetValue(text, xn::TextTextLanguages,
                                  TCommandValue::ListOf(records, TCommandValue::Record));
}

} // namespace

std::string FlagPicture(const std::string& skinFolder, const std::string& name) {
    const std::string none = skinFolder + "languages/lang_none.png";
    // A name with a path separator or ".." could lead out of the languages folder, so it gets the
    // neutral picture, as an empty name does.
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return none;
    const auto pictureOf = [&](const std::string& stem) { return skinFolder + "languages/lang_" + stem + ".png"; };
    if (wxFileName::FileExists(wxString::FromStdString(pictureOf(name)))) return pictureOf(name);
    static const char* const codes[][2] = {
        {"de", "deutsch"}, {"en", "english"}, {"fr", "french"}, {"es", "spanish"}, {"pt", "portuguese"}};
    for (const auto& code : codes) {
        // The code may stand anywhere in the name, in lower case: "en-gb" without a picture of its
        // own shows lang_english.png. The first code found decides, and if its picture is missing
        // the later ones are not tried.
        if (name.find(code[0]) == std::string::npos) continue;
        return wxFileName::FileExists(wxString::FromStdString(pictureOf(code[1]))) ? pictureOf(code[1]) : none;
    }
    return none;
}

TEditCommand TextUpdateCommand(const TTesObjRef& text, const TextEdit& edit, int32_t index) {
    return TEditCommand::TextUpdate(text, xn::TextTextLanguages, wxString::FromStdString(edit.text),
                                    edit.removed, edit.position, edit.delta, index);
}

// The place in this list is the index that the language menu stores and SelectLanguage takes.
// Without loaded data the list is empty, which disables the flag button.
TObjectVector GameLanguages() {
    TObjectVector languages;
    if (TTessarline* data = GetTessarline()) data->GetObjects(eLanguages, languages, true);
    return languages;
}

TesLangTextBase::TesLangTextBase(const char* skinName) : TesPanelCtrlBase(skinName), textLink(new TDataLink) {
    Attach(this);
    textLink->SetHandler(static_cast<Container*>(this));
    // A second link beside the bound one: it watches the text object itself, whose records can
    // change while the field that refers to it does not.
    textLink->SetWatching(true);
    box = new TextBox;
    box->SetMultiLine(true);
    box->editListeners.push_back([this](TextEdit* edit) { OnEdit(edit); });
    // Leaving the box or committing ends the typed entry, so that later typing becomes an undo
    // step of its own.
    box->commitListeners.push_back([this] { typedEntry.End(); });
    box->AddHandler(kEventFocusLost, [this](Event*) {
        typedEntry.End();
        return false;
    });
    // Without a language there is no record an edit could go to, so the box takes none.
    box->enabledWhen = [this] { return HasBinding() && !EditedLanguage().IsEmpty(); };
    flag = new Bitmap(SkinImagePath() + "languages/lang_none.png", "");
    flag->SetTooltip(tr("SelLanguage"));
    flag->clickHandlers.push_back([this] { OnTextctrlLanguageClick(); });
    flag->enableCondition = [this] { return enabledWanted && !GameLanguages().empty(); };
}

TesLangTextBase::~TesLangTextBase() {
    TDataLink::Delete(textLink);
    textLink = nullptr;
}

TTesObjRef TesLangTextBase::TextObject() const {
    if (IsUnbound()) return TTesObjRef();
    // A negative field means that the bound object is the text itself; otherwise the field links
    // to it, and an empty link gives an empty object.
    return link->field < 0 ? link->object : link->object.GetLink(link->field);
}

// The field the author edited, of the object the control is bound to, by
// its label or else by its own caption; a text bound as a whole is its
// languages' field.
wxString TesLangTextBase::EditCaption() const {
    if (IsUnbound()) return wxString();
    const wxString labelled = StepCaption();
    if (!labelled.IsEmpty()) return labelled;
    const int32_t field = link->field < 0 ? int32_t(xn::TextTextLanguages) : link->field;
    return SetValueCaption(FieldCaption(field), ObjectCaption(link->object));
}

int32_t TesLangTextBase::GetCurrentEntryIndex() const {
    int32_t index = -1;
    FindRecord(TextObject(), EditedLanguage(), &index);
    return index;
}

void TesLangTextBase::SelectLanguage(int32_t index) {
    const TObjectVector languages = GameLanguages();
    // A menu entry keeps the index from when the menu was built, so a language deleted since can
    // leave it past the end.
    if (index < 0 || size_t(index) >= languages.size()) {
        if (GetLogLevel() >= 0) Log(0, L"Language-index out of range: %d", index);
        return;
    }
    MakeEditedLanguage(languages[size_t(index)]);
    UpdateFromData();
}

void TesLangTextBase::OnTextctrlLanguageClick() {
    auto* menu = new Menu("", "", 0);
    const TObjectVector languages = GameLanguages();
    for (size_t i = 0; i < languages.size(); ++i) {
        const int32_t id = menu->Add(languages[i].GetName().c_str(), "");
        const int32_t index = int32_t(i);
        menu->Handlers(id).push_back([this, index] { SelectLanguage(index); });
    }
    // The menu lives as an empty child of the flag's control until the next
    // menu replaces it; a press opens its popup.
    if (languageMenu != nullptr) {
        // The old menu is taken out of the children before it is deleted, so no dead pointer stays
        // there. It goes when the next one opens and not in SelectLanguage, which runs inside one
        // of that menu's own handlers.
        RemoveChild(languageMenu);
        delete languageMenu;
    }
    languageMenu = menu;
    AddChild(menu);
    Event press(kEventLeftDown, nullptr);
    menu->ProcessEvent(&press);
}

bool TesLangTextBase::UpdateFromData() {
    if (!HasBinding()) {
        textLink->ClearObject();
        return true;
    }
    // SelectLanguage makes the first language the edited one and calls this method again, so
    // nothing is left to do here. MakeEditedLanguage must really set it, or the two calls would
    // repeat without end.
    if (EditedLanguage().IsEmpty() && !GameLanguages().empty()) {
        SelectLanguage(0);
        return true;
    }
    // While the flag is set, OnEdit ignores what the box announces, so filling it is not taken for
    // typing. The earlier value is put back at the end, so that a nested refresh does not clear
    // the flag for the outer one.
    const bool was = updating;
    updating = true;
    const TTesObjRef text = TextObject();
    // Reading never creates: a missing object or record shows empty, and
    // the first edit creates both by commands.
    const TTextRecord* record = FindRecord(text, EditedLanguage(), nullptr);
    // Stored texts mark a line break as "<br/>": "a<br/>b" shows as two lines, and WriteText turns
    // the breaks back when it stores the whole box.
    box->SetText(record != nullptr ? Replaced(record->text.c_str(), "<br/>", "\n") : std::string());
    ShowFlag();
    // The watch follows the text object of the moment, since the field may have been linked to
    // another one; -1 stands for the object as a whole.
    textLink->SetObject(text, -1);
    AfterRefresh();
    updating = was;
    return true;
}

void TesLangTextBase::ShowFlag() {
    std::string name = EditedLanguage().GetName().c_str();
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which the bytes of a non-ASCII letter can have as plain char.
    if (LowerCaseFlagNames())
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    const std::string picture = FlagPicture(SkinImagePath(), name);
    // Each refresh comes through here, so the picture is loaded only when its path has changed.
    if (picture == flagPath) return;
    flagPath = picture;
    flag->LoadImage(picture, "");
}

void TesLangTextBase::OnEdit(TextEdit* edit) {
    if (updating) return;
    // The edit is lent for this one call and must be forgotten afterwards, or a later ApplyToData
    // would take it for typing. Without kWriteOnChange nothing is written here, and a later
    // ApplyToData stores the whole box.
    pending = edit;
    if (flags & kWriteOnChange) ApplyToData();
    pending = nullptr;
}

bool TesLangTextBase::ApplyToData() {
    if (!HasBinding()) return true;
    const TTesObjRef language = EditedLanguage();
    if (language.IsEmpty()) return true;
    TTesObjRef text = TextObject();
    // A text object can be created only where a field can take the link to it; an empty text
    // without such a field has nowhere to go, and the method returns without a write.
    const bool create = text.IsEmpty() && !IsUnbound() && link->field >= 0;
    if (text.IsEmpty() && !create) return true;
    // One undo step: the created object, the appended record, the edit and
    // what the after-write callback adds, named as the field's edit. Typed
    // edits of one entry are one step, with the text object and the record
    // its first edit made.
    CommandGroup group(pending != nullptr ? &typedEntry.Writes() : nullptr, EditCaption(),
                       wholeWritesMerge ? CommandGroup::kRepeatsMerge : CommandGroup::kRepeatsStay);
    // WriteText sends out the link events before it returns, so they arrive while this flag is set
    // and HandleEvent drops them. Otherwise the control's own write would refill the box during
    // typing.
    writing = true;
    WriteText(text, language, create);
    writing = false;
    // Called before the group closes, so that its commands join the same undo step. WriteText
    // fills text by reference, so a created object counts here and a failed creation skips the
    // call.
    if (afterWrite && !text.IsEmpty()) afterWrite(link->object);
    group.Close();
    // An edit that queued no command begins no entry, as there would be no step for later typing
    // to join.
    if (pending != nullptr && group.Queued()) typedEntry.Begin();
    return true;
}

void TesLangTextBase::WriteText(TTesObjRef& text, const TTesObjRef& language, bool create) {
    const bool append = create || FindRecord(text, language, nullptr) == nullptr;
    if (create) {
        text = TEditCommand::CreateObject(eTexts, link->object, link->field).RunForObject();
        if (text.IsEmpty()) return;
    }
    if (append) AppendRecordCommand(text, language.GetRef().objectId).Run();
    // Looked up afresh, because the append has changed the list: in a list that had two records
    // the new one is at index 2.
    int32_t index = -1;
    const TTextRecord* record = FindRecord(text, language, &index);
    if (pending != nullptr) {
        // A typed edit is stored as position and change and not as a whole text; HandleEvent needs
        // both to place the caret when the edit is undone.
        TextUpdateCommand(text, *pending, index).Run();
    } else if (record != nullptr) {
        // The whole record is copied first because SetElement replaces it as one value; what it
        // holds besides the text would be lost otherwise.
        TTextRecord whole = *record;
        whole.text = TUtf8String::FromCStr(Replaced(box->GetText(), "\n", "<br/>").c_str());
        TEditCommand::SetElement(text, xn::TextTextLanguages, TCommandValue::Record(whole), index).Run();
    }
    DispatchLinkEvents();
    // A text object created just now: its later changes (undo) reach the box.
    if (textLink->object != text) textLink->SetObject(text, -1);
}

bool TesLangTextBase::HandleEvent(Event* event) {
    if (event == nullptr || event->type != kEventTesLink) return TesPanelCtrlBase::HandleEvent(event);
    if (writing) return true;
    const auto& change = static_cast<const TesLinkEvent&>(*event);
    if (change.kind == ON_CHANGE) {
        UpdateFromData();
        return true;
    }
    if (change.kind != ON_CHANGEFIELD) return true;
    // Both links report to this handler, so the sender is compared: only the bound link can
    // announce that the field now refers to another text.
    if (change.field != xn::TextTextLanguages && change.link == link) {
        // The bound object's own field (a link to another text object).
        UpdateFromData();
        return true;
    }
    if (change.field != xn::TextTextLanguages) return true;
    const CmdTextUpdate* update = FindTextUpdate(change.extra);
    UpdateFromData();
    // The caret moves only when the change was to the record shown here; an undo in another
    // language just refreshes the box.
    if (update == nullptr || change.index != GetCurrentEntryIndex()) return true;
    // True when the text is there after the step: an insertion done or redone, or a deletion
    // undone. Undoing the deletion of 3 characters at position 10 puts the caret at 13, and
    // undoing an insertion at 10 puts it at 10. The box must be filled before this, so that the
    // position fits the new text.
    const bool added = update->IsUndoing() == update->IsDeletion();
    const int32_t length = std::abs(update->Length());
    const uint64_t caret = uint64_t(update->Position() + (added ? length : 0));
    std::vector<TextCaret>& carets = box->GetCarets();
    carets.assign(1, TextCaret{caret, caret, caret, 0});
    return true;
}

TesLangTextCtrl::TesLangTextCtrl(bool scrolled) : TesLangTextBase("teslangctrl") {
    auto* sizer = new AlignSizer(0);
    SetSizer(sizer);
    if (scrolled) {
        auto* pane = new ScrollPane(box);
        pane->SetMinSize(10000.0f, 50.0f * UiScale());
        sizer->Add(pane, 0);
    } else {
        // A one-line row holds a name: Return and Tab end the entry (every
        // typed edit is written already) instead of breaking the name.
        box->SetSingleLine(true);
        sizer->Add(box, 0);
    }
    sizer->Add(flag, 1);
    // The current text language is shared, so this choice is not the control's own; it is made
    // only while none is set.
    if (CurrentTextLanguage().IsEmpty() && !GameLanguages().empty()) MakeEditedLanguage(GameLanguages().front());
}

TTesObjRef TesLangTextCtrl::EditedLanguage() const { return CurrentTextLanguage(); }

void TesLangTextCtrl::MakeEditedLanguage(const TTesObjRef& language) {
    // Both are set together, so that the language being edited and the current language stay the
    // same.
    SetCurrentTextLanguage(language);
    SetCurrentLanguage(language);
}

bool TesLangTextCtrl::HasBinding() const { return !IsUnbound() || (direct && !directText.IsEmpty()); }

TTesObjRef TesLangTextCtrl::TextObject() const {
    // A bound field goes before a text given through SetTextObject, which counts only while the
    // control is unbound.
    if (!IsUnbound()) return TesLangTextBase::TextObject();
    return direct ? directText : TTesObjRef();
}

void TesLangTextCtrl::SetTextObject(const TTesObjRef& text) {
    direct = true;
    directText = text;
    textLink->SetObject(text, -1);
}

void TesLangTextCtrl::AfterRefresh() {}

TesLangTextCtrlEx::TesLangTextCtrlEx(int32_t form) : TesLangTextBase("teslangctrl") {
    auto* sizer = new AlignSizer(1);
    SetSizer(sizer);
    sizer->Add(new ScrollPane(box), 0);
    auto* row = new AlignSizer(0);
    sizer->AddSizer(row, 1);
    speech = new TesPathCtrl(1);
    // The speech path writes through its own binding, not the panel's.
    speech->SetFlags(TesControl::kWriteOnChange);
    row->Add(speech, 0);
    if (form != 1)
        row->Add(flag, 1);
    else
        flag->SetVisible(false);
    dialogButton = new Bitmap(SkinImagePath() + "toolbar/play16" + (UiScale() == 1.0f ? ".png" : ".svg"), "");
    dialogButton->SetTooltip(tr("TextCtrlPreviewDialog"));
    row->Add(dialogButton, 2);
    dialogButton->clickHandlers.push_back([this] { OpenPreviewDialog(); });
    if (form == 1) {
        // The hidden flag is in no sizer here, yet ShowFlag still loads pictures into it, so it is
        // made a child directly. This form has no inline preview; Draw and SetMode test its parts
        // for null.
        AddChild(flag);
        return;
    }
    previewBox = new TextBox;
    previewBox->SetMultiLine(true);
    previewBox->SetMinSize(kUnsetSize, 100);
    sizer->Add(previewBox, 2);
    auto* controls = new AlignSizer(0);
    sizer->AddSizer(controls, 3);
    previewLabel = new Label(tr("TextPreview"));
    play = new Bitmap(SkinImagePath() + "toolbar/play16" + (UiScale() == 1.0f ? ".png" : ".svg"), "");
    stop = new Bitmap(SkinImagePath() + "toolbar/stop16.png", "");
    skip = new Bitmap(SkinImagePath() + "toolbar/skip16.png", "");
    play->SetTooltip(tr("TextPreviewPlay"));
    stop->SetTooltip(tr("TextPreviewStop"));
    skip->SetTooltip(tr("TextPreviewSkip"));
    controls->Add(previewLabel, 0);
    controls->Add(play, 1);
    controls->Add(stop, 2);
    controls->Add(skip, 3);
    play->clickHandlers.push_back([this] { StartPreview(); });
    stop->clickHandlers.push_back([this] { StopPreview(); });
    skip->clickHandlers.push_back([this] { SkipPreview(); });
}

TesLangTextCtrlEx::~TesLangTextCtrlEx() { ReleasePreview(); }

void TesLangTextCtrlEx::ReleasePreview() {
    if (preview == nullptr) return;
    // The preview works on previewActive, so it is stopped and deleted before that object. The
    // object is made and deleted directly and not by commands like the edits.
    preview->Stop();
    delete preview;
    preview = nullptr;
    if (!previewActive.IsEmpty()) previewActive.DeleteObject();
    previewActive = TTesObjRef();
}

void TesLangTextCtrlEx::StartPreview() {
    const TTesObjRef text = TextObject();
    TTessarline* data = text.GetRoot();
    if (text.IsEmpty() || data == nullptr) return;
    // The preview shows the edited language, which stays the engine's.
    SetCurrentLanguage(EditedLanguage());
    // A preview still running is released first, so that its active object is deleted before the
    // member takes the next one.
    ReleasePreview();
    previewActive = data->CreateActiveObject(eActiveTexts, text);
    if (previewActive.IsEmpty()) return;
    preview = new TSText(previewActive, text, EditorSoundInterface(), false);
    preview->Start(0, 0, TTesObjRef());
}

void TesLangTextCtrlEx::OpenPreviewDialog() {
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) return;
    TextPreviewDialog* dialog = NewTextPreviewDialog();
    if (dialog == nullptr) return;
    TesLangTextCtrlEx* shown = dialog->GetTextCtrl();
    // The current language, and the dialog's own inline preview.
    shown->SetMode(1);
    if (IsUnbound())
        shown->SetObject(TTesObjRef(), -1);
    else
        shown->SetObject(GetObject(), fieldId);
    // Comes after SetObject, since StartPreview takes its text from the binding and returns at
    // once without one.
    shown->StartPreview();
    dialog->ShowModal(root, nullptr);
}

void TesLangTextCtrlEx::StopPreview() {
    // Stopping keeps the preview and its active object; the next start or the destructor releases
    // them.
    if (preview != nullptr) preview->Stop();
}

void TesLangTextCtrlEx::SkipPreview() {
    if (preview != nullptr) preview->NextPart();
}

std::string TesLangTextCtrlEx::PreviewText() const {
    return preview != nullptr ? previewActive.GetStringWx(xn::TextCurrentText).ToUtf8() : std::string();
}

void TesLangTextCtrlEx::Draw() {
    TesLangTextBase::Draw();
    // The preview is moved on from here, with the same amount at each draw, so its pace follows
    // the drawing.
    if (preview != nullptr) preview->Update(16);
    if (play == nullptr) return;
    const std::string shown = PreviewText();
    if (previewBox->IsVisible() && previewBox->GetText() != shown) previewBox->SetText(shown);
    // An empty preview text counts as not playing: play is enabled then, and stop and skip while a
    // text shows.
    play->SetEnabled(enabledWanted && shown.empty());
    stop->SetEnabled(enabledWanted && !shown.empty());
    skip->SetEnabled(enabledWanted && !shown.empty());
}

void TesLangTextCtrlEx::SetMode(int32_t mode) {
    // Set before the language is checked, because EditedLanguage depends on it. Modes 2 and 3 edit
    // the translation language, and modes 1 and 3 have the inline preview: clearing bit 1 turns 3
    // into 1 and 2 into 0.
    translation = mode == 2 || mode == 3;
    if (EditedLanguage().IsEmpty() && !GameLanguages().empty()) SelectLanguage(0);
    const bool inlinePreview = (mode & ~2) == 1;
    dialogButton->SetVisible(!inlinePreview);
    for (Component* c : std::initializer_list<Component*>{previewBox, previewLabel, play, stop, skip})
        if (c != nullptr) c->SetVisible(inlinePreview);
}

TTesObjRef TesLangTextCtrlEx::EditedLanguage() const {
    return translation ? EditorTranslationLanguage() : CurrentTextLanguage();
}

void TesLangTextCtrlEx::MakeEditedLanguage(const TTesObjRef& language) {
    // Only the translation language changes; the current text language, which other controls edit,
    // is left as it is.
    if (translation) {
        SetEditorTranslationLanguage(language);
        return;
    }
    SetCurrentTextLanguage(language);
    SetCurrentLanguage(language);
}

TTesObjRef TesLangTextCtrlEx::TextObject() const { return TesLangTextBase::TextObject(); }

void TesLangTextCtrlEx::SetObject(const TTesObjRef& object, int32_t fieldId) {
    TesLangTextBase::SetObject(object, fieldId);
    BindSpeech();
}

// The record index changes with the language and with the text object, so the speech path is bound
// again after each refresh.
void TesLangTextCtrlEx::AfterRefresh() { BindSpeech(); }

void TesLangTextCtrlEx::BindSpeech() {
    const TTesObjRef text = TextObject();
    // The index is -1 while the language has no record.
    speech->SetLanguageObject(text, GetCurrentEntryIndex(), xn::TextTextLanguages);
}
