/*
 * Keeps the texts on screen: places a block near its speaker, draws it or lets a script hook draw
 * it, and pauses and resumes texts together. A constructor puts the text in a shared list and
 * listens to its active-text object; the destructor undoes both, so the list holds living texts.
 * Draw is the main path: it refreshes the position through UpdatePosition, converts it to the
 * screen, asks the compiled hooks and then the Lua hook, and calls the font manager if none has
 * handled the text. The position itself lives in the active-text object, where scripts can read
 * and change it.
 */
#include "game/scenes/THText.h"
#include "game/scenes/TextHookNames.h"

#include "data/schema/GameXmlIds.h"
#include "game/entities/SceneComponents.h"
#include "game/entities/TEntityRegistry.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "game/services/TGameState.h"
#include "lua/LuaHooks.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"
#include "orlin/codegen/ScriptFrameHooks.h"
#include "orlin/runtime/HandlerLists.h"
#include "sound/TSoundFFMPEG.h"
#include "text/TFontManager.h"

#include <algorithm>

namespace {


// Holds plain pointers and owns nothing. Creating or destroying a text changes the vector, so
// neither may happen while a loop runs over it.
std::vector<THText*>& TextList() {
    static std::vector<THText*> texts;
    return texts;
}

TTextSoundSystem* SpeechSound() {
    TGameState* state = GetGameState();
    return state != nullptr ? state->GetSound() : nullptr;
}

// Null when there is no game state, no active scene or no scroll component on the scene's entity;
// callers then work in plain screen coordinates.
const RSceneScroll* ActiveScroll() {
    TGameState* state = GetGameState();
    THScene* scene = state != nullptr ? state->GetActiveScene() : nullptr;
    return scene != nullptr ? TEntityRegistry::Get().Find<RSceneScroll>(scene->GetEntity()) : nullptr;
}

} // namespace

wxPoint PlaceTextBlock(const TRect& P, const TRect& B, int32_t w, int32_t h, int32_t alignment) {
    const int32_t pRight = P.x + P.width - 1;
    const int32_t bRight = B.x + B.width - 1;
    const int32_t bBottom = B.y + B.height - 1;
    int32_t x = 0, y = 0;
    // With P = (100, 200, 50 × 80) and a 120 × 40 block there is room above: y = 160 and, for
    // alignment 2, x = 100 + 25 - 60 = 65. With P = (600, 20, 100 × 200) there is none, so the
    // block goes beside the speaker: in bounds 800 wide the right side has 799 - 699 = 100 free
    // and the left 600, which gives x = 600 - 120 = 480.
    if (P.y - h < 0) {
        y = P.y;
        x = bRight - pRight < P.x - B.x ? P.x - w : pRight;
    } else {
        y = P.y - h;
        x = P.x + P.width / 2 - (alignment == 2 ? w / 2 : 0);
    }
    if (x < B.x)
        x = B.x;
    else if (bRight < x + w - 1)
        x = bRight - w;
    if (y < B.y)
        y = B.y;
    else if (bBottom < y + h - 1)
        y = bBottom - h;
    // Up to here x is the block's left edge, which the bounds checks need; alignment 2 wants the
    // centre. The first example's 65 becomes 125.
    if (alignment == 2) x += w / 2;
    return wxPoint(x, y);
}

THText::THText(const TTesObjRef& activeText, const TTesObjRef& text, TGCharacter* speaker,
               const TTesObjRef& owner, const TTextDisplay& display)
    : TGText(activeText, text, display.speech), m_display(display) {
    m_sound = SpeechSound();
    const TTesObjRef named = text;
    if (!named.IsEmpty()) m_activeText.SetName(named.GetName());
    m_activeText.SetLink(xn::TextSavedObject, text, false);
    Setup(speaker, owner, display);
    TextList().push_back(this);
    // Attached after Setup, so that fields filled in during construction do not arrive in
    // HandleEvent and lock the position.
    m_activeText.AddListener(this, false);
}

// Sets neither speaker nor display data; m_display keeps its default until something else fills
// it.
THText::THText(const TTesObjRef& activeText, const TTesObjRef& text) : TGText(activeText, text, true) {
    m_sound = SpeechSound();
    TextList().push_back(this);
    m_activeText.AddListener(this, false);
}

THText::~THText() {
    m_activeText.RemoveListener(this);
    std::vector<THText*>& texts = TextList();
    // Removing by value keeps the order of the remaining texts, which AllTexts promises.
    texts.erase(std::remove(texts.begin(), texts.end(), this), texts.end());
}

TTesObjRef THText::GetOwnerObject() const {
    return m_activeText.GetLink(xn::TextOwner);
}

// A change of the position field counts as a script's move. UpdatePosition stores its own result
// with kSetQuiet so that it is not mistaken for one. Draw hands the flag, inverted, to DrawLines.
void THText::HandleEvent(int32_t fieldId, TTessarlineObject*) {
    if (fieldId == xn::TextPosition) m_positionLocked = true;
}

// True means the script has placed the text itself. No hook name, a failed call or a false answer
// all leave the placing to UpdatePosition.
bool THText::CallPositionHook() {
    const std::string& hook = GetTextPositionHookName();
    if (hook.empty()) return false;
    TScriptValue object, placed;
    object.SetObject(m_activeText);
    placed.Reset(kScriptBool);
    const TScriptValue* arguments[] = {&object};
    TScriptValue* results[] = {&placed};
    SetScriptErrorContext(L"TextPositionHook");
    // A copy, so that the characters passed to the call stay valid even if the script sets another
    // hook name while it runs.
    const std::string function = hook;
    return CallLuaHook(function.c_str(), arguments, results) && placed.GetBool();
}

void THText::UpdatePosition() {
    // Returning here leaves m_positionComputed unset, so a hook that answers true is asked again
    // at the next draw, even for an idle speaker.
    if (CallPositionHook()) return;
    TGameState* state = GetGameState();
    if (m_speaker == nullptr || state == nullptr) return;
    m_positionComputed = true;
    // The animation's rectangle is relative to the speaker; adding the speaker's position brings
    // it into the same coordinates as the bounds B.
    TRect P = m_speaker->GetAnimationSize();
    P.x += m_speaker->GetPosition().x;
    P.y += m_speaker->GetPosition().y;
    TFontManager* fonts = state->GetFontManager();
    // MeasureLines takes no font and measures with the selected one, so the text's own font must
    // be selected first.
    fonts->SelectFont(m_activeText.GetLink(xn::TextFont), false);
    wxSize block(0, 0);
    fonts->MeasureLines(m_markup.lines, block);
    TRect B;
    if (const RSceneScroll* scroll = ActiveScroll()) {
        // A background text may stand anywhere in the scene, others must fit the visible part.
        // With a scroll of 300 and a view 800 wide, B covers x from 300 to 1099.
        if (m_activeText.GetBool(xn::TextBackground))
            B = TRect(0, 0, scroll->sceneSize.x, scroll->sceneSize.y);
        else
            B = TRect(int32_t(scroll->x), int32_t(scroll->y), scroll->viewWidth, scroll->viewHeight);
    } else {
        int32_t width = 0, height = 0;
        state->GetScreenSize(width, height);
        B = TRect(0, 0, width, height);
    }
    const wxPoint at = PlaceTextBlock(P, B, block.width, block.height, m_activeText.GetInt(xn::TextAlignment));
    m_activeText.SetPoint(xn::TextPosition, at, kSetQuiet);
}

// Texts in front of the scene stand in scene coordinates: the view's scroll
// moves them.
wxPoint THText::ScreenOffset() const {
    // With the view scrolled to x = 300, a text at scene x = 425 appears at screen x = 125.
    const RSceneScroll* scroll = ActiveScroll();
    if (scroll == nullptr) return wxPoint(0, 0);
    return wxPoint(-int32_t(scroll->x), -int32_t(scroll->y));
}

bool THText::CallRenderHook(const wxPoint& position, float opacity) {
    const std::string& hook = GetTextRenderHookName();
    if (hook.empty()) return false;
    TScriptValue object, lines, widths, at, alignment, alpha, drawn;
    object.SetObject(m_activeText);
    TStringList utf8;
    for (const wxString& line : m_markup.lines)
        utf8.push_back(TUtf8String::FromCStr(line.ToUtf8().c_str()));
    lines.SetStringList(utf8);
    widths.SetIntList(m_lineWidths);
    at.SetPoint(position);
    alignment.SetInt(m_activeText.GetInt(xn::TextAlignment));
    alpha.SetFloat(opacity);
    drawn.Reset(kScriptBool);
    const TScriptValue* arguments[] = {&object, &lines, &widths, &at, &alignment, &alpha};
    TScriptValue* results[] = {&drawn};
    SetScriptErrorContext(L"TextRenderHook");
    const std::string function = hook;
    return CallLuaHook(function.c_str(), arguments, results) && drawn.GetBool();
}

// The compiled scripts' hooks run whether or not the Lua hook is skipped;
// the last one's answer counts, and a Lua hook's answer after them.
bool THText::CallScriptRenderHooks(const wxPoint& position, float opacity) {
    // Leaves before the lines are converted to UTF-8, which would otherwise happen at every draw
    // without any hook to use them.
    if (GameTextRenderHookList()->empty()) return false;
    TScriptTextDraw draw;
    draw.activeText = &m_activeText;
    for (const wxString& line : m_markup.lines) draw.lines.emplace_back(line.ToUtf8().c_str());
    draw.widths = m_lineWidths;
    draw.x = position.x;
    draw.y = position.y;
    draw.alignment = m_activeText.GetInt(xn::TextAlignment);
    draw.opacity = opacity;
    SetScriptErrorContext(L"TextRenderHook");
    return CallScriptTextRenderHooks(draw);
}

// An override x of -1 means no override, and the override position is used only when skipHooks is
// set. An alignmentOverride of -1 takes the alignment from the active-text object.
void THText::Draw(const float* matrix, float opacity, bool skipHooks, const wxPoint& override,
                  int32_t alignmentOverride) {
    TGameState* state = GetGameState();
    if (m_paused || state == nullptr) return;
    TFontManager* fonts = state->GetFontManager();
    if (m_activeText.GetStringWx(xn::TextCurrentText).IsEmpty() || m_markup.lines.empty()) return;
    if (m_speaker != nullptr) {
        THScene* scene = state->GetActiveScene();
        // A speaker's text belongs to the scene the character is in and is left out while another
        // scene is active.
        if (scene == nullptr || m_speaker->GetDataObject().GetLink(xn::CharacterScene) != scene->GetDataObject())
            return;
        // A busy speaker can change its picture or place, so its text is placed anew at each draw;
        // for an idle one the first computed position stays.
        if (m_speaker->IsBusy() || !m_positionComputed) UpdatePosition();
    } else {
        UpdatePosition();
    }
    wxPoint position = m_activeText.GetPoint(xn::TextPosition);
    // Only the position is scaled here, by the matrix's x and y factors: (200, 100) with factors
    // of 0.5 becomes (100, 50).
    if (m_sceneScaled && matrix != nullptr)
        position = wxPoint(int32_t(float(position.x) * matrix[0]), int32_t(float(position.y) * matrix[4]));
    if (matrix == nullptr) position += ScreenOffset();
    bool handled = CallScriptRenderHooks(position, opacity);
    if (!skipHooks) {
        // A named Lua hook's answer replaces that of the compiled hooks, even when it is false and
        // theirs was true.
        if (!GetTextRenderHookName().empty()) handled = CallRenderHook(position, opacity);
    } else if (override.x != -1) {
        position = override;
    }
    if (handled) return;
    // Selected after the hooks, since a hook may have drawn with another font.
    fonts->SelectFont(m_activeText.GetLink(xn::TextFont), false);
    const int32_t alignment = alignmentOverride != -1 ? alignmentOverride : m_activeText.GetInt(xn::TextAlignment);
    const std::vector<FXTag*> tags = TagPointers(m_markup.tags);
    fonts->DrawLines(matrix, m_markup.lines, m_lineWidths, alignment, position, opacity, !m_positionLocked,
                     m_sceneScaled, &tags, &m_markup.lineStarts, -1);
}

const std::vector<THText*>& AllTexts() {
    return TextList();
}

void PauseAllTexts() {
    for (THText* text : TextList())
        text->SetPaused(true);
}

void ResumeAllTexts() {
    for (THText* text : TextList()) {
        if (!text->IsPaused()) continue;
        TGCharacter* speaker = text->GetOwner();
        // A speaker that is already busy is left alone, so its current action is not restarted;
        // its text is resumed all the same.
        if (speaker != nullptr && !speaker->IsBusy())
            speaker->StartTalking(text->TalkTimeline(), text->GetSpeechSoundId());
        text->SetPaused(false);
    }
}

// Starts the talking but leaves the paused flag of the texts as it is, unlike ResumeAllTexts.
void ResumeSpeakersInScene(const TTesObjRef& scene) {
    for (THText* text : TextList()) {
        TGCharacter* speaker = text->GetOwner();
        if (speaker == nullptr || speaker->IsBusy()) continue;
        if (speaker->GetDataObject().GetLink(xn::CharacterScene) != scene) continue;
        speaker->StartTalking(text->TalkTimeline(), text->GetSpeechSoundId());
    }
}
