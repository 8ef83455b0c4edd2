#pragma once

// The running instances of the game's data objects that the game control
// keeps, for the parts below it: the characters, the interfaces, and the
// texts and dialogs they show; and the entity of any object's running
// instance.

#include "data/store/TTesObjRef.h"

#include <cstdint>
#include <memory>
#include <vector>

class TDialogDisplay;
class THCharacter;
class THInterface;
struct TTextDisplay;

class TRunningInstances {
public:
    // Characters: instances of the character data objects. GetCharacter and
    // FindCharacter give the current character for an empty handle or an
    // object without an instance; FindCharacterOrNull gives null then.
    virtual THCharacter* GetCurrentCharacter() const = 0;
    virtual const std::vector<std::unique_ptr<THCharacter>>& GetCharacters() const = 0;
    virtual THCharacter* GetCharacter(const TTesObjRef& character) const = 0;
    THCharacter* FindCharacter(const TTesObjRef& character) const { return GetCharacter(character); }
    virtual THCharacter* FindCharacterOrNull(const TTesObjRef& character) const = 0;
    virtual THCharacter* GetScrollCharacter() const = 0;
    // The glide toward the character stops where it is.
    virtual void ScrollToCharacter(THCharacter* character) = 0;
    virtual void SetCurrentCharacter(const TTesObjRef& character, bool withTransition,
                                     const TTesObjRef& scene) = 0;
    // The entity of a data object's running instance; -1 when none.
    virtual int32_t GetEntityOfObject(const TTesObjRef& object) const = 0;

    // Every running interface, owned; the current character's, in drawing
    // order; the instance of an interface object.
    virtual const std::vector<std::unique_ptr<THInterface>>& GetInterfaces() const = 0;
    virtual std::vector<THInterface*> GetInterfaceList() const = 0;
    virtual THInterface* FindInterface(const TTesObjRef& interface) const = 0;
    virtual void UpdateInterfaces(bool placeAtMouse, THInterface* interface) = 0;
    virtual void RefreshHover() = 0;

    // Running texts and dialogs.
    virtual TDialogDisplay& GetDialogDisplay() = 0;
    virtual void OpenDialog(const TTesObjRef& dialog) = 0;
    virtual void CloseDialog() = 0;
    // Ends or advances the current speech text, no sooner than the game's
    // least delay between skips.
    virtual void SkipText() = 0;
    // The speaker's first running text and the current speech text end; the
    // new text becomes the speech text when it is active.
    virtual void ShowSpeechText(const TTesObjRef& text, THCharacter* speaker,
                                const TTextDisplay& display) = 0;
    // A speaker already speaking starts nothing; an owner's older text is
    // replaced.
    virtual void ShowRunningText(const TTesObjRef& text, THCharacter* speaker,
                                 const TTextDisplay& display) = 0;
    virtual void ShowObjectText(const TTesObjRef& text, const TTesObjRef& owner,
                                const TTextDisplay& display) = 0;
    // Ends the first running text showing the text object, or the speech
    // text when it shows it.
    virtual void StopText(const TTesObjRef& text) = 0;
    virtual void StopBackgroundTextOf(const TTesObjRef& owner) = 0;
    // The character's speech text is active or one of its running texts is.
    virtual bool IsSpeaking(const TTesObjRef& character) const = 0;
    // The speech text shows the text object and is active.
    virtual bool IsCurrentText(const TTesObjRef& text) const = 0;
    // An active speech text, or a dialog on screen, holds the current
    // character where it is.
    virtual bool CanSkipText() const = 0;
    virtual bool HasTextWithoutOwner() const = 0;

protected:
    ~TRunningInstances() = default;
};

// The running game control's; null when none runs.
TRunningInstances* GetRunningInstances();
