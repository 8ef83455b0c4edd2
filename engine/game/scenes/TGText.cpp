/*
 * Runs a text while it is on screen: starts and stops it together with its speaker, turns its
 * words into markup and measured lines, and calls script functions when it starts, stops, is
 * hovered or is clicked. Setup fills the active-text object and starts the text; NextPart lets the
 * hooks change the words before PrepareText parses and measures them; Update follows the mouse
 * over the hover tags and advances the tags' effects. Stop or the destructor ends it, silences the
 * speaker and takes the text off its entity. Position, font, owner and elapsed time are kept in
 * the active-text object, which is what RestoreFromData reads back.
 */
#include "game/scenes/TGText.h"
#include "game/scenes/TextHookNames.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "game/entities/EntityComponents.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "game/scenes/THText.h"
#include "game/services/TGameState.h"
#include "lua/LuaHooks.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"
#include "orlin/codegen/ScriptFrameHooks.h"
#include "platform/Log.h"
#include "text/FXTag.h"
#include "text/TFontManager.h"

#include <algorithm>

namespace {


// One pair of names serves every displayed text, so a newly registered stop handler also applies
// to texts that are already running.
std::string textStartedHandler;
std::string textStoppedHandler;

TTesObjRef TextGameObject(const TTesObjRef& object) {
    TTessarline* root = object.GetRoot();
    return root != nullptr ? root->GetGameObject() : TTesObjRef();
}

void CallWithText(const std::string& name, const wchar_t* context, const TTesObjRef& active) {
    if (name.empty()) return;
    SetScriptErrorContext(context);
    const std::string function = name; // the function may register another one
    CallLuaHookWithObject(function.c_str(), active);
}

} // namespace

TGText::TGText(const TTesObjRef& activeText, const TTesObjRef& text, bool speech)
    : TSText(activeText, text, nullptr, speech) {}

// Ends the text for good. Hover tags still under the mouse get a last call with false, so a script
// that reacted to the hover can undo it; this has to come first, while the tags and their
// rectangles still exist.
TGText::~TGText() {
    for (const std::unique_ptr<FXTag>& tag : m_markup.tags) {
        const auto* hover = tag->kind == kTagHover ? static_cast<const HoverTag*>(tag.get()) : nullptr;
        if (hover == nullptr || !hover->hovered || hover->link.empty()) continue;
        TScriptValue rect, covered, hovered;
        rect.SetRect(hover->GetRect());
        covered.SetString(hover->coveredText);
        hovered.SetBool(false);
        const TScriptValue* arguments[] = {&rect, &covered, &hovered};
        SetScriptErrorContext(L"TextHoverHandler");
        CallLuaHook(hover->link.c_str(), arguments, {});
    }
    DetachFromEntity();
    // Asked before TSText::Stop, while TextActive still tells whether the text was running. A text
    // that is no longer active does not call the handler here.
    if (IsActive()) CallStoppedHandler();
    TSText::Stop();
    // After an earlier Stop the speaker is already null, so a character that has since begun
    // another text is not silenced by this one.
    if (m_speaker != nullptr) m_speaker->StopTalking();
    m_speaker = nullptr;
    // A text that is gone leaves nothing for a savegame to bring back.
    m_activeText.DeleteObject();
}

std::vector<TTalkFrame> TGText::TalkTimeline() const {
    std::vector<TTalkFrame> timeline;
    timeline.reserve(m_lipSync.size());
    for (const auto& [time, frame] : m_lipSync)
        timeline.push_back(TTalkFrame{time, frame});
    return timeline;
}

bool TGText::IsActive() const {
    return m_activeText.GetBool(xn::TextActive);
}

// Maps the speaker's place in the view to -100..100 and scales it by the game's pan factor. With a
// view 1000 wide scrolled to 200, a speaker at x 950 gives d = 750, raw = 50, and with a factor of
// 50 a pan of 25. Without a scene, scroll data or a positive width the pan is 0, the centre.
int32_t TGText::ComputeSpeechPan(const TGCharacter& speaker) {
    TGameState* state = GetGameState();
    THScene* scene = state != nullptr ? state->GetActiveScene() : nullptr;
    if (scene == nullptr) return 0;
    const RSceneScroll* scroll = TEntityRegistry::Get().Find<RSceneScroll>(scene->GetEntity());
    if (scroll == nullptr || scroll->viewWidth <= 0) return 0;
    // Clamping keeps a speaker outside the view at the full left or right pan instead of going
    // beyond it.
    const int32_t d = std::clamp(speaker.GetPosition().x - int32_t(scroll->x), 0, scroll->viewWidth);
    const int32_t raw = int32_t(double(d) / (double(scroll->viewWidth) / 200.0) - 100.0);
    const int32_t factor = TextGameObject(speaker.GetDataObject()).GetInt(xn::SpeakerSoundPanFactor);
    return int32_t(double(raw) * (double(factor) / 100.0));
}

// Prepares the active-text object, starts the text, then informs script and speaker. A speaker
// brings its own font and the pan; a text without one takes font and position from the display.
void TGText::Setup(TGCharacter* speaker, const TTesObjRef& owner, const TTextDisplay& display) {
    const TTesObjRef game = TextGameObject(m_activeText);
    int32_t pan = 0;
    if (speaker != nullptr) {
        // The font is linked before Start because PrepareText measures the lines with whatever
        // font the object names at that moment.
        m_activeText.SetLink(xn::TextFont, speaker->GetDataObject().GetLink(xn::CharacterFont), false);
        pan = ComputeSpeechPan(*speaker);
    } else {
        m_activeText.SetLink(xn::TextFont, display.font, false);
        m_activeText.SetPoint(xn::TextPosition, display.position, kSetQuiet);
    }
    m_sceneScaled = display.sceneScaled;
    // Only an owner outside the characters table selects the object text output; a character or an
    // empty owner uses the general text output.
    const bool ownedByObject = !owner.IsEmpty() && owner.GetRef().tableIndex != eCharacters;
    const int32_t mode = game.GetInt(ownedByObject ? xn::GameObjectTextOutput : xn::GameTextOutput);
    Start(mode, pan, speaker != nullptr ? speaker->GetDataObject() : TTesObjRef());
    m_paused = false;
    m_activeText.SetBool(xn::TextBackground, display.background, kSetQuiet);
    m_activeText.SetInt(xn::TextAlignment, display.alignment, kSetQuiet);
    m_speaker = speaker;
    if (speaker != nullptr)
        m_activeText.SetLink(xn::TextOwner, speaker->GetDataObject(), false);
    else if (!owner.IsEmpty())
        m_activeText.SetLink(xn::TextOwner, owner, false);
    // Start may leave the text inactive; then there is no start hook, and the speaker neither
    // stops walking nor starts talking.
    if (!IsActive()) return;
    ReportMissingFont();
    CallWithText(textStartedHandler, L"TextStartedHook", m_activeText);
    if (speaker == nullptr) return;
    // Only the combination of a busy speaker and a background text leaves the character alone; a
    // foreground text interrupts its walk even when it is busy.
    if (!speaker->IsBusy() || !display.background) {
        speaker->StopWalking();
        speaker->StartTalking(TalkTimeline(), m_speechSoundId);
    }
}

void TGText::ReportMissingFont() const {
    TGameState* state = GetGameState();
    TFontManager* fonts = state != nullptr ? state->GetFontManager() : nullptr;
    if (fonts == nullptr || fonts->FindFont(m_activeText.GetLink(xn::TextFont)) != nullptr) return;
    // Without a font the text is drawn nowhere: the author learns why here.
    if (GetLogLevel() >= 1)
        Log(1,
            L"No font can draw the text '%s': its character or its action part names no font that is loaded",
            m_activeText.GetStringWx(xn::TextCurrentText).wc_str());
}

void TGText::CallStoppedHandler() {
    CallWithText(textStoppedHandler, L"TextStoppedHook", m_activeText);
}

// Unlike the destructor this keeps the active-text object, so the owner link is cleared by hand
// when there was a speaker.
void TGText::Stop() {
    if (IsActive()) CallStoppedHandler();
    TSText::Stop();
    if (m_speaker != nullptr) {
        m_speaker->StopTalking();
        m_speaker = nullptr;
        m_activeText.ClearLink(xn::TextOwner, false);
    }
    DetachFromEntity();
}

// Tells scripts when the mouse enters or leaves a hover tag, then advances the tags and the base
// text.
void TGText::Update(int32_t delta) {
    TGameState* state = GetGameState();
    const wxPoint mouse = state != nullptr ? state->GetMousePosition() : wxPoint(-1, -1);
    for (const std::unique_ptr<FXTag>& tag : m_markup.tags) {
        if (tag->kind != kTagHover) continue;
        auto& hover = static_cast<HoverTag&>(*tag);
        const bool hovered = hover.GetRect().Contains(mouse);
        // Only a change of state goes on, so the handler runs once on entering and once on
        // leaving, not every frame.
        if (hovered == hover.hovered) continue;
        hover.hovered = hovered;
        if (hover.link.empty()) continue;
        TScriptValue rect, covered, flag;
        rect.SetRect(hover.GetRect());
        covered.SetString(hover.coveredText);
        flag.SetBool(hovered);
        const TScriptValue* arguments[] = {&rect, &covered, &flag};
        SetScriptErrorContext(L"TextHoverHandler");
        CallLuaHook(hover.link.c_str(), arguments, {});
    }
    // Tags count in seconds while delta is in milliseconds: a delta of 250 advances them by 0.25.
    for (const std::unique_ptr<FXTag>& tag : m_markup.tags)
        tag->Advance(float(delta) / 1000.0f);
    TSText::Update(delta);
}

// Moves to the next part and gives the hooks their chance at its words. The order matters: the
// base sets the part, the hooks may replace its text, and only then is it parsed and measured.
void TGText::NextPart() {
    TSText::NextPart();
    m_positionComputed = false;
    CallScriptTextTextHooks(m_activeText);
    if (!GetTextTextHookName().empty()) {
        TScriptValue object, result;
        object.SetObject(m_activeText);
        result.Reset(kScriptString);
        const TScriptValue* arguments[] = {&object};
        TScriptValue* results[] = {&result};
        SetScriptErrorContext(L"TextTextHook");
        // The name is copied so that the pointer handed to the call stays valid if the script
        // registers another hook meanwhile.
        const std::string hook = GetTextTextHookName();
        // The words are replaced only when the call succeeds; a failing hook leaves the part's own
        // text in place.
        if (CallLuaHook(hook.c_str(), arguments, results))
            m_activeText.SetStringWx(xn::TextCurrentText, result.GetString(), kSetQuiet);
    }
    if (m_activeText.GetStringWx(xn::TextCurrentText).HasText()) PrepareText();
}

// Rebuilds markup and line widths from the current words. Each entry of m_lineWidths belongs to
// the line with the same index in m_markup.lines, so both are reset together; without a font
// manager the widths are 0.
void TGText::PrepareText() {
    m_lineWidths.clear();
    m_markup = TTextMarkup();
    TGameState* state = GetGameState();
    TFontManager* fonts = state != nullptr ? state->GetFontManager() : nullptr;
    if (fonts != nullptr) fonts->SelectFont(m_activeText.GetLink(xn::TextFont), false);
    wxString text = m_activeText.GetStringWx(xn::TextCurrentText);
    ParseTextMarkup(m_markup, text, -1, fonts);
    // Written back after parsing, so the object holds the text as the parser left it; quietly, as
    // this is no new text.
    m_activeText.SetStringWx(xn::TextCurrentText, text, kSetQuiet);
    for (const wxString& line : m_markup.lines) {
        wxSize size(0, 0);
        if (fonts != nullptr) fonts->MeasureText(line, size);
        m_lineWidths.push_back(size.width);
    }
}

// The first hover tag in tag order that has a command and contains the position takes the click;
// later tags under the same point get nothing.
bool TGText::TextClickHandler(const wxPoint& position) {
    for (const std::unique_ptr<FXTag>& tag : m_markup.tags) {
        if (tag->kind != kTagHover) continue;
        const auto& hover = static_cast<const HoverTag&>(*tag);
        if (hover.command.empty() || !hover.GetRect().Contains(position)) continue;
        TScriptValue rect, covered;
        rect.SetRect(hover.GetRect());
        covered.SetString(hover.coveredText);
        const TScriptValue* arguments[] = {&rect, &covered};
        SetScriptErrorContext(L"TextClickHandler");
        CallLuaHook(hover.command.c_str(), arguments, {});
        return true;
    }
    return false;
}

bool TGText::SkipTransitions() {
    bool running = false;
    for (const std::unique_ptr<FXTag>& tag : m_markup.tags) {
        if (tag->kind != kTagTransition) continue;
        auto& transition = static_cast<TransitionTag&>(*tag);
        // The last letter starts after all staggers and the delay, then needs its own duration: 10
        // letters at 0.05 with duration 0.3 and delay 0.2 end at about 1.0. Setting elapsed to
        // exactly this value makes a second call find nothing running and return false.
        const float end = float(transition.letterCount) * transition.stagger + transition.duration + transition.delay;
        if (transition.elapsed >= end) continue;
        transition.elapsed = end;
        transition.output->lastRevealed = 99999;
        running = true;
    }
    return running;
}

void TGText::SaveElapsed() {
    m_activeText.SetInt(xn::TextTimeElapsed, m_elapsed, kSetQuiet);
}

// Counterpart of SaveElapsed: takes the time back from the object and rebuilds the markup. The
// given character becomes the speaker only if the stored owner is in the characters table, since
// an owner may also be another kind of object.
void TGText::RestoreFromData(TGCharacter* speaker) {
    m_positionComputed = false;
    m_paused = false;
    m_elapsed = m_activeText.GetInt(xn::TextTimeElapsed);
    const TTesObjRef owner = m_activeText.GetLink(xn::TextOwner);
    m_speaker = !owner.IsEmpty() && owner.GetRef().tableIndex == eCharacters ? speaker : nullptr;
    PrepareText();
}

// Forgets the entity only if it is still the one named, so a late call for an old entity does not
// cut a newer link.
void TGText::ClearEntity(int32_t entity) {
    if (m_entity == entity) m_entity = -1;
}

// An entity must never keep drawing a text that is gone.
void TGText::DetachFromEntity() {
    if (m_entity == -1) return;
    const int32_t entity = m_entity;
    m_entity = -1;
    TEntityRegistry& registry = TEntityRegistry::Get();
    RText* drawn = registry.Find<RText>(static_cast<uint32_t>(entity));
    // The component is removed only while it still points at this text; the entity may have been
    // given another text, which must go on being drawn.
    if (drawn != nullptr && static_cast<TGText*>(drawn->text) == this) registry.Remove<RText>(uint32_t(entity));
}

void SetTextStartedHandlerName(const std::string& name) {
    textStartedHandler = name;
}

void SetTextStoppedHandlerName(const std::string& name) {
    textStoppedHandler = name;
}

const std::string& GetTextStartedHandlerName() {
    return textStartedHandler;
}

const std::string& GetTextStoppedHandlerName() {
    return textStoppedHandler;
}
