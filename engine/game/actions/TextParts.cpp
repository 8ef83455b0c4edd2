// The built-in parts that show speech and object texts and wait for them,
// start and stop dialogs, skip the current text, and switch comment sets,
// fonts, the language, the text output and the text speed. The texts are
// the game control's; these parts start them, wait for them and end them.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/PartContext.h"
#include "game/actions/RunningActions.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/TDialogDisplay.h"
#include "game/scenes/THText.h"
#include "game/services/TRunningInstances.h"
#include "lua/ObjectReferences.h"
#include "platform/Log.h"

namespace {

// Texts are the running game's: without a game control (a data check, a
// test of the step loop) the text parts do nothing.
TRunningInstances* TextControl() {
    // Looked up anew on each call and null when no control exists, so callers test the result
    // before using it.
    return GetRunningInstances();
}

// Reads the field first: a part that sets the value already there makes no SetInt call at all.
void SetIntIfChanged(TTesObjRef object, int32_t field, int32_t value) {
    if (object.GetInt(field) != value) object.SetInt(field, value, kSetChanged);
}

// Same rule as SetIntIfChanged, for links.
void SetLinkIfChanged(TTesObjRef object, int32_t field, const TTesObjRef& value) {
    if (object.GetLink(field) != value) object.SetLink(field, value, true);
}

void StartDialog(TPartContext& c) {
    TRunningInstances* instances = TextControl();
    // StopDialog sets DialogStopped on the run of the current dialog action. Once it is set, later
    // Start dialog parts of that run open nothing.
    if (c.action.DialogStopped || instances == nullptr) return;
    instances->OpenDialog(c.Link(xn::ActionPartLink));
}

// Works in two steps: the control closes the dialog on screen, then the run of the game's current
// dialog action is flagged. The flag is set even without a text control, and nothing is flagged
// when that action is not running.
void StopDialog(TPartContext& c) {
    if (TRunningInstances* instances = TextControl()) instances->CloseDialog();
    const TTesObjRef dialogAction = c.game.GetLink(xn::GameCurrentDialogAction);
    if (dialogAction.IsEmpty()) return;
    if (TGAction* running = GetRunningAction(dialogAction)) running->DialogStopped = true;
}

// A speech text waits until it ends; a background text is only started.
void RunShowText(TPartContext& c, THCharacter* speaker, const TTextDisplay& display, bool background) {
    const TTesObjRef text = c.Link(xn::ActionPartLink);
    TRunningInstances* running = TextControl();
    if (running == nullptr) return;
    TRunningInstances& instances = *running;
    // A background text never sets wait, so the list goes on at once. While skipping it is not
    // shown at all.
    if (background) {
        if (!c.skip) instances.ShowRunningText(text, speaker, display);
        return;
    }
    // A text begun before the skip is stopped here; one not yet begun is never shown. Clearing the
    // started mark leaves the part ready for its next run.
    if (c.skip) {
        if (c.Started()) instances.StopText(text);
        c.SetStarted(false);
        return;
    }
    // The part is called again each frame while it waits, so the started mark keeps it from
    // showing the text a second time.
    if (!c.Started()) {
        instances.ShowSpeechText(text, speaker, display);
        c.SetStarted(true);
    }
    // Also asked in the call that has just shown the text: if it did not become the current one,
    // the part ends at once instead of waiting.
    if (instances.IsCurrentText(text)) {
        c.wait = true;
        return;
    }
    c.SetStarted(false);
}

void ShowText(TPartContext& c) {
    TTextDisplay display;
    display.alignment = c.game.GetInt(xn::GameTextAlignment);
    TRunningInstances* instances = TextControl();
    // Without a control the speaker stays null, and RunShowText then returns before it would use
    // it.
    THCharacter* speaker = instances ? instances->FindCharacter(c.Link(xn::ActionPartAltLink)) : nullptr;
    RunShowText(c, speaker, display, c.Int(xn::ActionPartInt) != 0);
}

// Has no speaker: the alternative link holds the font here. ActionPartInt and ActionPartAltInt
// hold the point, so the background flag sits in ActionPartAltInt2 instead of ActionPartInt as in
// ShowText.
void ShowTextXy(TPartContext& c) {
    TTextDisplay display;
    display.alignment = c.game.GetInt(xn::GameSpeakerTextAlignment);
    display.position = wxPoint(c.Int(xn::ActionPartInt), c.Int(xn::ActionPartAltInt));
    display.font = c.Link(xn::ActionPartAltLink);
    RunShowText(c, nullptr, display, c.Int(xn::ActionPartAltInt2) != 0);
}

// An empty alternative link means the game's current character at the moment the part runs.
TTesObjRef CharacterOrCurrent(const TPartContext& c) {
    const TTesObjRef character = c.Link(xn::ActionPartAltLink);
    return character.IsEmpty() ? c.game.GetLink(xn::GameCurrentCharacter) : character;
}

void ChangeCommentset(TPartContext& c) {
    const TTesObjRef set = c.Link(xn::ActionPartLink);
    // Without a set the character keeps the one it has.
    if (set.IsEmpty()) return;
    SetLinkIfChanged(CharacterOrCurrent(c), xn::CharacterCurrentCommentSet, set);
}

void ChangeLanguage(TPartContext& c) {
    SetLinkIfChanged(c.game, xn::GameStandardLanguage, c.Link(xn::ActionPartLink));
}

void ChangeFont(TPartContext& c) {
    SetLinkIfChanged(CharacterOrCurrent(c), xn::CharacterFont, c.Link(xn::ActionPartLink));
}

void SkipCurrentText(TPartContext&) {
    if (TRunningInstances* instances = TextControl()) instances->SkipText();
}

void SetTextOutput(TPartContext& c) {
    const int32_t output = c.Int(xn::ActionPartInt);
    // Only 0, 1 and 2 are accepted; with 3 or -1 the setting stays as it was, without a message.
    if (output < 0 || output > 2) return;
    SetIntIfChanged(c.game, xn::GameTextOutput, output);
}

void SetTextSpeed(TPartContext& c) {
    const TTesObjRef value = c.Link(xn::ActionPartLink);
    // A linked value wins over the part's own number and is read when the part runs, so a script
    // can vary the speed through it.
    SetIntIfChanged(c.game, xn::GameTextSpeed, value.IsEmpty() ? c.Int(xn::ActionPartInt) : value.GetInt(xn::ValueInt));
}

void WarnObjectText(const TPartContext& c, const wchar_t* format) {
    if (GetLogLevel() > 0) Log(1, format, c.action.ActionRef.GetNamePath(3).wc_str(), c.ActionId());
}

void ShowObjectText(TPartContext& c) {
    TTesObjRef font;
    const wxString reference = c.Part().GetStringWx(xn::ActionPartString);
    // An empty reference, one that does not parse and one that names nothing all fall back to the
    // game's object font.
    if (reference.IsEmpty() || !ParseObjectReference(reference, font, false) || font.IsEmpty())
        font = c.game.GetLink(xn::GameObjectFont);
    TTextDisplay display;
    // The part's numbering differs from that of the display: 1 and 2 change places, so a stored 1
    // becomes alignment 2. A number outside 0 to 2 is logged and shown with alignment 0.
    switch (c.Int(xn::ActionPartAltInt2)) {
    case 0: display.alignment = 0; break;
    case 1: display.alignment = 2; break;
    case 2: display.alignment = 1; break;
    default:
        display.alignment = 0;
        WarnObjectText(c, L"Invalid alignment for text in 'Display object text' action part of action '%s' "
                          L"(data id: %d).");
        break;
    }
    // Only a warning: the text is still handed to the control with the empty font.
    if (font.IsEmpty())
        WarnObjectText(c, L"No object font set. The text in 'Display object text' action part of action '%s' "
                          L"(data id: %d) will not be visible.");
    display.font = font;
    display.position = wxPoint(c.Int(xn::ActionPartInt), c.Int(xn::ActionPartAltInt));
    if (TRunningInstances* instances = TextControl())
        instances->ShowObjectText(c.Link(xn::ActionPartLink), c.Link(xn::ActionPartAltLink), display);
}

void HideObjectText(TPartContext& c) {
    if (TRunningInstances* instances = TextControl())
        instances->StopBackgroundTextOf(c.Link(xn::ActionPartLink));
}

void WaitonCharacterText(TPartContext& c) {
    TRunningInstances* instances = TextControl();
    if (c.skip || instances == nullptr) return;
    THCharacter* character = instances->GetCharacter(c.Link(xn::ActionPartLink));
    // With no such character there is nothing to wait for, and the list goes on.
    if (character == nullptr) return;
    // Evaluated again each frame, so the part ends in the first step in which the character no
    // longer speaks.
    c.wait = instances->IsSpeaking(character->GetDataObject());
}

void WaitonNarrationText(TPartContext& c) {
    TRunningInstances* instances = TextControl();
    if (c.skip || instances == nullptr) return;
    // Narration is told from speech by having no owner, so a text with an owner does not hold this
    // part.
    c.wait = instances->HasTextWithoutOwner();
}

} // namespace

void AddTextParts(TPartTable& table) {
    using namespace linkkind;
    // The first list of kinds is for ActionPartLink, the second for ActionPartAltLink. They must
    // fit what the functions above read from these fields: Show text, for instance, takes its
    // speaker from the alternative link.
    SetCase(table, ac::StartDialog, StartDialog, L"Start dialog", {&kDialog});
    SetCase(table, ac::StopDialog, StopDialog, L"Stop dialog");
    SetCase(table, ac::ShowText, ShowText, L"Show text", {&kText}, {&kCharacter});
    SetCase(table, ac::ChangeCommentset, ChangeCommentset, L"Change comment set", {&kCommentSet},
            {&kCharacter});
    SetCase(table, ac::ChangeLanguage, ChangeLanguage, L"Change language", {&kLanguage});
    SetCase(table, ac::ShowTextXy, ShowTextXy, L"Show text at a point", {&kText}, {&kFont});
    SetCase(table, ac::ChangeFont, ChangeFont, L"Change font", {&kFont}, {&kCharacter});
    SetCase(table, ac::SkipCurrentText, SkipCurrentText, L"Skip current text");
    SetCase(table, ac::SetTextOutput, SetTextOutput, L"Set text output");
    SetCase(table, ac::SetTextSpeed, SetTextSpeed, L"Set text speed", {&kValue});
    SetCase(table, ac::ShowObjectText, ShowObjectText, L"Show object text", {&kText},
            {&kObject, &kCharacter});
    SetCase(table, ac::HideObjectText, HideObjectText, L"Hide object text", {&kObject, &kCharacter});
    SetCase(table, ac::WaitonCharacterText, WaitonCharacterText, L"Wait on character text", {&kCharacter});
    SetCase(table, ac::WaitonNarrationText, WaitonNarrationText, L"Wait on narration text");
}
