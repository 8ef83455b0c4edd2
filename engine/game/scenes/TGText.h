#pragma once

// A displayed text on screen: the data-side text (parts, timing, speech) with
// its markup, its lines and their widths, its speaker, where it stands and
// the script hooks around it. The speaker's text goes above the speaker and
// is kept inside the visible area (a background text inside the scene).

#include "data/store/TTesObjRef.h"
#include "game/services/TTextDisplay.h"
#include "platform/Geometry.h"
#include "platform/wxString.h"
#include "text/TSText.h"
#include "text/TextMarkup.h"

#include <cstdint>
#include <string>
#include <vector>

class TGCharacter;
struct TTalkFrame;

class TGText : public TSText {
public:
    TGText(const TTesObjRef& activeText, const TTesObjRef& text, bool speech);
    ~TGText() override;

    void Setup(TGCharacter* speaker, const TTesObjRef& owner, const TTextDisplay& display);
    void Stop() override;
    void Update(int32_t delta) override;
    void NextPart() override;

    // The speaking character, or null.
    TGCharacter* GetOwner() const { return m_speaker; }
    const TTesObjRef& GetActiveObject() const { return m_activeText; }
    // TextActive of its active-text object.
    bool IsActive() const;
    const std::vector<wxString>& GetLines() const { return m_markup.lines; }
    const std::vector<int32_t>& GetLineWidths() const { return m_lineWidths; }
    const TTextMarkup& GetMarkup() const { return m_markup; }
    bool IsPaused() const { return m_paused; }
    // The lip-sync timing of the speech as the speaker's talking takes it.
    std::vector<TTalkFrame> TalkTimeline() const;

    // Runs the click handler of a hover tag under the position; true when
    // one took the click.
    virtual bool TextClickHandler(const wxPoint& position);
    // Ends the running transitions at once; true when there were any.
    virtual bool SkipTransitions();
    void SaveElapsed();
    void RestoreFromData(TGCharacter* speaker);
    // The speaker's speech pan in percent (-factor at the left edge of the
    // view, +factor at the right).
    static int32_t ComputeSpeechPan(const TGCharacter& speaker);

    // The entity whose text component points at this text; -1 none.
    int32_t GetEntity() const { return m_entity; }
    void SetEntity(int32_t entity) { m_entity = entity; }
    void ClearEntity(int32_t entity);

protected:
    void PrepareText();
    void DetachFromEntity();
    void CallStoppedHandler();
    // Logs, with its words, a text that no loaded font can draw.
    void ReportMissingFont() const;

    bool m_positionLocked = false;
    std::vector<int32_t> m_lineWidths;
    bool m_positionComputed = false;
    bool m_sceneScaled = false;
    TGCharacter* m_speaker = nullptr;
    int32_t m_entity = -1;
    TTextMarkup m_markup;
};

// The Lua functions the displayed texts call; an empty name calls nothing.
void SetTextStartedHandlerName(const std::string& name);
void SetTextStoppedHandlerName(const std::string& name);
const std::string& GetTextStartedHandlerName();
const std::string& GetTextStoppedHandlerName();
