#pragma once

// Field controls of a per-language text: the record of one language in a
// text object's TextTextLanguages list, edited in a multi-line box. Every
// edit the author types is one textUpdate command (one undo step); undo and
// redo come back as notices and move the caret to the edit. Showing a text
// never changes the project: a missing text object or record is created by
// commands of the first edit's undo group. The flag button opens the menu of
// the game's languages.
//
// TesLangTextCtrl edits the editor's current language of a text reached
// through a link field of the bound object (or handed over directly);
// TesLangTextCtrlEx adds the record's speech file and can edit the
// translation language instead (SetMode). UI thread only.

#include "datalayer/EditCommand.h"
#include "window/TesControl.h"
#include "window/TypedEntry.h"

#include <cstdint>
#include <string>
#include <vector>

class Bitmap;
class Label;
class TSText;
class ScrollPane;
class TesPathCtrl;
class TextBox;
struct TextEdit;
struct TTextRecord;

// The flag picture of a language name under the skin's picture folder:
// "languages/lang_<name>.png", else the picture of the first of de, en, fr,
// es, pt that the name contains, else "languages/lang_none.png". A name that
// could leave the folder ("/", "\\" or "..") gets lang_none.png.
std::string FlagPicture(const std::string& skinFolder, const std::string& name);
// The textUpdate command of one edit of the record at index.
TEditCommand TextUpdateCommand(const TTesObjRef& text, const TextEdit& edit, int32_t index);
// The languages of the game in table order.
TObjectVector GameLanguages();

class TesLangTextBase : public TesPanelCtrlBase {
public:
    explicit TesLangTextBase(const char* skinName);
    ~TesLangTextBase() override;

    bool HandleEvent(Event* event) override;
    bool UpdateFromData() override;
    bool ApplyToData() override;
    // Enabled while wished and bound (a direct text counts as bound).
    void SetEnabled(bool on) override {
        enabledWanted = on;
        enabled = on && HasBinding();
    }

    // Makes the language at the index of the Languages table the edited one.
    void SelectLanguage(int32_t index);
    // The language menu of the flag button.
    void OnTextctrlLanguageClick();
    // The record's position in the text object's list, -1 when none.
    int32_t GetCurrentEntryIndex() const;
    // The text object, or empty (never creates).
    virtual TTesObjRef TextObject() const;
    TextBox* GetTextBox() const { return box; }
    Bitmap* GetFlagButton() const { return flag; }
    const std::string& GetFlagPath() const { return flagPath; }
    class Menu* GetLanguageMenu() const { return languageMenu; }
    // Two whole writes of the text in a row, each with the renames the
    // after-write callback adds, are one undo step (the owner's names follow
    // the text); typed edits are joined as one entry either way.
    void SetWholeWritesMerge(bool on) { wholeWritesMerge = on; }

protected:
    // The language this control edits.
    virtual TTesObjRef EditedLanguage() const = 0;
    virtual void MakeEditedLanguage(const TTesObjRef& language) = 0;
    // Whether names are lower-cased for the flag picture.
    virtual bool LowerCaseFlagNames() const { return true; }
    virtual bool HasBinding() const { return !IsUnbound(); }
    virtual void AfterRefresh() {}
    void ShowFlag();
    void OnEdit(TextEdit* edit);
    // The write's commands: the text object when create (text set to it,
    // empty when it could not be made), the language's record, the edit.
    void WriteText(TTesObjRef& text, const TTesObjRef& language, bool create);
    // The undo list's name of an edit: the bound field of the bound object.
    wxString EditCaption() const;

    TextBox* box = nullptr;
    Bitmap* flag = nullptr;
    TDataLink* textLink = nullptr; // owned
    std::string flagPath;
    TextEdit* pending = nullptr;
    class Menu* languageMenu = nullptr; // a child while it lives
    TypedEntry typedEntry;
    bool wholeWritesMerge = false;
};

class TesLangTextCtrl : public TesLangTextBase {
public:
    explicit TesLangTextCtrl(bool scrolled);

    // Direct mode: the text object itself, not one reached through a field.
    void SetTextObject(const TTesObjRef& text);
    TTesObjRef GetTextObject() const { return TextObject(); }
    TTesObjRef TextObject() const override;

protected:
    TTesObjRef EditedLanguage() const override;
    void MakeEditedLanguage(const TTesObjRef& language) override;
    bool HasBinding() const override;
    void AfterRefresh() override;

private:
    bool direct = false;
    TTesObjRef directText;
};

class TesLangTextCtrlEx : public TesLangTextBase {
public:
    // 1: the compact form (box, speech path, dialog button).
    explicit TesLangTextCtrlEx(int32_t form);
    ~TesLangTextCtrlEx() override;

    void Draw() override;
    // Plays the text in the edited language as the game shows it, page by
    // page, advanced 16 ms per drawn frame; a running preview is replaced.
    void StartPreview();
    // The dialog button: the text in a preview dialog of its own, bound to
    // the same object and field, its preview started.
    void OpenPreviewDialog();
    void StopPreview();
    void SkipPreview();
    TSText* GetPreview() const { return preview; }
    // The page the preview shows now; empty without one.
    std::string PreviewText() const;
    Bitmap* GetPlayButton() const { return play; }
    Bitmap* GetStopButton() const { return stop; }
    Bitmap* GetSkipButton() const { return skip; }
    TextBox* GetPreviewBox() const { return previewBox; }

    void SetMode(int32_t mode);
    bool IsTranslationMode() const { return translation; }
    void SetObject(const TTesObjRef& object, int32_t fieldId = -1) override;
    TTesObjRef TextObject() const override;
    TesPathCtrl* GetSpeechPath() const { return speech; }
    Bitmap* GetDialogButton() const { return dialogButton; }

protected:
    TTesObjRef EditedLanguage() const override;
    void MakeEditedLanguage(const TTesObjRef& language) override;
    bool LowerCaseFlagNames() const override { return false; }
    void AfterRefresh() override;

private:
    void BindSpeech();
    void ReleasePreview();

    bool translation = false;
    TesPathCtrl* speech = nullptr;
    Bitmap* dialogButton = nullptr;
    // Full form only: the inline preview's widgets.
    TextBox* previewBox = nullptr;
    Label* previewLabel = nullptr;
    Bitmap* play = nullptr;
    Bitmap* stop = nullptr;
    Bitmap* skip = nullptr;
    TSText* preview = nullptr; // owned
    TTesObjRef previewActive;  // its active text object
};
