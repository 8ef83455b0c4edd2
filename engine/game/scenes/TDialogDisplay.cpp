/*
 * Shows the options of a dialog as lines of text in an area of the screen and turns the chosen one
 * into an action. Show gathers the available options and splits them into lines, and LayOut gives
 * each line a rectangle. The line vectors run in parallel, one entry per line, and must grow and
 * shrink together. Mouse, wheel and key input change the active option, the hovered arrows and the
 * scroll position, which counts whole lines; Draw reads that state. Click acts on what MouseMove,
 * Scroll or SetActiveOption left, and ChooseOption builds the action, starts it and closes the
 * dialog.
 */
#include "game/scenes/TDialogDisplay.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSCondition.h"
#include "data/schema/TTessarlineGame.h"
#include "game/objects/TGCharacter.h"
#include "game/services/TActionStarts.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "render/pictures/TPictureIO.h"
#include "text/FXTag.h"
#include "text/TFontManager.h"
#include "text/TSText.h"
#include "text/TextLanguages.h"
#include "text/TextMarkup.h"

#include <algorithm>
#include <deque>

namespace {

constexpr int32_t kShowText = 23;
constexpr int32_t kStartDialog = 13;
constexpr int64_t kWheelInterval = 10;

// Null when there is no game state. Lines then measure as zero wide and high, and Draw paints no
// text.
TFontManager* DialogFonts() {
    TGameState* state = GetGameState();
    return state != nullptr ? state->GetFontManager() : nullptr;
}

// The last row inside the rectangle, not the one below it: y 10 with height 5 gives 14.
// Comparisons of bottoms here use this on both sides.
int32_t Bottom(const TRect& rect) {
    return rect.y + rect.height - 1;
}

bool PictureContains(const TPictureIO& picture, const wxPoint& point) {
    const wxPoint at = picture.GetPosition();
    return TRect(at.x, at.y, picture.GetWidth(), picture.GetHeight()).Contains(point);
}

// Options already used still count; what matters is whether the dialog would have anything to
// offer. ChooseOption asks this before it starts a dialog, so that none opens empty.
bool HasAvailablePart(const TTesObjRef& dialog) {
    TObjectVector parts;
    dialog.GetLinkedObjects(xn::DialogDialogParts, parts);
    return std::any_of(parts.begin(), parts.end(), [](const TTesObjRef& part) {
        return part.GetBool(xn::DialogPartAvailable) && TDialogDisplay::IsOptionAvailable(part);
    });
}

TTesObjRef NewPart(TTessarlineGame& root, const TTesObjRef& action, int32_t command, const TTesObjRef& link) {
    TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
    part.SetInt(xn::ActionPartCommand, command, kSetQuiet);
    part.SetLink(xn::ActionPartLink, link, false);
    return part;
}

} // namespace

// One selectable option. lineWidths has one entry per line of the markup and is indexed by the
// line's place within the option, not by its place in m_lines.
struct TDialogDisplay::TOption {
    TTesObjRef part;
    TTextMarkup markup;
    std::vector<int32_t> lineWidths;
};

TDialogDisplay::TDialogDisplay()
    : m_scrollUpActive(std::make_unique<TPictureIO>()), m_scrollUpInactive(std::make_unique<TPictureIO>()),
      m_scrollDownActive(std::make_unique<TPictureIO>()), m_scrollDownInactive(std::make_unique<TPictureIO>()),
      m_background(std::make_unique<TPictureIO>()) {}

TDialogDisplay::~TDialogDisplay() = default;

bool TDialogDisplay::IsOptionAvailable(const TTesObjRef& part) {
    const TTesObjRef condition = part.GetLink(xn::DialogPartCondition);
    const TTesObjRef value = part.GetLink(xn::DialogPartValue);
    const bool negate = part.GetBool(xn::DialogPartConditionNegate);
    // With nothing to test, the option is offered unless the negate flag is set.
    if (condition.IsEmpty() && value.IsEmpty()) return !negate;
    // The negate flag turns round the condition only, never the comparison below. A missing
    // condition counts as not holding.
    const bool conditionHolds = !condition.IsEmpty() && (TSCondition(condition).Evaluate() != negate);
    if (value.IsEmpty()) return conditionHolds;
    const int32_t a = value.GetInt(xn::ValueInt);
    const int32_t b = part.GetInt(xn::DialogPartValueInt);
    bool compared = false;
    // The value object stands on the left and the option's own number on the right: a value of 5
    // against 3 with operator 4 passes, as 5 >= 3. An unknown operator never passes.
    switch (part.GetInt(xn::DialogPartValueOperator)) {
    case 0: compared = a == b; break;
    case 1: compared = a != b; break;
    case 2: compared = a <= b; break;
    case 3: compared = a < b; break;
    case 4: compared = a >= b; break;
    case 5: compared = a > b; break;
    default: compared = false; break;
    }
    // When both tests are present either one is enough: a failed condition with a passed
    // comparison still offers the option.
    return condition.IsEmpty() ? compared : conditionHolds || compared;
}

// Show calls this before it checks its argument, so showing an empty dialog leaves no options or
// lines. The scroll position has to return to 0 because LayOut places the first line at the top of
// the area.
void TDialogDisplay::Clear() {
    m_dialog.Reset();
    m_options.clear();
    m_lines.clear();
    m_lineRects.clear();
    m_lineOptions.clear();
    m_lineUsed.clear();
    m_activeOption = -1;
    m_scrollPosition = 0;
    m_canScrollUp = m_canScrollDown = false;
    m_scrollUpHovered = m_scrollDownHovered = false;
    m_keySelected = false;
}

// An option counts as used only when it and every available option behind
// it (through the dialogs it leads to, each searched once) have been used.
bool TDialogDisplay::CountsAsUsed(const TTesObjRef& part) const {
    if (!part.GetBool(xn::DialogPartUsed)) return false;
    std::deque<TTesObjRef> queue;
    std::vector<TTesObjRef> seen;
    const TTesObjRef first = part.GetLink(xn::DialogPartNextDialog);
    if (!first.IsEmpty()) queue.push_back(first);
    while (!queue.empty()) {
        // A copy, since pop_front destroys the element that a reference would point to.
        const TTesObjRef dialog = queue.front();
        queue.pop_front();
        // Dialogs may lead back to one another; without this check such a loop would never end.
        if (std::find(seen.begin(), seen.end(), dialog) != seen.end()) continue;
        seen.push_back(dialog);
        TObjectVector parts;
        dialog.GetLinkedObjects(xn::DialogDialogParts, parts);
        for (const TTesObjRef& behind : parts) {
            // Options that can't be picked now do not hold the result back. If a used option leads
            // to a dialog with one used and one unused available option, the unused one makes the
            // first count as not used.
            if (!behind.GetBool(xn::DialogPartAvailable) || !IsOptionAvailable(behind)) continue;
            if (!behind.GetBool(xn::DialogPartUsed)) return false;
            const TTesObjRef next = behind.GetLink(xn::DialogPartNextDialog);
            if (!next.IsEmpty()) queue.push_back(next);
        }
    }
    return true;
}

void TDialogDisplay::AddOption(const TTesObjRef& part, bool used) {
    TTessarline* root = part.GetRoot();
    wxString text = TextInCurrentLanguage(part.GetLink(xn::DialogPartText));
    // Breaks become newlines before the markup is parsed, so the parser meets them as line ends.
    text.Replace(wxString(L"<br/>"), wxString(L"\n"));
    TSText::ResolveText(text, root);
    // Everything from the first "<p" on is dropped: "Hello<p>more" shows as "Hello". As this
    // follows ResolveText, a "<p" that comes from resolved text cuts as well.
    const int cut = text.Find(wxString(L"<p"));
    if (cut >= 0) text = text.Left(cut);
    TOption option;
    option.part = part;
    TFontManager* fonts = DialogFonts();
    // Wraps to the width of the area, which Show must therefore have settled before it adds
    // options.
    ParseTextMarkup(option.markup, text, m_area.width, fonts);
    // Taken before the option is pushed, so it is the index the option will have. Every line gets
    // it, which is how a line leads back to its option.
    const int32_t index = int32_t(m_options.size());
    for (const wxString& line : option.markup.lines) {
        wxSize size(0, 0);
        if (fonts != nullptr) fonts->MeasureText(line, size);
        option.lineWidths.push_back(size.width);
        m_lines.push_back(line);
        m_lineRects.push_back(TRect());
        m_lineOptions.push_back(index);
        m_lineUsed.push_back(used);
    }
    m_options.push_back(std::move(option));
}

void TDialogDisplay::Show(const TTesObjRef& dialog) {
    Clear();
    TGameState* state = GetGameState();
    TRunningInstances* instances = GetRunningInstances();
    if (dialog.IsEmpty() || state == nullptr || instances == nullptr) return;
    m_dialog = dialog;
    THCharacter* current = instances->GetCurrentCharacter();
    m_character = current != nullptr ? current->GetDataObject() : TTesObjRef();
    m_activeFont = m_character.GetLink(xn::CharacterActiveDialogFont);
    m_inactiveFont = m_character.GetLink(xn::CharacterInactiveDialogFont);
    m_activeUsedFont = m_character.GetLink(xn::CharacterActiveUsedDialogFont);
    m_inactiveUsedFont = m_character.GetLink(xn::CharacterInactiveUsedDialogFont);
    // Without a character, y is set to -1, which the check below takes as no area given.
    m_area = m_character.IsEmpty() ? TRect(0, -1, 0, 0) : m_character.GetRect(xn::CharacterDialogArea);
    const std::pair<std::unique_ptr<TPictureIO>*, int32_t> pictures[] = {
        {&m_scrollUpActive, xn::CharacterDialogActiveScrollUp},
        {&m_scrollUpInactive, xn::CharacterDialogInactiveScrollUp},
        {&m_scrollDownActive, xn::CharacterDialogActiveScrollDown},
        {&m_scrollDownInactive, xn::CharacterDialogInactiveScrollDown},
        {&m_background, xn::CharacterDialogSprite}};
    for (const auto& [picture, field] : pictures) {
        if (m_character.IsEmpty()) continue;
        (*picture)->Assign(m_character.GetSprite(field));
        if (field != xn::CharacterDialogSprite && !(*picture)->IsPathEmpty()) (*picture)->EnsureLoaded(false);
    }
    m_verticalSpace = m_character.IsEmpty() ? 0 : m_character.GetInt(xn::CharacterDialogVerticalSpace);
    // The second test catches areas one row high or less, since Bottom is inclusive. The whole
    // screen takes their place.
    if (m_area.y == -1 || Bottom(m_area) <= m_area.y) {
        int32_t width = 0, height = 0;
        state->GetScreenSize(width, height);
        m_area = TRect(0, 0, width, height);
    }
    // Must come before AddOption and LayOut, which measure with the selected font. Lines keep this
    // layout when they are later drawn in an active or used font.
    if (TFontManager* fonts = DialogFonts()) fonts->SelectFont(m_inactiveFont, false);
    TObjectVector parts;
    dialog.GetLinks(xn::DialogDialogParts, 1, parts);
    for (const TTesObjRef& part : parts) {
        // Options left out here get no index, so an option index counts the offered options and
        // not the dialog's parts.
        if (!part.GetBool(xn::DialogPartAvailable) || !IsOptionAvailable(part)) continue;
        AddOption(part, CountsAsUsed(part));
    }
    LayOut();
}

// Places the lines from the top of the area down, which is right only at scroll position 0, as
// Clear leaves it.
void TDialogDisplay::LayOut() {
    TFontManager* fonts = DialogFonts();
    const int32_t lineHeight = fonts != nullptr ? fonts->GetLineHeight() : 0;
    const int32_t alignment = GetGameState()->GetGame()->GetGameObject().GetInt(xn::GameDialogTextAlignment);
    wxPoint pen(m_area.x, m_area.y);
    std::vector<int32_t> lineInOption(m_options.size(), 0);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        TOption& option = m_options[size_t(m_lineOptions[i])];
        const int32_t width = option.lineWidths[size_t(lineInOption[size_t(m_lineOptions[i])]++)];
        TRect rect(pen.x, pen.y, width, lineHeight);
        // 1 aligns right, 2 centres, and other values align left. In an area 400 wide, a line of
        // 101 moves by 299 or by 150.
        if (alignment == 1)
            rect.x += m_area.width - width;
        else if (alignment == 2)
            rect.x += m_area.width / 2 - width / 2;
        m_lineRects[i] = rect;
        pen.y += lineHeight;
        if (i + 1 < m_lines.size() && m_lineOptions[i + 1] != m_lineOptions[i]) pen.y += m_verticalSpace;
    }
    m_canScrollUp = m_scrollPosition > 0;
    UpdateScrollDown();
}

void TDialogDisplay::UpdateScrollDown() {
    m_canScrollDown = !m_lineRects.empty() && Bottom(m_lineRects.back()) > Bottom(m_area);
}

// A line partly outside the area fails this, and is then neither drawn nor hit by the mouse.
bool TDialogDisplay::InsideVertically(const TRect& rect) const {
    return rect.y >= m_area.y && Bottom(rect) <= Bottom(m_area);
}

TTesObjRef TDialogDisplay::ChooseFont(int32_t line) const {
    const bool used = m_lineUsed[size_t(line)];
    // While an arrow is hovered no option is highlighted, because a click would then scroll and
    // not choose.
    const bool active =
        m_lineOptions[size_t(line)] == m_activeOption && !m_scrollUpHovered && !m_scrollDownHovered;
    // A used option falls back to the ordinary font when the character has no font for used ones.
    if (active) return used && !m_activeUsedFont.IsEmpty() ? m_activeUsedFont : m_activeFont;
    return used && !m_inactiveUsedFont.IsEmpty() ? m_inactiveUsedFont : m_inactiveFont;
}

void TDialogDisplay::Draw() {
    if (!IsShown()) return;
    if (!m_background->IsPathEmpty()) m_background->Draw(nullptr, -1, nullptr, 1.0f, 1.0f);
    TFontManager* fonts = DialogFonts();
    std::vector<int32_t> lineInOption(m_options.size(), 0);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        // Counted before the skip below, or the first visible line of a half-scrolled option would
        // be drawn with the text of its first line.
        const int32_t index = lineInOption[size_t(m_lineOptions[i])]++;
        if (fonts == nullptr || !InsideVertically(m_lineRects[i])) continue;
        const TOption& option = m_options[size_t(m_lineOptions[i])];
        fonts->SelectFont(ChooseFont(int32_t(i)), false);
        const std::vector<FXTag*> tags = TagPointers(option.markup.tags);
        // The tags and line starts belong to the whole option, so all its lines are passed, and
        // index picks the one to draw at this place.
        fonts->DrawLines(nullptr, option.markup.lines, option.lineWidths, 0,
                         wxPoint(m_lineRects[i].x, m_lineRects[i].y), 1.0f, false, false, &tags,
                         &option.markup.lineStarts, index);
    }
    auto arrow = [](bool shown, bool hovered, TPictureIO& active, TPictureIO& inactive) {
        if (!shown) return;
        TPictureIO& picture = hovered ? active : inactive;
        if (!picture.IsPathEmpty()) picture.Draw(nullptr, -1, nullptr, 1.0f, 1.0f);
    };
    arrow(m_canScrollUp, m_scrollUpHovered, *m_scrollUpActive, *m_scrollUpInactive);
    arrow(m_canScrollDown, m_scrollDownHovered, *m_scrollDownActive, *m_scrollDownInactive);
}

void TDialogDisplay::MouseMove(const wxPoint& point) {
    // An arrow that isn't shown can't be hovered. The hit area is that of the active picture, even
    // while the inactive one is on screen.
    m_scrollUpHovered = m_canScrollUp && PictureContains(*m_scrollUpActive, point);
    m_scrollDownHovered = m_canScrollDown && PictureContains(*m_scrollDownActive, point);
    if (m_area.Contains(point)) {
        for (size_t i = 0; i < m_lines.size(); ++i) {
            if (!m_lineRects[i].Contains(point) || !InsideVertically(m_lineRects[i])) continue;
            // Touching a line hands the selection from the keys back to the mouse.
            m_keySelected = false;
            m_activeOption = m_lineOptions[i];
            return;
        }
    }
    // Leaving the lines clears a highlight made by the mouse, but one set by SetActiveOption stays
    // until the pointer reaches a line.
    if (!m_keySelected) m_activeOption = -1;
}

void TDialogDisplay::MoveLines(int32_t dy) {
    for (TRect& rect : m_lineRects)
        rect.y += dy;
}

// Arrows come before options. The scroll position s is the number of lines scrolled past the top,
// so line s - 1 is the next to come back and line s the next to go.
void TDialogDisplay::Click() {
    const int32_t s = m_scrollPosition;
    if (m_scrollUpHovered) {
        if (m_lines.empty() || s <= 0) return;
        MoveLines(m_lineRects[size_t(s - 1)].height + m_verticalSpace);
        m_scrollPosition = s - 1;
        m_canScrollUp = m_scrollPosition > 0;
        UpdateScrollDown();
        return;
    }
    if (m_scrollDownHovered) {
        if (s >= int32_t(m_lines.size())) return;
        MoveLines(-(m_lineRects[size_t(s)].height + m_verticalSpace));
        m_scrollPosition = s + 1;
        m_canScrollUp = true;
        UpdateScrollDown();
        return;
    }
    // -1 means that no option is active, and the click then does nothing.
    if (m_activeOption >= 0 && m_activeOption < int32_t(m_options.size())) ChooseOption(m_activeOption);
}

void TDialogDisplay::Scroll(int32_t code) {
    // Events that come too soon are dropped without restarting the stopwatch, so the interval runs
    // from the last event let through.
    if (m_wheelStopwatch.Time().GetValue() < kWheelInterval) return;
    if (code == 12 && m_canScrollUp) {
        // Click scrolls only for a hovered arrow, so the wheel sets the flag itself. It stays set
        // after the click, until MouseMove, SetActiveOption or Clear changes it.
        m_scrollUpHovered = true;
        Click();
    } else if (code == 13 && m_canScrollDown) {
        m_scrollDownHovered = true;
        Click();
    } else if (m_scrollUpHovered || m_scrollDownHovered) {
        Click();
    }
    m_wheelStopwatch.Start();
}

int32_t TDialogDisplay::GetOptionCount() const { return int32_t(m_options.size()); }

// Tags advance for every option, also for lines scrolled out of view, so their timing does not
// depend on scrolling. Advance takes seconds: 16 ms is passed as 0.016.
void TDialogDisplay::UpdateTags(int32_t milliseconds) {
    for (TOption& option : m_options)
        for (const std::unique_ptr<FXTag>& tag : option.markup.tags)
            tag->Advance(float(milliseconds) / 1000.0f);
}

int32_t TDialogDisplay::LineStep() const {
    TFontManager* fonts = DialogFonts();
    if (fonts == nullptr) return m_verticalSpace;
    // Draw may have left another font selected, and the line height is that of the selected one.
    // Selecting the layout font keeps the step equal to the one Click uses.
    fonts->SelectFont(m_inactiveFont, false);
    return fonts->GetLineHeight() + m_verticalSpace;
}

// Moves by the difference from the current position: going from 2 to 5 with a step of 30 shifts
// the lines up by 90. Nothing is clamped here, so the caller must pass a line that exists.
void TDialogDisplay::SetScrollPosition(int32_t lines) {
    MoveLines(-(lines - m_scrollPosition) * LineStep());
    m_scrollPosition = lines;
    m_canScrollUp = lines > 0;
    UpdateScrollDown();
}

int32_t TDialogDisplay::FirstLineOf(int32_t option) const {
    const auto found = std::find(m_lineOptions.begin(), m_lineOptions.end(), option);
    return found == m_lineOptions.end() ? -1 : int32_t(found - m_lineOptions.begin());
}

int32_t TDialogDisplay::LastLineOf(int32_t option) const {
    const auto found = std::find(m_lineOptions.rbegin(), m_lineOptions.rend(), option);
    // Turns the reverse position into a forward index. For line options 0, 0, 1 and option 0, rend
    // - found is 2, and the result is 1.
    return found == m_lineOptions.rend() ? -1 : int32_t(m_lineOptions.rend() - found) - 1;
}

// Scrolling the option into view stops once its first line is at the top:
// an option taller than the area, or a step of no height, would otherwise
// scroll for ever.
void TDialogDisplay::SetActiveOption(int32_t option) {
    // Marks the choice as made by key, so that a mouse move outside the lines does not clear it.
    m_keySelected = true;
    m_activeOption = option;
    m_scrollUpHovered = m_scrollDownHovered = false;
    const int32_t first = FirstLineOf(option);
    if (first == -1) return;
    // An option that starts above the view is brought back with its first line at the top.
    if (first < m_scrollPosition) {
        SetScrollPosition(first);
        return;
    }
    if (LineStep() <= 0) return;
    const size_t last = size_t(LastLineOf(option));
    // Scrolls no further than needed: with the area's bottom at 99, the option's at 149 and a step
    // of 30, two steps bring it to 89.
    while (Bottom(m_lineRects[last]) > Bottom(m_area) && m_scrollPosition < first)
        SetScrollPosition(m_scrollPosition + 1);
}

// The index must be valid, as it is not checked here; Click checks it before calling.
void TDialogDisplay::ChooseOption(int32_t index) {
    TTessarlineGame& root = *GetGameState()->GetGame();
    TTesObjRef game = root.GetGameObject();
    TTesObjRef part = m_options[size_t(index)].part;
    const TTesObjRef dialog = m_dialog;
    TTesObjRef owner = dialog.GetParent();
    // Climbs from the dialog to the character it belongs to, who speaks the answer. The owner
    // stays empty if there is none above it.
    while (!owner.IsEmpty() && owner.GetRef().tableIndex != eCharacters)
        owner = owner.GetParent();
    // Done before the availability checks further down, so an option that removes itself no longer
    // counts when deciding whether this dialog can open again.
    if (part.GetBool(xn::DialogPartRemove)) part.SetBool(xn::DialogPartAvailable, false, kSetQuiet);
    part.SetBool(xn::DialogPartUsed, true, kSetQuiet);
    // One action object, linked from the game object, serves every choice. It is made the first
    // time; later its old parts are deleted, or they would run again with the new ones.
    TTesObjRef action = game.GetLink(xn::GameDialogAction);
    if (action.IsEmpty()) {
        action = root.CreateObject(eActions, TTesObjRef(), -1, true);
        game.SetLink(xn::GameDialogAction, action, false);
    } else {
        TObjectVector old;
        action.GetLinkedObjects(xn::ActionActionParts, old);
        for (TTesObjRef& gone : old)
            gone.DeleteObject();
    }
    TObjectVector sources;
    // The option's own action comes first, then the linked one. If the own action has no parts,
    // the first linked part decides takesOver.
    for (int32_t field : {xn::DialogPartAction, xn::DialogPartLinkedAction}) {
        TObjectVector copied;
        part.GetLink(field).GetLinkedObjects(xn::ActionActionParts, copied);
        sources.insert(sources.end(), copied.begin(), copied.end());
    }
    // An option whose own action starts with a part naming the option takes
    // over completely.
    const bool takesOver = !sources.empty() && sources.front().GetLink(xn::ActionPartLink) == part;
    // The spoken lines go before the copied parts when their speaker is
    // known: the option by the current character, then the owner's answer.
    std::vector<std::pair<TTesObjRef, TTesObjRef>> before, after;
    if (!takesOver) {
        const TTesObjRef answer = part.GetLink(xn::DialogPartAnswerText);
        if (!answer.IsEmpty()) (owner.IsEmpty() ? after : before).emplace_back(answer, owner);
        const TTesObjRef text =
            part.GetLink(part.GetBool(xn::DialogPartUseAltText) ? xn::DialogPartAltText : xn::DialogPartText);
        if (!text.IsEmpty() && m_character.IsEmpty()) after.emplace_back(text, TTesObjRef());
        // Put at the front, ahead of an answer already there: the character says the option, the
        // owner replies, then the copied parts follow.
        if (!text.IsEmpty() && !m_character.IsEmpty()) before.insert(before.begin(), {text, m_character});
    }
    auto say = [&](const std::pair<TTesObjRef, TTesObjRef>& line) {
        TTesObjRef said = NewPart(root, action, kShowText, line.first);
        if (!line.second.IsEmpty()) said.SetLink(xn::ActionPartAltLink, line.second, false);
    };
    for (const auto& line : before)
        say(line);
    for (const TTesObjRef& source : sources)
        root.CopyObjectInto(source, action, xn::ActionActionParts);
    for (const auto& line : after)
        say(line);
    // An option that takes over adds neither spoken lines nor a following dialog; its copied parts
    // are the whole action.
    if (!takesOver) {
        const TTesObjRef next = part.GetLink(xn::DialogPartNextDialog);
        if (!next.IsEmpty() && HasAvailablePart(next)) {
            NewPart(root, action, kStartDialog, next);
        } else {
            // Reached when there is no next dialog with something to offer. 0 opens this dialog
            // again, or acts as 1 when nothing is left in it; 1 goes to the dialog above. With any
            // other value no dialog follows.
            int32_t way = part.GetInt(xn::DialogPartReturn);
            if (way == 0 && HasAvailablePart(dialog))
                NewPart(root, action, kStartDialog, dialog);
            else if (way == 0)
                way = 1;
            // Two parents up, past the object that holds this dialog. The table check is needed
            // because a top-level dialog has something other than a dialog there.
            const TTesObjRef upper = dialog.GetParent().GetParent();
            if (way == 1 && !upper.IsEmpty() && upper.GetRef().tableIndex == eDialogs && HasAvailablePart(upper))
                NewPart(root, action, kStartDialog, upper);
        }
    }
    // Started only once all parts are in place, including the one that opens the next dialog.
    GetActionStarts()->StartAction(action, false);
    GetRunningInstances()->CloseDialog();
}
