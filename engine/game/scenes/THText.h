#pragma once

// A displayed text as the game control keeps it: the text on screen (TGText)
// listening to its active-text object, so that a script moving the text
// locks its position. The game control creates texts on the heap; every
// living text is in one list, which menus pause and resume.

#include "data/store/TEventHandlerInterface.h"
#include "game/scenes/TGText.h"

#include <vector>

class THText : public TGText, public TEventHandlerInterface {
public:
    // activeText is the text's fresh object of the active-text table.
    THText(const TTesObjRef& activeText, const TTesObjRef& text, TGCharacter* speaker,
           const TTesObjRef& owner, const TTextDisplay& display);
    // The restore form: the game control calls RestoreFromData next.
    THText(const TTesObjRef& activeText, const TTesObjRef& text);
    ~THText() override;

    // The object that owns a background text; empty for others.
    TTesObjRef GetOwnerObject() const;
    const TTextDisplay& GetDisplay() const { return m_display; }
    // On the screen, in front of the scene.
    void Render() { Draw(nullptr, 1.0f, false, wxPoint(-1, -1), -1); }
    // On an entity: its transform places the text, its alpha fades it.
    void Render(const float* matrix, float alpha) { Draw(matrix, alpha, false, wxPoint(-1, -1), -1); }
    void Draw(const float* matrix, float opacity, bool skipHooks, const wxPoint& position, int32_t alignment);
    // Places the text above its speaker, inside the visible area.
    void UpdatePosition();
    void HandleEvent(int32_t fieldId, TTessarlineObject* object) override;

private:
    bool CallPositionHook();
    bool CallRenderHook(const wxPoint& position, float opacity);
    bool CallScriptRenderHooks(const wxPoint& position, float opacity);
    wxPoint ScreenOffset() const;

    TTextDisplay m_display;
};

// Where a block of w × h goes for a speaker whose picture covers P: above
// it, or beside it on the roomier side when there is no room above; then
// pushed inside the bounds B, never cut. With alignment 2 the point is the
// block's top centre, else its top left.
wxPoint PlaceTextBlock(const TRect& P, const TRect& B, int32_t w, int32_t h, int32_t alignment);

// Every living text, in creation order.
const std::vector<THText*>& AllTexts();
// A menu scene pauses every text; leaving it resumes them and the talking of
// their idle speakers.
void PauseAllTexts();
void ResumeAllTexts();
// The idle speakers of the scene talk again.
void ResumeSpeakersInScene(const TTesObjRef& scene);
