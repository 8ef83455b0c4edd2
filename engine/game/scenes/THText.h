#pragma once

// A displayed text as the game control keeps it: its active-text object
// (whose TextActive tells whether it is still shown), its text, speaker and
// owner, the entity it is drawn on, its drawing and its clicks. Its parts,
// timing, markup and hooks join this class; until then a text has one part,
// takes no click and has no transitions, and tests put their own behaviour
// in through the virtual operations.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <string>

class TGCharacter;

// What a text is shown with: the display parameters (an int and two further
// values), its font, the mode pair of flags and the final flag, handed on
// unchanged.
struct TTextDisplay {
    int32_t parameter = 0;
    float first = 0.0f;
    float second = 0.0f;
    TTesObjRef font;
    bool speakerMode = false;
    bool ownedMode = false;
    bool flag = false;
};

class THText {
public:
    THText() = default;
    // activeText is the text's fresh object of the active-text table; owner
    // is written into its TextOwner.
    THText(const TTesObjRef& activeText, const TTesObjRef& text, TGCharacter* speaker,
           const TTesObjRef& owner, const TTextDisplay& display);
    virtual ~THText();
    THText(const THText&) = delete;
    THText& operator=(const THText&) = delete;

    // TextActive of its active-text object.
    bool IsActive() const;
    // The speaking character, or null.
    TGCharacter* GetOwner() const { return m_speaker; }
    // The object that owns a background text; empty for others.
    TTesObjRef GetOwnerObject() const;
    const TTesObjRef& GetTextObject() const { return m_text; }
    const TTesObjRef& GetActiveObject() const { return m_activeText; }
    const TTextDisplay& GetDisplay() const { return m_display; }
    void Render() {}
    // On an entity: the entity's transform and alpha.
    void Render(const float*, float) {}
    // The frame time in milliseconds.
    void Update(int32_t) {}

    // The entity it is drawn on; -1 none.
    int32_t GetEntity() const { return m_entity; }
    void AttachToEntity(int32_t entity) { m_entity = entity; }
    void DetachFromEntity(int32_t entity);

    // Runs the Lua function of a clickable part under the position; true
    // when one took the click.
    virtual bool TextClickHandler(const wxPoint& position);
    // Ends the running transitions at once; true when there were any.
    virtual bool CompleteTransitions();
    // Moves on to the next part; past the last one the text is no longer
    // active.
    virtual void NextPart();

private:
    TTesObjRef m_activeText;
    TTesObjRef m_text;
    TGCharacter* m_speaker = nullptr;
    TTextDisplay m_display;
    int32_t m_entity = -1;
};

// The Lua functions the text code calls with a text's object when a
// displayed text starts or ends; empty: no call.
void SetTextStartedHandlerName(const std::string& name);
void SetTextStoppedHandlerName(const std::string& name);
const std::string& GetTextStartedHandlerName();
const std::string& GetTextStoppedHandlerName();
