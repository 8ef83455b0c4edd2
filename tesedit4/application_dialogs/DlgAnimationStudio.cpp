/*
 * Shows two animations on one canvas so that their centres can be lined up, and keeps the chosen
 * centre in two floats until the opener asks for it. The constructor builds the controls;
 * SetAnimation then fills the chooser and takes frame and centre. The handlers of the chooser, the
 * bars and the pointer change members that DrawScene reads at the next draw, and playback is moved
 * along from DrawScene too. Compare and TempMirroredAnimation put the project's modified flag back
 * after their writes. Restore has to run while the edited animation still exists.
 */
#include "application_dialogs/DlgAnimationStudio.h"

#include "canvas/CanvasZoomTools.h"
#include "canvas/EditorAnimation.h"
#include "canvas/TEditableAnimation.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorTranslation.h"
#include "paintbox/TPaintBox.h"
#include "paintbox/TScrolledPaintBox.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Spinner.h"
#include "window/ComboBox.h"
#include "window/Toolbar.h"

namespace {

constexpr const wchar_t* kTempMirroredName = L"<TempMirroredAnimation>";
// The order here is the order in which an outfit's animations appear in the chooser.
const int32_t kOutfitLists[] = {xn::OutfitWalkAnimations, xn::OutfitStandingAnimations, xn::OutfitTalkAnimations,
                                xn::OutfitRandomAnimations, xn::OutfitCharacterAnimations};

struct PlaybackTool {
    const char* image;
    const char* tip;
    ToolbarType kind;
};
// The rows stand in the order of the Tool enum, because AddPlaybackBar stores each tool's id at
// its row number: kPlay is 2, the third row. The centre toggle has to stay last, as the compared
// bar takes the first five rows.
const PlaybackTool kPlaybackTools[] = {
    {"toolbar_anim/anim_seekfirst", "AnimationSeekFirstFrameTip", kToolButton},
    {"toolbar_anim/anim_steprewind", "AnimationSeekPrevFrameTip", kToolButton},
    {"toolbar_anim/anim_play", "AnimationPlayTip", kToolToggle},
    {"toolbar_anim/anim_stepforward", "AnimationSeekNextFrameTip", kToolButton},
    {"toolbar_anim/anim_seeklast", "AnimationSeekLastFrameTip", kToolButton},
    // The skin draws the centre toggle with the animation editor's own picture.
    {"toolbar_anim/anim_center", "AnimationCenterTip", kToolToggle},
};

// The one unsaved copy of a mirrored animation's source, shared with the
// animation editor by its name. Made without marking the project changed:
// opening the studio is no edit.
TTesObjRef& TempMirroredAnimation() {
    static TTesObjRef temp;
    TTessarline* data = GetTessarline();
    // Without a project the reference is still empty, so callers test it before use. Once filled,
    // it is returned without another search.
    if (!temp.IsEmpty() || data == nullptr) return temp;
    // The animation editor may have made the copy already; a second object of the same name would
    // break the sharing.
    if (data->FindObjectByName(temp, eAnimations, kTempMirroredName)) return temp;
    // Creating and naming the object may mark the project changed, so the flag is read before the
    // first write and put back after the last.
    const bool wasModified = data->IsModified();
    temp = data->CreateObject(eAnimations, TTesObjRef(), -1, true);
    temp.SetName(TUtf8String::FromWx(kTempMirroredName));
    temp.SetMarked(true);
    data->SetModified(wasModified);
    return temp;
}

void SetActive(TEditableAnimation& animation, bool on) {
    // The guard has to be a named local: an unnamed temporary would end with its own statement,
    // before SetBool runs.
    TActiveStateWrite unmarked(animation.GetActiveObject());
    TTesObjRef(animation.GetActiveObject()).SetBool(xn::AnimationActive, on, kSetChanged);
}

// The doubled percent sign prints a single one, so 45 becomes "45 %".
std::string PercentText(int32_t value) {
    return wxString::Format(L"%d %%", value).ToUtf8();
}

} // namespace

DlgAnimationStudio::DlgAnimationStudio() : AnimationStudioDialog(tr("AnimationStudioTitle")) {
    TempMirroredAnimation();
    CreateControls();
}

DlgAnimationStudio::~DlgAnimationStudio() {
    // Covers a dialog that goes without Restore having been called. A virtual call in a destructor
    // reaches this class's own version, not one of a derived class.
    Restore();
}

void DlgAnimationStudio::AddPlaybackBar(Toolbar& bar, int32_t* ids, bool edited) {
    // The count must fit the array behind ids: editedTools has six places and comparedTools five.
    const int32_t count = edited ? 6 : 5;
    for (int32_t i = 0; i < count; ++i) {
        const PlaybackTool& tool = kPlaybackTools[i];
        ids[i] = bar.AddTool(tool.kind, AnimationToolImage(tool.image, ""), AnimationToolImage(tool.image, "_disabled"),
                             tr(tool.tip), 0, false);
        if (edited) bar.EnableCheck(ids[i]) = [this] { return editedAnimation != nullptr; };
    }
    // The loop variable is captured by value, since the handlers run long after the loop has
    // ended. Play is left out because it is a toggle with its own handler.
    for (const int32_t tool : {kFirst, kPrevious, kNext, kLast})
        bar.Handlers(ids[tool]).push_back([this, edited, tool] { Step(edited, tool); });
    if (edited) {
        bar.Handlers(ids[kPlay]).push_back([this] { OnPlayEdited(); });
        bar.Handlers(ids[kCentre]).push_back([this] { OnCentreModeToggled(); });
    } else {
        bar.Handlers(ids[kPlay]).push_back([this] { OnPlayCompared(); });
    }
    bar.EnableLayout();
}

void DlgAnimationStudio::CreateControls() {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    canvas = new TScrolledPaintBox();
    auto* zoomBar = new Toolbar(false, "toolbar");
    zoomBar->AddSeparator();
    AddCanvasZoomTools(*zoomBar, *canvas);
    zoomBar->EnableLayout();
    column->Add(zoomBar, -1, 0);
    column->Add(canvas, -1, 0);
    // The callback is a plain function with a context pointer, so the dialog passes itself and
    // DrawCanvas casts it back.
    canvas->SetDrawCallback(&DlgAnimationStudio::DrawCanvas, this);
    TPaintBox* inner = canvas->GetPaintBox();
    inner->AddHandler(kEventLeftDown, [this](Event* e) {
        OnPointerDown(e->x, e->y);
        return false;
    });
    inner->AddHandler(kEventMove, [this](Event* e) {
        OnPointerMove(e->x, e->y);
        return false;
    });
    inner->AddHandler(kEventLeftUp, [this](Event*) {
        OnPointerUp();
        return false;
    });

    auto* playRow = new AlignSizer(0);
    column->AddSizer(playRow, -1, 0);
    editedBar = new Toolbar(false, "toolbar");
    AddPlaybackBar(*editedBar, editedTools, true);
    compareChooser = new ComboBox;
    compareChooser->selectionHandlers.push_back([this](int32_t) { OnCompareSelected(); });
    comparedBar = new Toolbar(false, "toolbar");
    AddPlaybackBar(*comparedBar, comparedTools, false);
    playRow->Add(new Label(tr("AnimationStudioAnim1")), -1, 0);
    playRow->Add(editedBar, -1, 0);
    playRow->Add(new Label(tr("AnimationStudioCompare")), -1, 0);
    playRow->Add(compareChooser, -1, 0);
    playRow->Add(new Label(tr("AnimationStudioAnim2")), -1, 0);
    playRow->Add(comparedBar, -1, 0);

    auto* bottomRow = new AlignSizer(0);
    column->AddSizer(bottomRow, -1, 0);
    bottomRow->Add(new Label(tr("AnimationStudioVisibility")), -1, 0);
    // 0 stands for the edited animation and 1 for the compared one, the same numbers GetVisibility
    // and GetVisibilityLabel take.
    for (int32_t which = 0; which < 2; ++which) {
        auto* spinner = new Spinner(0, 100, 100);
        auto* label = new Label("100%");
        spinner->valueHandlers.push_back([this, which](int32_t value) { OnVisibilityChanged(which, value); });
        bottomRow->Add(new Label(tr(which == 0 ? "AnimationStudioAnim1" : "AnimationStudioAnim2")), -1, 0);
        bottomRow->Add(spinner, -1, 0);
        bottomRow->Add(label, -1, 0);
        (which == 0 ? editedVisibility : comparedVisibility) = spinner;
        (which == 0 ? editedVisibilityLabel : comparedVisibilityLabel) = label;
    }
    bottomRow->Add(new EmptySpace(10000, 10), -1, 0);
    auto* ok = new Button(tr("OK"));
    auto* cancel = new Button("&Cancel");
    ok->clickHandlers.push_back([this] { Close(1); });
    cancel->clickHandlers.push_back([this] { Close(0); });
    bottomRow->Add(ok, -1, 0);
    bottomRow->Add(cancel, -1, 0);
}

void DlgAnimationStudio::OnVisibilityChanged(int32_t which, int32_t value) {
    // Nothing but the text changes here; DrawScene reads the spinner itself at the next draw.
    GetVisibilityLabel(which)->SetText(PercentText(value));
}

void DlgAnimationStudio::AppendEntry(const std::string& text, const TTesObjRef& object) {
    // The list and the chooser grow together, so a chooser index is also an index into entries.
    // Adding to one alone would make every later line pick the wrong animation.
    entries.push_back(object);
    compareChooser->Append(text);
}

const TTesObjRef& DlgAnimationStudio::EntryObject(int32_t index) const {
    // Gives the function something lasting to refer to when the index is out of range, such as -1
    // for no selection. References into entries end when the list grows or is cleared, which is
    // why OnCompareSelected takes a copy.
    static const TTesObjRef none;
    return index >= 0 && index < int32_t(entries.size()) ? entries[size_t(index)] : none;
}

void DlgAnimationStudio::SetAnimation(TEditableAnimation* shown) {
    editedAnimation = shown;
    // The empty choice is always entry 0, and OnCompareSelected relies on that to tell it from a
    // header. Entries are appended, not replaced, so Restore has to run between two calls.
    AppendEntry(tr("EmptyLink"), TTesObjRef());
    if (shown != nullptr) {
        savedFrameIndex = shown->GetFrameIndex();
        const TTesObjRef own = shown->GetAnimationRef();
        // The animation's grandparent is taken as the character. Where there is none, the chooser
        // keeps just its empty choice.
        const TTesObjRef character = own.GetParent().GetParent();
        TObjectVector outfits;
        if (!character.IsEmpty()) character.GetLinks(xn::CharacterOutfits, 0, outfits);
        for (const TTesObjRef& outfit : outfits) {
            // Headers carry an empty reference, which marks them as not selectable. An outfit
            // named Coat gives "--- Outfit: Coat ---" where the word is not translated.
            AppendEntry(wxString::Format(L"--- %s: %s ---", wxString::FromStdString(tr("Outfit")).wc_str(),
                                         outfit.GetName().ToWx().wc_str())
                            .ToUtf8(),
                        TTesObjRef());
            for (const int32_t list : kOutfitLists) {
                TObjectVector animations;
                outfit.GetLinks(list, 0, animations);
                for (const TTesObjRef& animation : animations)
                    if (!(animation == own)) AppendEntry(animation.GetName().ToWx().ToUtf8(), animation);
            }
        }
        const wxPoint centre = own.GetPoint(xn::AnimationCenter);
        centreX = float(centre.x);
        centreY = float(centre.y);
    }
    compareChooser->SetSelection(0);
}

void DlgAnimationStudio::OnCompareSelected() {
    const int32_t selected = compareChooser->GetSelection();
    if (selected == lastCompareSelection) return;
    const TTesObjRef chosen = EntryObject(selected);
    // With the empty choice at 0, a header at 1 and an animation at 2, picking 1 after 2 finds an
    // empty object at a nonzero index, so the chooser goes back to 2 and the compared animation
    // plays on.
    if (selected != 0 && chosen.IsEmpty()) {
        // A header is no animation: the last accepted entry stays.
        compareChooser->SetSelection(lastCompareSelection);
        return;
    }
    lastCompareSelection = selected;
    // The old animation goes before Compare rewrites the shared mirror copy, which it may still be
    // playing.
    comparedAnimation.reset();
    if (!chosen.IsEmpty()) Compare(chosen);
    // A new choice begins stopped: with paused cleared and the button released, the next press
    // takes the Start path in Play instead of resuming.
    comparedPaused = false;
    comparedBar->CheckTool(comparedTools[kPlay], false);
}

// The run-time object and the mirror copy are no edit of the project.
void DlgAnimationStudio::Compare(const TTesObjRef& animation) {
    TTessarline* data = animation.GetRoot();
    if (data == nullptr) return;
    const bool wasModified = data->IsModified();
    // An animation without a mirror source is played directly; one with a source is played through
    // the filled copy.
    TTesObjRef played = animation;
    const TTesObjRef source = animation.GetLink(xn::AnimationMirror);
    TTesObjRef& temp = TempMirroredAnimation();
    if (!source.IsEmpty() && !temp.IsEmpty()) {
        // The copy comes first, so that the direction and name written after it are those of the
        // chosen animation and not of its source.
        temp.CopyFieldsFrom(source, false, nullptr);
        temp.SetInt(xn::AnimationDirection, animation.GetInt(xn::AnimationDirection), kSetChanged);
        temp.SetName(animation.GetName());
        TSpriteList sprites;
        temp.GetSprites(xn::AnimationSprites, sprites);
        for (TSprite& sprite : sprites)
            sprite.SetFlag2(true);
        temp.SetSprites(xn::AnimationSprites, sprites, kSetQuiet);
        played = temp;
    }
    // The run-time object is made for the chosen animation even where the mirror copy supplies the
    // pictures.
    const TTesObjRef active = data->CreateActiveObject(eActiveAnimations, animation);
    comparedAnimation = std::make_unique<TEditableAnimation>(active, played);
    comparedAnimation->GotoFrame(0);
    data->SetModified(wasModified);
}

void DlgAnimationStudio::Step(bool edited, int32_t tool) {
    TEditableAnimation* animation = edited ? editedAnimation : comparedAnimation.get();
    // The compared animation is null while the empty choice is selected, yet its bar stays usable,
    // so its buttons end here.
    if (animation == nullptr) return;
    switch (tool) {
    case kFirst:
        animation->GotoFirstFrame();
        return;
    case kPrevious:
        animation->GotoPreviousFrame();
        return;
    case kNext:
        animation->GotoNextFrame();
        return;
    case kLast:
        animation->GotoLastFrame();
        return;
    default:
        return;
    }
}

// The first press starts the animation anew, a later one goes on where the
// release paused it.
void DlgAnimationStudio::Play(TEditableAnimation* animation, bool pressed, bool& paused) {
    if (animation == nullptr) return;
    // A release stops the animation without moving its frame. The flag stays set after a resume,
    // so later presses resume as well; for the compared animation a new choice clears it.
    if (!pressed) {
        SetActive(*animation, false);
        paused = true;
        return;
    }
    if (paused) {
        SetActive(*animation, true);
        return;
    }
    TActiveStateWrite unmarked(animation->GetActiveObject());
    animation->Start(false, 100.0f);
}

void DlgAnimationStudio::OnPlayEdited() {
    Play(editedAnimation, editedBar->IsToolChecked(editedTools[kPlay]), editedPaused);
}

void DlgAnimationStudio::OnPlayCompared() {
    // The condition matches the case in which Play calls Start, so frames are loaded ahead of a
    // fresh start and not again on a resume or a release.
    if (comparedAnimation != nullptr && comparedBar->IsToolChecked(comparedTools[kPlay]) && !comparedPaused)
        comparedAnimation->LoadAllFrames();
    Play(comparedAnimation.get(), comparedBar->IsToolChecked(comparedTools[kPlay]), comparedPaused);
}

void DlgAnimationStudio::OnCentreModeToggled() {
    centreMode = editedBar->IsToolChecked(editedTools[kCentre]);
    if (centreMode) canvas->GetPaintBox()->RequestFocus();
}

void DlgAnimationStudio::OnPointerDown(int32_t x, int32_t y) {
    canvas->GetPaintBox()->RequestFocus();
    // The focus is taken on any press, but the cross-hair moves in centre mode only, and at once,
    // before any pointer move.
    if (editedAnimation == nullptr || !centreMode) return;
    float at[2] = {float(x), float(y)};
    canvas->ScreenToCanvas(at);
    dragging = true;
    centreX = at[0];
    centreY = at[1];
}

void DlgAnimationStudio::OnPointerMove(int32_t x, int32_t y) {
    // Both flags are needed: switching centre mode off does not clear dragging, and must still
    // stop the cross-hair.
    if (!dragging || !centreMode) return;
    float at[2] = {float(x), float(y)};
    canvas->ScreenToCanvas(at);
    centreX = at[0];
    centreY = at[1];
}

void DlgAnimationStudio::OnPointerUp() {
    dragging = false;
}

void DlgAnimationStudio::MoveCentre(int32_t dx, int32_t dy) {
    // Steps are added in canvas units, with no conversion from the screen: a dx of -1 takes a
    // centre of 100 to 99 at any zoom. No drag has to be under way.
    if (!centreMode) return;
    centreX += float(dx);
    centreY += float(dy);
}

void DlgAnimationStudio::DrawCanvas(void* context) {
    // The cast is unchecked, so the context must be the pointer given to SetDrawCallback.
    auto* studio = static_cast<DlgAnimationStudio*>(context);
    studio->DrawScene(*studio->canvas);
}

// The compared animation under the edited one, its own centre on the
// cross-hair (mirrored pictures placed from the other side); the
// cross-hair on top.
void DlgAnimationStudio::DrawScene(TScrolledPaintBox& box) {
    if (comparedAnimation != nullptr) {
        TActiveStateWrite unmarked(comparedAnimation->GetActiveObject());
        // NextFrame comes before GetPicture, so the picture drawn belongs to the frame it leaves
        // current.
        comparedAnimation->NextFrame(false);
        if (TPictureIO* picture = comparedAnimation->GetPicture()) {
            const wxPoint c2 = comparedAnimation->GetAnimationRef().GetPoint(xn::AnimationCenter);
            const wxPoint q = picture->GetPosition();
            // With the cross-hair at 100, the animation's centre at 40 and the picture at 25, the
            // left edge lands at 85. If the picture is mirrored and 20 wide, it lands at 95: the
            // picture reached from 15 left to 5 right of its centre, and now reaches from 5 left
            // to 15 right.
            float at[2] = {centreX + float(q.x - c2.x), centreY + float(q.y - c2.y)};
            if (picture->GetFlag2()) at[0] = centreX + float(c2.x - q.x - picture->GetWidth());
            box.DrawPicture(box.GetTransform(), picture, at, 0xffffff, nullptr,
                            float(comparedVisibility->GetValue()) / 100.0f);
        }
    }
    if (editedAnimation == nullptr) return;
    {
        TActiveStateWrite unmarked(editedAnimation->GetActiveObject());
        editedAnimation->NextFrame(false);
    }
    if (TPictureIO* picture = editedAnimation->GetPicture()) {
        // The edited picture stays at its own position and does not follow the cross-hair, so
        // dragging moves the compared figure against it.
        const wxPoint q = picture->GetPosition();
        const float at[2] = {float(q.x), float(q.y)};
        box.DrawPicture(box.GetTransform(), picture, at, 0xffffff, nullptr,
                        float(editedVisibility->GetValue()) / 100.0f);
    }
    // The cross-hair is drawn on whole canvas units, 100.7 at 100, while GetCentre still returns
    // the fraction.
    const float cx = float(int32_t(centreX));
    const float cy = float(int32_t(centreY));
    const float w = float(int32_t(width));
    const float h = float(int32_t(height));
    const float across[2][2] = {{0, cy}, {w, cy}};
    const float down[2][2] = {{cx, 0}, {cx, h}};
    const uint32_t c1 = EditorSettings().ActiveColor1;
    const uint32_t c2 = EditorSettings().ActiveColor2;
    box.DrawLine(across[0], across[1], c1, c2);
    box.DrawLine(down[0], down[1], c1, c2);
}

// The centre is left alone, so GetCentre gives the chosen point after this call as well.
void DlgAnimationStudio::Restore() {
    entries.clear();
    compareChooser->Clear();
    lastCompareSelection = -1;
    // Once: the editor may replace its animation after the dialog closed and
    // before the dialog goes, so the destructor's run must not reach it.
    if (editedAnimation != nullptr) {
        SetActive(*editedAnimation, false);
        editedAnimation->GotoFrame(savedFrameIndex);
        editedAnimation = nullptr;
    }
    comparedAnimation.reset();
}

void DlgAnimationStudio::GetCentre(float& x, float& y) const {
    x = centreX;
    y = centreY;
}
