/*
 * Runs a text as a sequence of parts, split at pause tags, beside an optional speech sound. Start
 * resolves the value tags, stores the wording as the remaining text and calls NextPart, which
 * moves the piece up to the next pause tag into the current text and sets how long it stays.
 * Update has to be called regularly: it calls NextPart when the time is up or the awaited speech
 * has ended, and NextPart calls Stop once nothing is left. The progress lives in fields of the
 * active text object, where a negative time to wait means that no timer runs.
 */
#include "text/TSText.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "files/ComposedFileRegistry.h"
#include "platform/Log.h"
#include "platform/StringFormat.h"
#include "text/TextLanguages.h"
#include "text/TextSoundSystem.h"

#include <climits>

TTextSoundSystem::~TTextSoundSystem() = default;

namespace {

// Counts all replacements in one text, not the depth of nesting.
constexpr int32_t kMaxValueSubstitutions = 256;

TTesObjRef GameObjectOf(const TTesObjRef& object) {
    TTessarline* root = object.GetRoot();
    return root != nullptr ? root->GetGameObject() : TTesObjRef();
}

} // namespace

void LogInvalidTextTag(const wxString& text) {
    if (GetLogLevel() >= 1) Log(1, L"Invalid tag in text: '%s'", text.wc_str());
}

int32_t TextLengthToMilliseconds(int32_t count) {
    return count * kMillisecondsPerCharacter;
}

// Reads digits with an optional unit, seconds by default: "500ms" gives 500, "2s" and "2" both
// give 2000. Signs, fractions and an empty number are refused, and milliseconds then stays
// untouched.
bool ParsePauseDuration(const wxString& body, int32_t& milliseconds) {
    wxString number = body;
    int64_t unit = 1000;
    // Tested before "s", because "500ms" ends with "s" too and would leave "500m" as the number.
    if (body.EndsWith(wxString(L"ms"))) {
        number = body.Left(int(body.Len()) - 2);
        unit = 1;
    } else if (body.EndsWith(wxString(L"s"))) {
        number = body.Left(int(body.Len()) - 1);
    }
    if (number.IsEmpty()) return false;
    int64_t value = 0;
    for (size_t i = 0; i < number.Len(); ++i) {
        const wchar_t c = number.wc_str()[i];
        if (c < L'0' || c > L'9') return false;
        // Capping at every digit keeps the 64-bit value from overflowing however long the number
        // is. The product below is capped again: "3000000s" becomes INT32_MAX.
        value = std::min<int64_t>(value * 10 + (c - L'0'), INT32_MAX);
    }
    milliseconds = int32_t(std::min<int64_t>(value * unit, INT32_MAX));
    return true;
}

// Stores the references only; nothing is shown or played before SetText or Start.
TSText::TSText(const TTesObjRef& activeText, const TTesObjRef& text, TTextSoundSystem* sound, bool timed)
    : m_activeText(activeText), m_timed(timed), m_text(text), m_sound(sound) {}

TSText::~TSText() = default;

// Sends a query about the current speech path. The two queries on the output are answered with
// their own code, any other with kSoundIsPlaying. value may be written even when the result is
// false, so test the result first.
bool TSText::Ask(int32_t code, int32_t& value) const {
    if (m_sound == nullptr) return false;
    SoundSignal request;
    request.code = code;
    request.path = m_speechPath;
    SoundSignalResult reply;
    m_sound->Message(request, reply);
    value = reply.value;
    return reply.code == (code == kSoundOutputOpen || code == kSoundIsSwitchedOff ? code : kSoundIsPlaying);
}

bool TSText::SpeechFileExists() const {
    return m_speechPath.HasText() && GameFileExists(m_speechPath);
}

void TSText::SetText(const TTesObjRef& text) {
    m_text = text;
    Start(GameObjectOf(m_activeText).GetInt(xn::GameTextOutput), 0, TTesObjRef());
}

void TSText::Start(int32_t mode, int32_t pan, const TTesObjRef& owner) {
    // Must come first: it stops the old speech by m_speechPath, which is overwritten below, and it
    // clears the active flag set next.
    Stop();
    if (m_activeText.IsEmpty()) return;
    m_activeText.SetBool(xn::TextActive, true, kSetChanged);
    wxString wording;
    GetTextAndSpeechFile(m_text, wording, m_speechPath);
    int32_t switchedOff = 0;
    const bool soundOff = Ask(kSoundIsSwitchedOff, switchedOff) && switchedOff != 0;
    // Mode 1 plays the speech without showing text. With no timer and no wording, the end of the
    // sound leads Update to NextPart, which finds both texts empty and stops. With the sound
    // switched off the text is shown instead.
    if (mode == 1 && !soundOff) {
        m_activeText.SetStringWx(xn::TextRemainingText, wxString(), kSetChanged);
        m_activeText.SetStringWx(xn::TextCurrentText, wxString(), kSetChanged);
        m_activeText.SetBool(xn::TextWaitForAudio, true, kSetChanged);
        m_activeText.SetInt(xn::TextTimeToWait, -1, kSetChanged);
    } else {
        // Text without speech: the empty path skips lip sync and playback below, and m_noSpeech
        // keeps PauseTagTime from logging a missing file. Both must be set before NextPart runs.
        if (mode == 2 || soundOff) {
            m_speechPath.Clear();
            m_noSpeech = true;
        }
        // Done before the text is split, so a pause tag inside a substituted value works as well.
        // A wording that fails is logged and still shown, with the replacements made so far.
        if (!ResolveText(wording, m_activeText.GetRoot())) LogInvalidTextTag(wording);
        m_activeText.SetStringWx(xn::TextRemainingText, wording, kSetChanged);
        NextPart();
    }
    // The timing belongs to this speech: an earlier start's pairs go.
    m_lipSync.clear();
    if (m_speechPath.HasText()) LoadLipSync(m_speechPath, m_lipSync);
    if (SpeechFileExists() && m_sound != nullptr) {
        SoundSignal request;
        request.code = kSoundPlay;
        request.path = m_speechPath;
        request.balance = pan;
        request.owner = owner;
        SoundSignalResult reply;
        m_sound->Message(request, reply);
        m_speechSoundId = reply.value;
    }
}

void TSText::Stop() {
    if (SpeechFileExists()) {
        if (m_sound != nullptr) {
            SoundSignal request;
            request.code = kSoundStop;
            request.path = m_speechPath;
            SoundSignalResult reply;
            m_sound->Message(request, reply);
        }
        m_speechPath.Clear();
    }
    m_noSpeech = false;
    m_activeText.SetStringWx(xn::TextRemainingText, wxString(), kSetChanged);
    m_activeText.SetStringWx(xn::TextCurrentText, wxString(), kSetChanged);
    m_activeText.SetInt(xn::TextTimeToWait, 0, kSetChanged);
    m_activeText.SetBool(xn::TextWaitForAudio, false, kSetChanged);
    m_activeText.SetBool(xn::TextActive, false, kSetChanged);
}

// Pausing holds back the timer but not the check for the end of the speech. With a wait of 2000
// and steps of 16, the next part comes on the 125th call.
void TSText::Update(int32_t delta) {
    if (!m_paused) m_elapsed += delta;
    const int32_t wait = m_activeText.GetInt(xn::TextTimeToWait);
    if (wait >= 0 && m_elapsed >= wait) {
        NextPart();
        return;
    }
    int32_t playing = 0;
    // A query that fails does not count as silence; the text goes on waiting.
    if (m_activeText.GetBool(xn::TextWaitForAudio) && Ask(kSoundIsPlaying, playing) && playing == 0)
        NextPart();
}

// The speed is a percentage: at 200 a wait of 3000 becomes 1500, at 50 it becomes 6000. Zero and
// negative values leave the wait alone, which also avoids a division by zero.
int32_t TSText::ApplyTextSpeed(int32_t wait) const {
    const int32_t speed = GameObjectOf(m_activeText).GetInt(xn::GameTextSpeed);
    if (speed == 100 || speed <= 0) return wait;
    return int32_t(100.0 / double(speed) * double(wait));
}

// Turns the body of a pause tag into a wait. pos is the length of the part before the tag, used as
// its reading time for "t". speed tells the caller to scale the wait by the text speed.
void TSText::PauseTagTime(const wxString& body, int32_t pos, int32_t& wait, bool& speed, bool& waitForAudio) {
    speed = false;
    if (body == wxString(L"t")) {
        wait = TextLengthToMilliseconds(pos);
        speed = true;
        return;
    }
    if (body.IsEmpty()) {
        // A bare tag sets no timer and no audio wait, so Update does not move past it by itself.
        wait = -1;
        return;
    }
    wxString duration = body;
    if (body.StartsWith(wxString(L"a"))) {
        wait = -1;
        // With a speech file the part lasts until the sound ends. Otherwise what follows the "a"
        // is the substitute: "a3s" waits three seconds, and "a" alone the reading time.
        if (SpeechFileExists()) {
            waitForAudio = true;
            return;
        }
        if (!m_noSpeech && GetLogLevel() >= 1) {
            const wxString owner = m_text.GetParent().GetNamePath(3);
            if (m_speechPath.IsEmpty())
                Log(1, L"text of '%s' (id: %d) has a <pa> pause tag but no speech file.", owner.wc_str(),
                    m_text.GetRef().objectId);
            else
                Log(1, L"Speech file '%s' for text of '%s' (id: %d) does not exist.", m_speechPath.wc_str(),
                    owner.wc_str(), m_text.GetRef().objectId);
        }
        if (body == wxString(L"a")) {
            wait = TextLengthToMilliseconds(pos);
            return;
        }
        duration = body.Mid(1);
    }
    int32_t milliseconds = 0;
    if (!ParsePauseDuration(duration, milliseconds)) {
        // The stored text still contains the bad tag, since NextPart writes the shortened rest
        // back later.
        LogInvalidTextTag(m_activeText.GetStringWx(xn::TextRemainingText));
        return;
    }
    wait = milliseconds;
    speed = true;
}

// Takes one part off the remaining text. For "Hi<p2s>there" pos is 2, the body "2s" gives 2000
// before scaling, and "there" remains.
void TSText::NextPart() {
    wxString remaining = m_activeText.GetStringWx(xn::TextRemainingText);
    wxString current = m_activeText.GetStringWx(xn::TextCurrentText);
    int32_t wait = m_activeText.GetInt(xn::TextTimeToWait);
    const int pos = remaining.Find(wxString(L"<p"));
    bool waitForAudio = false;
    // Cleared first so that the previous part's audio wait does not carry over; it is set again
    // below if this part needs it.
    m_activeText.SetBool(xn::TextWaitForAudio, false, kSetChanged);
    if (pos < 0) {
        current = remaining;
        remaining.Clear();
        wait = -1;
        m_elapsed = 0;
        int32_t open = 0;
        // An untimed last part keeps the wait of -1 and stays until something other than Update
        // ends it.
        if (!m_timed) {
            // no time limit
        } else if (m_sound != nullptr && Ask(kSoundOutputOpen, open) && open != 0 && SpeechFileExists()) {
            // An empty last part does not wait, so the check at the end can stop the text.
            if (current.HasText()) waitForAudio = true;
        } else {
            wait = ApplyTextSpeed(TextLengthToMilliseconds(int32_t(current.Len())));
        }
    } else {
        current = remaining.Left(pos);
        const int close = remaining.Mid(pos + 2).Find(wxString(L">"));
        m_elapsed = 0;
        if (close < 0) {
            // Shown once; the unreadable rest is dropped so the text can end.
            LogInvalidTextTag(remaining);
            remaining.Clear();
        } else {
            const wxString body = remaining.Mid(pos + 2, close);
            bool speed = false;
            PauseTagTime(body, pos, wait, speed, waitForAudio);
            remaining = remaining.Mid(pos + 2 + close + 1);
            if (speed) wait = ApplyTextSpeed(wait);
        }
    }
    if (waitForAudio) m_activeText.SetBool(xn::TextWaitForAudio, true, kSetChanged);
    m_activeText.SetStringWx(xn::TextRemainingText, remaining, kSetChanged);
    m_activeText.SetStringWx(xn::TextCurrentText, current, kSetChanged);
    m_activeText.SetInt(xn::TextTimeToWait, wait, kSetChanged);
    // An empty part with text still to come, as when the wording begins with a tag, does not end
    // it. "<p2s>" alone stops at once, while "<pa>" alone waits for an existing speech file.
    if (current.IsEmpty() && remaining.IsEmpty() && !waitForAudio) Stop();
}

// References inside substituted texts are resolved too; a value that refers
// to itself, directly or in a cycle, ends after a bounded number of rounds.
bool TSText::ResolveText(wxString& text, TTessarline* root) {
    // Each round replaces the first tag and searches again from the start, which is how tags
    // inside inserted values are found. "<vi=gold> coins" with a value of 12 becomes "12 coins".
    // On false the text keeps the replacements already made.
    for (int32_t round = 0; round < kMaxValueSubstitutions; ++round) {
        const int start = text.Find(wxString(L"<v"));
        if (start < 0) return true;
        const int close = text.Mid(start).Find(wxString(L">"));
        if (close < 0) return false;
        const int end = start + close;
        const wchar_t form = size_t(start + 2) < text.Len() ? text.wc_str()[start + 2] : 0;
        bool integer = true;
        int nameStart = start + 3;
        // "<v=name>" and "<vi=name>" insert the integer value, "<vs=name>" the string.
        if (form != L'=') {
            // Six characters are the shortest full tag, "<vi=x>"; the length test also keeps the
            // index start + 3 inside the text.
            if (int(text.Len()) - start < 6 || text.wc_str()[start + 3] != L'=') return false;
            if (form == L's')
                integer = false;
            else if (form != L'i')
                return false;
            nameStart = start + 4;
        }
        if (nameStart > end) return false;
        const wxString name = text.Mid(nameStart, end - nameStart);
        TTesObjRef value;
        // Stays in place for an unknown name or a null root, which does not count as a failure.
        wxString replacement(L"'?'");
        if (root != nullptr && root->FindObjectByName(value, eValues, name))
            replacement =
                integer ? IntToString(value.GetInt(xn::ValueInt)) : value.GetStringWx(xn::ValueString);
        text = text.Left(start) + replacement + text.Mid(end + 1);
    }
    return false;
}
