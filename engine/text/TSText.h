#pragma once

// The data side of a running text: the wording and speech file for the
// current languages, value references substituted, the wording cut into
// parts at pause tags with each part's display time, the speech played and
// waited for, and the lip-sync timing of the speech. The displayed texts
// derive from it and call the base operations.

#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"
#include "text/LipSync.h"

#include <cstdint>

class TTessarline;
class TTextSoundSystem;

constexpr int32_t kMillisecondsPerCharacter = 130;

class TSText {
public:
    TSText(const TTesObjRef& activeText, const TTesObjRef& text, TTextSoundSystem* sound, bool timed);
    virtual ~TSText();
    TSText(const TSText&) = delete;
    TSText& operator=(const TSText&) = delete;

    virtual void SetText(const TTesObjRef& text);
    // mode 0 wording and speech, 1 speech only, 2 wording only.
    virtual void Start(int32_t mode, int32_t pan, const TTesObjRef& owner);
    virtual void Stop();
    virtual void Update(int32_t delta);
    virtual void NextPart();
    // The entry that skipping uses, whatever a subclass makes of NextPart.
    void NextPartPlain() { TSText::NextPart(); }

    TTesObjRef GetTextObject() const { return m_text; }
    const TLipSyncList& GetLipSync() const { return m_lipSync; }
    int32_t GetSpeechSoundId() const { return m_speechSoundId; }
    const wxString& GetSpeechPath() const { return m_speechPath; }
    int32_t GetElapsed() const { return m_elapsed; }
    void SetPaused(bool paused) { m_paused = paused; }

    // Substitutes the value references; false when one cannot be read (the
    // references before it stay substituted).
    static bool ResolveText(wxString& text, TTessarline* root);

protected:
    TTesObjRef m_activeText;
    wxString m_speechPath;
    bool m_noSpeech = false;
    bool m_timed;
    int32_t m_elapsed = 0;
    bool m_paused = false;
    TTesObjRef m_text;
    TLipSyncList m_lipSync;
    int32_t m_speechSoundId = -1;
    TTextSoundSystem* m_sound;

private:
    bool SpeechFileExists() const;
    bool Ask(int32_t code, int32_t& value) const;
    int32_t ApplyTextSpeed(int32_t wait) const;
    void PauseTagTime(const wxString& body, int32_t pos, int32_t& wait, bool& speed, bool& waitForAudio);
};

// "Invalid tag in text: '%s'" at warning level.
void LogInvalidTextTag(const wxString& text);
// n × 130 milliseconds.
int32_t TextLengthToMilliseconds(int32_t count);
// The display time of a pause tag's duration ("2", "500ms", "3s"): false
// when it is not a number of digits.
bool ParsePauseDuration(const wxString& body, int32_t& milliseconds);
