// The animation editor on the demo project: what showing repairs (each by
// one command), the canvas's drawing on a recording box, the pointer's
// edits, the frame operations and their undo groups, the frame lists, the
// data changes it follows and the dialogs' close paths.

#include "CanvasToolsFixture.h"
#include "render/tests/PictureFiles.h"
#include "render/tests/RendererTestSupport.h"

#include "animation/model/T3DModel.h"
#include "animation/model/T3DModelCache.h"
#include "animation/model/T3DModelInstance.h"
#include "animation/tests/ModelFixtures.h"

#include "canvas/AnimationDialogs.h"
#include "canvas/EditorAnimation.h"
#include "canvas/TEditableAnimation.h"
#include "commands/CommandGroup.h"
#include "data/schema/GameTables.h"
#include "data/store/TTessarlineObject.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TimelineCtrl.h"
#include "filedialog/FileDialog.h"
#include "paintbox/TPaintBox.h"
#include "panels/EditorAnimationProperties.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/Spinner.h"
#include "window/FieldNumberText.h"
#include "window/Grid.h"
#include "window/TesComboBox.h"
#include "window/Toolbar.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <tuple>
#include <unistd.h>

namespace {

// Replaces the frame dialog by one that keeps what the editor hands it. A test ends it with
// Close(1) for OK or Close(0) for Cancel, and the editor then reads the sprite back through
// GetSprite.
class FakeFrameDialog : public AnimationFrameDialog {
public:
    FakeFrameDialog() : AnimationFrameDialog("frame") {}
    void SetTarget(const TTesObjRef&, int32_t, bool) override {}
    TSprite GetSprite() const override { return sprite; }
    void SetPropertyFrame(const TTesObjRef& frame) override { property = frame; }
    void ShowPictureControls(bool) override {}
    void LoadSprite(const TSprite& loaded) override { sprite = loaded; }
    // The picture a confirmed new frame gets, as long as LoadSprite has not put another one here.
    TSprite sprite{wxString(L"pictures/new.png")};
    TTesObjRef property;
};

class FakeStudio : public AnimationStudioDialog {
public:
    FakeStudio() : AnimationStudioDialog("studio") {}
    void SetAnimation(TEditableAnimation*) override {}
    void Restore() override { ++restored; }
    // Fractions chosen to tell the conversions apart: cutting them off gives (3,-4), rounding
    // would give (4,-4) and rounding down (3,-5).
    void GetCentre(float& x, float& y) const override {
        x = 3.7f;
        y = -4.2f;
    }
    int restored = 0;
};

// Keeps the list of files and numbers it is shown. The editor adds the frames only once the dialog
// is closed with 1.
class FakeSequence : public LoadSequenceDialog {
public:
    FakeSequence() : LoadSequenceDialog("sequence") {}
    void SetSequence(const std::vector<std::pair<wxString, int32_t>>& entries) override { shown = entries; }
    std::vector<std::pair<wxString, int32_t>> shown;
};

// The chooser's answer: the path the test names.
std::string& ChosenPath() {
    // Static because ChooseNamedPath is a plain function used as a callback: it has no access to
    // the test object.
    static std::string path;
    return path;
}

// Answers at once instead of opening a chooser. The path is allocated by strdup, so the backend
// that uses this function must release it with free.
nfd_result ChooseNamedPath(const char*, const char*, const char*, const char*, SDL_Window*, char** out) {
    *out = strdup(ChosenPath().c_str());
    return NFD_OKAY;
}

// Sets up an editor on the demo project, with its dialogs and messages replaced. Tests call the
// editor's handlers directly, then read the command queue, the stored objects or the calls
// recorded by the box.
class EditorAnimationTest : public CanvasToolsTest {
protected:
    // A test that deletes the editor itself must first take it off the root, and then set this to
    // null.
    EditorAnimation* editor = nullptr; // a child of the root
    // These point to the dialog made last and are not cleared when it closes. A test that expects
    // no new dialog sets the pointer to null beforehand.
    FakeFrameDialog* lastFrameDialog = nullptr;
    FakeStudio* lastStudio = nullptr;
    FakeSequence* lastSequence = nullptr;
    std::vector<std::string> messages;
    bool projectSaved = true;

    void SetUp() override {
        CanvasToolsTest::SetUp();
        // Factories and hooks are in place before the editor is built. They capture this fixture,
        // so TearDown has to take them out again.
        SetAnimationDialogFactories({[this] { return lastFrameDialog = new FakeFrameDialog; },
                                     [this] { return lastSequence = new FakeSequence; },
                                     [this] { return lastStudio = new FakeStudio; }});
        TEditorStartHooks hooks;
        // The folder is asked for at each call, so a test that changes the working directory moves
        // the project folder with it.
        hooks.projectFilePath = [this] { return projectSaved ? GetCwd() + L"/game.ked" : wxString(); };
        hooks.showMessage = [this](const std::string& text, const std::string&) { messages.push_back(text); };
        SetEditorStartHooks(hooks);
        editor = new EditorAnimation();
        root->AddChild(editor);
        editor->SetRect({0, 0, 800, 600});
        // The middle of this canvas, (320,240), is what the view test's expected offsets are built
        // on.
        editor->GetPaintBox()->SetRect({0, 0, 640, 480});
    }
    void TearDown() override {
        // The replacements go first, so that nothing done in the base class's teardown can call
        // back into this fixture.
        SetEditorStartHooks({});
        SetFileDialogBackend(GtkFileDialogBackend());
        SetAnimationDialogFactories({});
        CanvasToolsTest::TearDown();
    }

    // The frames get numbered paths, which let a test recognise a sprite after it has moved. The
    // sprites and the animation itself store the same pause.
    TTesObjRef MakeAnimation(int32_t frames, int32_t pause = 40) {
        TTesObjRef animation = game->CreateObject(eAnimations, TTesObjRef(), -1, true);
        animation.SetName(TUtf8String::FromCStr("Test animation"));
        TSpriteList sprites;
        for (int32_t i = 0; i < frames; ++i) {
            TSprite sprite(wxString::FromStdString("pictures/frame" + std::to_string(i) + ".png"));
            sprite.SetPause(pause);
            sprites.push_back(sprite);
        }
        animation.SetSprites(xn::AnimationSprites, sprites, kSetQuiet);
        animation.SetInt(xn::AnimationPause, pause, kSetQuiet);
        animation.SetInt(xn::AnimationDirection, 0, kSetQuiet);
        // Making the animation must not count as a change in tests that look at the modified flag.
        game->SetModified(false);
        return animation;
    }
    // The demo's butterfly, an animation of two frames that needs no repair, which also makes it a
    // handy mirror source.
    TTesObjRef Flying() const { return Object(eAnimations, 8); }
    std::string Id(const TTesObjRef& object) const { return object.IdText().ToUtf8(); }
    // Showing may send repair commands, and their change events reach the editor only when
    // dispatched, so both belong together.
    void Show(const TTesObjRef& animation) {
        editor->SetObject(animation);
        DispatchLinkEvents();
    }
    TimelineCtrl& Timeline() const { return *editor->GetTimeline(); }
    // The canvas's view: offset x, offset y and zoom.
    std::tuple<int32_t, int32_t, float> View() const {
        int32_t x = 0, y = 0;
        float zoom = 0;
        editor->GetPaintBox()->GetView(&x, &y, &zoom);
        return {x, y, zoom};
    }
    // Sets the button's state and nothing more. The click handlers act on that state, so a test
    // calls Check first and then the handler: on starts a mode, off ends it.
    void Check(EditorAnimation::Tool tool, bool on) {
        editor->GetToolbar()->CheckTool(editor->ToolId(tool), on);
    }
    // A property frame is an object of its own that names its sprite by index, so it must be
    // renumbered whenever sprites move.
    TTesObjRef AddPropertyFrame(const TTesObjRef& animation, int32_t index) {
        TTesObjRef frame = game->CreateObject(eAnimationFrames, animation, xn::AnimationPropertyFrames, true);
        frame.SetInt(xn::AnimationFrameIndex, index, kSetQuiet);
        return frame;
    }
    static Event PointerAt(int32_t type, int32_t x, int32_t y) {
        Event event(type, nullptr);
        event.x = x;
        event.y = y;
        // Moves count as made with the button held, which makes them part of a drag. Only the
        // release has it up.
        event.leftDown = type != kEventLeftUp;
        return event;
    }
    // The undo marks of the commands queued since then: 1 opens a group, 2 closes it, and 0 is a
    // command inside a group or one standing alone.
    std::vector<int32_t> MarksFrom(size_t from) const {
        std::vector<int32_t> marks;
        for (size_t at = from; at < Queued(); ++at)
            marks.push_back(CommandQueue()->CommandAt(at)->Mark());
        return marks;
    }
};

// --- Showing ---

TEST_F(EditorAnimationTest, ShowingTheShownObjectAgainRebuildsNothing) {
    Show(Flying());
    TEditableAnimation* built = editor->GetAnimation();
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(Timeline().GetFrameCount(), 2);
    editor->UpdateControls();
    // The same address means that the playing animation was not built anew.
    EXPECT_EQ(editor->GetAnimation(), built);
    EXPECT_EQ(Queued(), 0u) << "showing the demo's butterfly writes nothing";
    EXPECT_FALSE(game->IsModified());
    editor->DrawOn(box);
    EXPECT_FALSE(game->IsModified()) << "nor does drawing it";
}

TEST_F(EditorAnimationTest, AMirroredAnimationLosesItsOwnFramesAsOneUndoStep) {
    TTesObjRef mirrored = MakeAnimation(3);
    const TTesObjRef property = AddPropertyFrame(mirrored, 1);
    // The id is noted now because showing the mirrored animation deletes this object, and after
    // the undo it is looked up again by id.
    const TObjectId propertyId = property.GetRef();
    mirrored.SetFloats(xn::AnimationWalkSteps, {1.0f, 2.0f}, kSetQuiet);
    mirrored.SetLink(xn::AnimationMirror, Flying(), false);
    const std::string before = Saved("before.ked");
    const size_t from = Queued();
    Show(mirrored);
    // Walk steps, the property frame, its list, then each sprite.
    EXPECT_EQ(MarksFrom(from), (std::vector<int32_t>{1, 0, 0, 0, 0, 2}));
    // The animation's own list is empty while the timeline shows two frames: they are read from
    // the mirror source, not copied.
    EXPECT_EQ(mirrored.GetListCount(xn::AnimationSprites), 0);
    EXPECT_TRUE(Timeline().IsMirrored());
    EXPECT_EQ(Timeline().GetFrameCount(), 2) << "the mirror source's frames";
    // A single undo must bring back all six deletions, which is what the marks 1 to 2 around them
    // promise.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(mirrored.GetListCount(xn::AnimationSprites), 3);
    EXPECT_EQ(mirrored.GetListCount(xn::AnimationWalkSteps), 2);
    TTesObjRef restored;
    EXPECT_TRUE(game->FindObjectById(propertyId, restored, false)) << "the property frame is back";
}

TEST_F(EditorAnimationTest, AShownCentreIsZeroedByOneCommandUnlessTheCentreIsShown) {
    TTesObjRef animation = MakeAnimation(2);
    animation.SetPoint(xn::AnimationCenter, wxPoint(12, 7), kSetQuiet);
    Show(animation);
    // Exactly one command: apart from the centre this animation needs no repair.
    ASSERT_EQ(Queued(), 1u);
    EXPECT_EQ(NewestCommand(), "setValue(VAnimationCenter,{x=0,y=0},'" + Id(animation) + "')");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(animation.GetPoint(xn::AnimationCenter), wxPoint(12, 7));
    // Showing an object that is already shown does nothing, so the editor is emptied first to make
    // the next Show run the checks again.
    editor->SetObject(TTesObjRef());
    editor->SetParameter(L"ShowAnimationCenter", L"TRUE");
    Show(animation);
    EXPECT_EQ(animation.GetPoint(xn::AnimationCenter), wxPoint(12, 7));
}

TEST_F(EditorAnimationTest, ParametersAreNamedExactlyAndTrueInAnyCase) {
    // The value is compared without regard to case, and anything but "true" switches the tool off.
    // The name must match exactly: with a small "s" it is logged and changes nothing.
    editor->SetParameter(L"ShowAnimationStudio", L"True");
    Show(Flying());
    EXPECT_TRUE(editor->IsToolEnabled(EditorAnimation::kStudio));
    editor->SetParameter(L"ShowAnimationStudio", L"yes");
    EXPECT_FALSE(editor->IsToolEnabled(EditorAnimation::kStudio));
    editor->SetParameter(L"showAnimationCenter", L"true");
    EXPECT_TRUE(Logged("Invalid parameter 'showAnimationCenter' for animation editor."));
    EXPECT_FALSE(editor->IsToolEnabled(EditorAnimation::kCenter));
}

// A shown animation stands in the middle of the canvas, its picture whole
// (at the canvas's origin a sprite centred on its hotspot lay half outside
// the corner); the view the author then moves to stays until another
// animation is shown, and a box without a size waits for one.
TEST_F(EditorAnimationTest, AShownAnimationStandsInTheMiddleOfTheCanvasAtTheAuthorsZoom) {
    TPaintBox& view = *editor->GetPaintBox();
    // A cursor's picture, 30 by 50, about its hotspot; pictures are read
    // from the game's folder, the working one.
    std::filesystem::create_directories(dir / "pictures");
    // A real file is needed, since the placing depends on the picture's width and height.
    std::ofstream(dir / "pictures/frame0.png", std::ios::binary) << GradientPng(30, 50);
    const wxString kept = GetCwd();
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    TTesObjRef cursor = MakeAnimation(1);
    TSpriteList sprites;
    cursor.GetSprites(xn::AnimationSprites, sprites);
    // Half of 30 by 50, negated: the picture's middle lies on the hotspot, which is the canvas's
    // point (0,0).
    sprites[0].SetPosition(wxPoint(-15, -25));
    cursor.SetSprites(xn::AnimationSprites, sprites, kSetQuiet);
    Show(cursor);
    editor->PlaceView();
    ASSERT_NE(editor->GetAnimation()->GetPicture(), nullptr);
    ASSERT_EQ(editor->GetAnimation()->GetPicture()->GetWidth(), 30);
    // At zoom 1, minus half of 640 by 480 puts the canvas's origin in the middle of the box.
    EXPECT_EQ(View(), std::make_tuple(-320, -240, 1.0f)) << "the hotspot in the middle";

    view.SetView(7, 9, 2.0f);
    // Placing happens once for each animation shown. Further calls, even with an update of the
    // controls between them, must leave the author's view alone.
    editor->PlaceView();
    editor->UpdateControls();
    editor->PlaceView();
    EXPECT_EQ(View(), std::make_tuple(7, 9, 2.0f)) << "the author's view stays with the animation";

    // Without a picture the centre stands in the middle, at the zoom kept.
    editor->SetParameter(L"ShowAnimationCenter", L"true");
    TTesObjRef empty = MakeAnimation(0);
    // The centre survives showing only because the parameter above is on, otherwise it would be
    // set to zero and there would be no (30,40) to place.
    empty.SetPoint(xn::AnimationCenter, wxPoint(30, 40), kSetQuiet);
    // With no width and height there is no middle to compute. The placing stays due and is done by
    // the first call after the box has its size.
    view.SetRect({0, 0, 0, 0});
    Show(empty);
    editor->PlaceView();
    EXPECT_EQ(View(), std::make_tuple(7, 9, 2.0f)) << "a box without a size waits";
    view.SetRect({0, 0, 640, 480});
    editor->PlaceView();
    // The centre is scaled before half the box is taken off: 30 * 2 - 320 = -260 and 40 * 2 - 240
    // = -160.
    EXPECT_EQ(View(), std::make_tuple(60 - 320, 80 - 240, 2.0f));
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    ASSERT_EQ(chdir(kept.ToUtf8().c_str()), 0);
}

// --- Drawing ---

TEST_F(EditorAnimationTest, TheOnionFrameIsDrawnHalfSeenOverTheCurrentOneWhichStays) {
    TTesObjRef animation = MakeAnimation(5);
    Show(animation);
    editor->GotoFrame(4);
    // The timeline and its strip of frames are set one after the other, so that both stand on
    // frame 4 before the onion skin is switched on.
    Timeline().SetCurrentFrame(4);
    Timeline().GetFrames()->SetCurrentFrame(4, false);
    Timeline().SetOnionSkin(true);
    // The onion frame keeps its distance: from 4 to 2 by moving it there.
    Timeline().GetFrames()->SetCurrentFrame(2, false);
    Timeline().GetFrames()->SetCurrentFrame(4, false);
    ASSERT_EQ(Timeline().GetOnionFrame(), 4);
    Timeline().SetCurrentFrame(2);
    Timeline().SetCurrentFrame(4);
    editor->GotoFrame(4);
    // Point the onion at frame 2.
    Event press(kEventLeftDown, nullptr);
    // The strip begins 3 pixels in and gives a frame 9 pixels, so x=25 lies 4 pixels into frame 2.
    // The low y reaches the onion marker, where y=5 would select a frame.
    press.x = 3 + 9 * 2 + 4;
    press.y = 25;
    Timeline().GetFrames()->SetRect({0, 0, 400, 32});
    Timeline().GetFrames()->HandleEvent(&press);
    ASSERT_EQ(Timeline().GetOnionFrame(), 2);
    // Both lists are emptied, so that the first two entries belong to this drawing.
    box.calls.clear();
    box.pictureObjects.clear();
    editor->DrawOn(box);
    ASSERT_GE(box.pictureObjects.size(), 2u);
    // The order matters: the current frame goes down opaque, and the onion frame is laid over it
    // at half strength.
    EXPECT_EQ(box.calls[0], "picture 0,0 1.0");
    EXPECT_EQ(box.calls[1], "picture 0,0 0.5");
    EXPECT_EQ(box.pictureObjects[1], editor->GetAnimation()->GetFrame(2));
    // The onion picture is fetched without stepping the animation, or drawing would change the
    // frame that is edited.
    EXPECT_EQ(editor->GetAnimation()->GetFrameIndex(), 4);
}

TEST_F(EditorAnimationTest, WalkModePadsTheStepsOnceAndTheMarkersFollowThem) {
    struct Case {
        int32_t direction;
        std::vector<std::string> markers;
    };
    // A marker is a 4 by 4 square about the sum of the steps so far. Steps 10, 20 and a padded 0
    // give 10, 30 and 30, so the left edges are 8, 28 and 28. Direction 90 runs upwards, and y
    // becomes -10 - 2 = -12.
    for (const Case& c : {Case{0, {"fill 8,-2,4,4", "fill 28,-2,4,4", "fill 28,-2,4,4"}},
                          Case{90, {"fill -2,-12,4,4", "fill -2,-32,4,4", "fill -2,-32,4,4"}}}) {
        TTesObjRef animation = MakeAnimation(3);
        animation.SetFloats(xn::AnimationWalkSteps, {10.0f, 20.0f}, kSetQuiet);
        animation.SetInt(xn::AnimationDirection, c.direction, kSetQuiet);
        editor->SetParameter(L"ShowAnimationWalkCycle", L"true");
        Show(animation);
        const size_t from = Queued();
        Check(EditorAnimation::kWalkcycle, true);
        editor->OnWalkcycleClick();
        // Three frames but only two stored steps: the missing one is added as 0 by a single
        // command when the mode is switched on.
        ASSERT_EQ(CommandsFrom(from).size(), 1u) << "one padding command";
        TFloatList steps;
        animation.GetFloats(xn::AnimationWalkSteps, steps);
        EXPECT_EQ(steps, (TFloatList{10.0f, 20.0f, 0.0f}));
        box.calls.clear();
        editor->DrawOn(box);
        std::vector<std::string> outer;
        // Picks the 4 by 4 squares out of the recorded calls and cuts colour and opacity off at
        // the space behind the rectangle, leaving for example "fill 8,-2,4,4".
        for (const std::string& call : box.calls)
            if (call.rfind("fill", 0) == 0 && call.find(",4,4 ") != std::string::npos)
                outer.push_back(call.substr(0, call.find(" ", 5)));
        ASSERT_GE(outer.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(outer.begin(), outer.begin() + 3), c.markers) << c.direction;
        EXPECT_EQ(CommandsFrom(from).size(), 1u) << "drawing writes nothing";
        // Leaves walk mode, so that the second direction enters it afresh and its own padding
        // command is counted.
        Check(EditorAnimation::kWalkcycle, false);
        editor->OnWalkcycleClick();
    }
}

// --- The canvas ---

TEST_F(EditorAnimationTest, ADragMovesTheFrameByOneCommandAndAPressWhilePlayingTakesNothing) {
    TTesObjRef animation = MakeAnimation(2);
    Show(animation);
    editor->DrawOn(box);
    // There has to be a current picture before the press, or the drag would have nothing to move.
    ASSERT_NE(editor->GetCurrentFramePicture(), nullptr);
    const size_t from = Queued();
    EXPECT_TRUE(editor->OnMouseDown(PointerAt(kEventLeftDown, 20, 20)));
    editor->OnMouseMove(PointerAt(kEventMove, 25, 17));
    editor->OnMouseUp(PointerAt(kEventLeftUp, 25, 17));
    ASSERT_EQ(CommandsFrom(from).size(), 1u);
    // The position is the way of the pointer, 25 - 20 = 5 and 17 - 20 = -3. The command rewrites
    // the whole sprite at index 0, so path and pause must come along unchanged.
    EXPECT_EQ(CommandsFrom(from)[0],
              "setValue(VAnimationSprites,{path=\"pictures/frame0.png\",position={x=5,y=-3},"
              "pause=40},'" +
                  Id(animation) + "',{flags=1,index=0})");
    editor->OnMouseDown(PointerAt(kEventLeftDown, 20, 20));
    editor->OnMouseUp(PointerAt(kEventLeftUp, 20, 20));
    EXPECT_EQ(CommandsFrom(from).size(), 1u) << "a click without moving sends nothing";
    // While the animation plays the current frame keeps changing, and a press is reported as not
    // handled.
    Check(EditorAnimation::kPlay, true);
    editor->OnPlayClick();
    EXPECT_FALSE(editor->OnMouseDown(PointerAt(kEventLeftDown, 20, 20)));
}

TEST_F(EditorAnimationTest, AWalkStepIsTheDistanceAlongTheWalkLessTheStepsBefore) {
    TTesObjRef animation = MakeAnimation(3);
    animation.SetFloats(xn::AnimationWalkSteps, {10.0f, 20.0f, 30.0f}, kSetQuiet);
    editor->SetParameter(L"ShowAnimationWalkCycle", L"true");
    Show(animation);
    Check(EditorAnimation::kWalkcycle, true);
    editor->OnWalkcycleClick();
    editor->GotoFrame(2);
    const size_t from = Queued();
    editor->OnMouseDown(PointerAt(kEventLeftDown, 55, 40));
    // The steps before frame 2 add up to 10 + 20 = 30, so the move to x=55 gives 55 - 30 = 25. In
    // direction 0 the y does not count. The release at 90 does not enter either: it would give 60.
    editor->OnMouseMove(PointerAt(kEventMove, 55, 40));
    editor->OnMouseUp(PointerAt(kEventLeftUp, 90, 40));
    ASSERT_EQ(CommandsFrom(from).size(), 1u);
    const std::string sent = CommandsFrom(from)[0];
    // Only the start and the end of the command are compared, as the number may be written with
    // more decimals.
    EXPECT_EQ(sent.rfind("setValue(VAnimationWalkSteps,25.0", 0), 0u) << sent;
    EXPECT_NE(sent.find(",'" + Id(animation) + "',{flags=1,index=2})"), std::string::npos) << sent;
    float step = 0;
    TFloatList steps;
    animation.GetFloats(xn::AnimationWalkSteps, steps);
    step = steps[2];
    EXPECT_EQ(step, 25.0f);
}

// --- Frames ---

TEST_F(EditorAnimationTest, AddingAfterFrameTwoNumbersThePropertyFrameThreeAndCancelUndoesIt) {
    TTesObjRef animation = MakeAnimation(4);
    Show(animation);
    // The new frame goes behind the current one, at 2 + 1 = 3, and its property frame has to carry
    // that index from the start.
    Timeline().SetCurrentFrame(2);
    const size_t from = Queued();
    const std::string before = Saved("before.ked");
    editor->OnAddFrameClick();
    ASSERT_NE(lastFrameDialog, nullptr);
    ASSERT_FALSE(lastFrameDialog->property.IsEmpty());
    EXPECT_EQ(lastFrameDialog->property.GetInt(xn::AnimationFrameIndex), 3);
    EXPECT_TRUE(CommandGroup::Open()) << "the dialog holds the step open";
    // The group is open, yet its first command carries no mark so far, so the marks alone do not
    // tell that a step is still under way.
    EXPECT_EQ(CommandQueue()->CommandAt(from)->Mark(), kMarkNone);
    // Escape (or any close but OK) runs the Cancel path.
    lastFrameDialog->Close(0);
    DispatchLinkEvents();
    EXPECT_FALSE(CommandGroup::Open());
    // The whole saved project is compared, so a leftover property frame or list entry would show
    // as well.
    EXPECT_EQ(Saved("after.ked"), before);
    EXPECT_EQ(editor->GetOpenFrameDialog(), nullptr);
}

TEST_F(EditorAnimationTest, AFrameDialogLeftOpenWhenTheEditorGoesIsCancelled) {
    TTesObjRef animation = MakeAnimation(2);
    Show(animation);
    const std::string before = Saved("before.ked");
    editor->OnAddFrameClick();
    ASSERT_NE(editor->GetOpenFrameDialog(), nullptr);
    // Taken off the root before it is deleted, so that the root keeps no pointer to it. The null
    // keeps later code of the test away from it.
    root->RemoveChild(editor);
    delete editor;
    editor = nullptr;
    EXPECT_EQ(Saved("after.ked"), before);
    // The current index is -1 when no command is in effect: everything the open dialog had sent is
    // undone.
    EXPECT_EQ(CommandQueue()->CurrentIndex() + 1, 0) << "its commands are undone";
}

TEST_F(EditorAnimationTest, AnAddedFrameWithoutSoundIsOneInsertAndOneUndoStep) {
    TTesObjRef animation = MakeAnimation(2);
    Show(animation);
    Timeline().SetCurrentFrame(0);
    const std::string before = Saved("before.ked");
    editor->OnAddFrameClick();
    // Closing with 1 confirms. The property frame made for the dialog is dropped here because
    // nothing was entered in it.
    lastFrameDialog->Close(1);
    DispatchLinkEvents();
    EXPECT_EQ(animation.GetListCount(xn::AnimationSprites), 3);
    EXPECT_EQ(animation.GetListCount(xn::AnimationPropertyFrames), 0)
        << "an empty property frame is not kept";
    // The new frame becomes the current one.
    EXPECT_EQ(Timeline().GetCurrentFrame(), 1);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Saved("after.ked"), before);
}

TEST_F(EditorAnimationTest, DraggingFrameOneBeforeFourRenumbersThePropertyFramesInOneGroup) {
    TTesObjRef animation = MakeAnimation(6);
    const TTesObjRef of1 = AddPropertyFrame(animation, 1);
    const TTesObjRef of3 = AddPropertyFrame(animation, 3);
    const TTesObjRef of4 = AddPropertyFrame(animation, 4);
    game->SetModified(false);
    Show(animation);
    Timeline().SetCurrentFrame(1);
    const size_t from = Queued();
    // The position counts before the removal: the copy goes in at 4, then the original at 1 is
    // taken out, and the picture ends at index 3.
    editor->OnFrameDragged(4);
    const std::vector<std::string> sent = CommandsFrom(from);
    // An insert, two renumberings and a removal. The property frame of 4 would move to 5 by the
    // insert and back to 4 by the removal, so it needs no command.
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0].rfind("insertValue(VAnimationSprites,{path=\"pictures/frame1.png\"", 0), 0u);
    EXPECT_NE(sent[0].find("{flags=1,index=4})"), std::string::npos);
    // The removal comes last and alone carries flush=true, when the indices of the property frames
    // are already right.
    EXPECT_EQ(sent[3], "removeValue(VAnimationSprites,'" + Id(animation) + "',{flags=1,index=1,flush=true})");
    EXPECT_EQ(of1.GetInt(xn::AnimationFrameIndex), 3);
    EXPECT_EQ(of3.GetInt(xn::AnimationFrameIndex), 2);
    EXPECT_EQ(of4.GetInt(xn::AnimationFrameIndex), 4);
    EXPECT_EQ(MarksFrom(from), (std::vector<int32_t>{1, 0, 0, 2}));
    TSpriteList sprites;
    animation.GetSprites(xn::AnimationSprites, sprites);
    EXPECT_EQ(std::string(sprites[3].PathRef().c_str()), "pictures/frame1.png");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(of1.GetInt(xn::AnimationFrameIndex), 1);
}

TEST_F(EditorAnimationTest, DeletingSeveralFramesIsOneGroupAndAPlainClickThenDeleteRemovesThatFrame) {
    TTesObjRef animation = MakeAnimation(5);
    animation.SetFloats(xn::AnimationWalkSteps, {1, 2, 3, 4, 5}, kSetQuiet);
    AddPropertyFrame(animation, 4);
    Show(animation);
    Timeline().SetCurrentFrame(1);
    // Adds frame 3 to the current frame 1, so two of the five frames are deleted.
    Timeline().GetFrames()->ToggleSelected(3);
    const size_t from = Queued();
    editor->OnDeleteFrameClick();
    const std::vector<int32_t> marks = MarksFrom(from);
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(marks.front(), kMarkGroupStart);
    EXPECT_EQ(marks.back(), kMarkGroupEnd);
    // One start mark means that the deletions, the walk steps and the renumbered property frame
    // share a single group and do not each open their own.
    EXPECT_EQ(std::count(marks.begin(), marks.end(), kMarkGroupStart), 1);
    EXPECT_EQ(animation.GetListCount(xn::AnimationSprites), 3);
    ASSERT_TRUE(Undo());
    EXPECT_EQ(animation.GetListCount(xn::AnimationSprites), 5) << "one undo step";

    TTesObjRef plain = MakeAnimation(3);
    Show(plain);
    Timeline().GetFrames()->SetRect({0, 0, 400, 32});
    Event press(kEventLeftDown, nullptr);
    // 3 + 9 + 4 = 16 lies in frame 1, and the small y is in the part of the strip that selects
    // frames.
    press.x = 3 + 9 + 4;
    press.y = 5;
    Timeline().GetFrames()->HandleEvent(&press);
    Event release(kEventLeftUp, nullptr);
    Timeline().GetFrames()->HandleEvent(&release);
    // The current index is used, not the queue's length: undone commands still stand behind it,
    // and the next command replaces them.
    const int32_t next = CommandQueue()->CurrentIndex();
    // The strip deletes on the release of the key, so this is the event it needs.
    Event key(kEventKeyUp, nullptr);
    key.key = kKeyDelete;
    Timeline().GetFrames()->HandleEvent(&key);
    // The undone deletion above is dropped by the new command.
    ASSERT_EQ(CommandQueue()->CurrentIndex(), next + 1);
    const TCommand* sent = CommandQueue()->CommandAt(size_t(next + 1));
    EXPECT_EQ(sent->CommandString().ToUtf8(),
              "removeValue(VAnimationSprites,'" + Id(plain) + "',{flags=1,index=1})");
    // Without walk steps or property frames a deletion is one command, and no group is made around
    // it.
    EXPECT_EQ(sent->Mark(), kMarkNone);
}

TEST_F(EditorAnimationTest, TheCentreFieldsSendOnlyAPairOfWholeNumbers) {
    TTesObjRef animation = MakeAnimation(2);
    Show(animation);
    const size_t from = Queued();
    // The wrong separator and trailing letters both make the whole text invalid. Nothing is sent,
    // not even the half that could be read.
    editor->OnCentreChanged(L"12;7");
    editor->OnCentreChanged(L"12,7px");
    EXPECT_EQ(Queued(), from);
    editor->OnCentreChanged(L"12,-7");
    EXPECT_EQ(NewestCommand(), "setValue(VAnimationCenter,{x=12,y=-7},'" + Id(animation) + "')");
    EXPECT_EQ(editor->GetCentre(), wxPoint(12, -7));
    editor->OnFramePositionChanged(L"12,7px");
    EXPECT_EQ(Queued(), from + 1) << "a position that is no pair moves nothing";
}

TEST_F(EditorAnimationTest, NumberedNamesSplitAroundTheirLastDigits) {
    struct Case {
        const wchar_t* name;
        bool ok;
        const wchar_t* prefix;
        const wchar_t* suffix;
    };
    // The name is cut around its last run of digits, whole run included: "walk_0012.png" gives
    // "walk_" and ".png". Without digits both parts come back empty and the result is false.
    for (const Case& c :
         {Case{L"walk_0012.png", true, L"walk_", L".png"}, Case{L"0012.png", true, L"", L".png"},
          Case{L"a1b", true, L"a", L"b"}, Case{L"anim", false, L"", L""}, Case{L"", false, L"", L""}}) {
        wxString prefix, suffix;
        EXPECT_EQ(SplitNumberedName(c.name, prefix, suffix), c.ok) << wxString(c.name).ToUtf8();
        EXPECT_EQ(prefix, wxString(c.prefix));
        EXPECT_EQ(suffix, wxString(c.suffix));
    }
    int32_t number = 0;
    // Leading zeros do not count: 0007 is read as 7.
    EXPECT_TRUE(ReadSequenceNumber(L"walk0007.png", L"walk", L".png", number));
    EXPECT_EQ(number, 7);
    // In turn: letters where the digits should be, no digits at all, another suffix, and a prefix
    // that does not begin the name.
    for (const wchar_t* other : {L"walk_a.png", L"walk.png", L"walk12.jpg", L"xwalk1.png"})
        EXPECT_FALSE(ReadSequenceNumber(other, L"walk", L".png", number)) << wxString(other).ToUtf8();
    // Per cent signs and stars are characters of the name, no format or wildcard.
    EXPECT_TRUE(ReadSequenceNumber(L"a%n*1.png", L"a%n*", L".png", number));
    EXPECT_FALSE(ReadSequenceNumber(L"abc1.png", L"a%n*", L".png", number));
}

TEST_F(EditorAnimationTest, ASequenceListsTheNumberedFilesInNumberOrder) {
    const std::string folder = dir / "walk";
    std::filesystem::create_directories(folder);
    // Written from 12 down to 1, so that a list in order of creation would fail the check.
    for (int i = 12; i >= 1; --i) {
        char name[32];
        std::snprintf(name, sizeof name, "/walk%04d.png", i);
        std::ofstream(folder + name) << "x";
    }
    // Neither this file nor the next may be listed: after "walk" comes "_a" here and "%d%n0003"
    // there, and both hold more than digits.
    std::ofstream(folder + "/walk_a.png") << "x";
    std::ofstream(folder + "/walk%d%n0003.png") << "x";
    const auto list = editor->ListSequence(wxString::FromStdString(folder), L"walk", L".png");
    ASSERT_EQ(list.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(list[size_t(i)].second, i + 1);
    EXPECT_NE(list[6].first.ToUtf8().find("walk0007.png"), std::string::npos);
}

TEST_F(EditorAnimationTest, QuotedSpritePathsArriveAsTheyWere) {
    TTesObjRef animation = MakeAnimation(1);
    Show(animation);
    editor->DrawOn(box);
    ASSERT_EQ(Timeline().GetCurrentFrame(), 0);
    // A quote, a backslash and a per cent sign could each break the command text the paths travel
    // in, so they must be escaped on the way out and restored on reading.
    const std::vector<std::pair<wxString, int32_t>> sequence = {
        {L"pic/it's.png", 1}, {L"pic\\back.png", 2}, {L"pic/100%.png", 3}};
    editor->OnLoadSequenceClosed(true, sequence);
    TSpriteList sprites;
    animation.GetSprites(xn::AnimationSprites, sprites);
    // The three go in behind the current frame 0, so they stand at 1 to 3 in the order given.
    ASSERT_EQ(sprites.size(), 4u);
    EXPECT_EQ(std::string(sprites[1].PathRef().c_str()), "pic/it's.png");
    EXPECT_EQ(std::string(sprites[2].PathRef().c_str()), "pic\\back.png");
    EXPECT_EQ(std::string(sprites[3].PathRef().c_str()), "pic/100%.png");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(animation.GetListCount(xn::AnimationSprites), 1) << "the sequence is one undo step";
}

// --- Frame lists ---

TEST_F(EditorAnimationTest, GridRowsAreOneStepOrOneCaptionedGroupAndNoNumberLeavesTheRow) {
    TTesObjRef animation = MakeAnimation(3);
    Show(animation);
    std::vector<std::string> messages;
    // The hook captures the local list, so it has to be removed before the test returns.
    SetFieldMessageHook([&messages](const std::string& text) { messages.push_back(text); });
    // Builds a grid that matches the stored frames, with pause 40 and the numbered paths, and then
    // overwrites the pauses given. Only rows that differ from the data should lead to a command.
    const auto grid = [](std::vector<std::array<std::string, 2>> edits) {
        auto made = std::make_unique<Grid>();
        made->Resize(3, 5);
        for (int32_t i = 0; i < 3; ++i) {
            made->SetCellEditableText(i, 1, "40");
            made->SetCellEditableText(i, 2, "pictures/frame" + std::to_string(i) + ".png");
            made->SetCellEditableText(i, 3, "0");
            made->SetCellEditableText(i, 4, "0");
        }
        for (size_t row = 0; row < edits.size(); ++row)
            if (!edits[row][0].empty()) made->SetCellEditableText(int32_t(row), 1, edits[row][0]);
        return made;
    };
    size_t from = Queued();
    // Only row 0 differs, 100 against 40: a single command without a group.
    editor->OnTimesDialogOk(*grid({{"100", ""}}));
    EXPECT_EQ(MarksFrom(from), (std::vector<int32_t>{0}));
    DispatchLinkEvents();
    from = Queued();
    // All three rows differ now, so the commands are bound into one group, which takes its caption
    // from the first command.
    editor->OnTimesDialogOk(*grid({{"101", ""}, {"200", ""}, {"300", ""}}));
    EXPECT_EQ(MarksFrom(from), (std::vector<int32_t>{1, 0, 2}));
    EXPECT_EQ(CommandQueue()->CommandAt(from)->CallerCaption(),
              wxString::FromStdString(tr("AnimationSpriteEdited")))
        << "the group's caption";
    DispatchLinkEvents();
    from = Queued();
    // Row 0 equals what is stored, row 1 is no number, and only row 2 changes. The bad row is
    // reported but does not hold up the others.
    editor->OnTimesDialogOk(*grid({{"101", ""}, {"abc", ""}, {"301", ""}}));
    ASSERT_EQ(CommandsFrom(from).size(), 1u) << "the row that is no number is left";
    EXPECT_NE(CommandsFrom(from)[0].find("pause=301"), std::string::npos);
    EXPECT_FALSE(messages.empty());
    if (!messages.empty()) EXPECT_EQ(messages.back(), tr(kMsgNotANumber));
    SetFieldMessageHook(nullptr);
}

// --- Data changes ---

TEST_F(EditorAnimationTest, InsertsAroundTheCurrentFrameKeepItsPictureCurrent) {
    struct Case {
        int32_t at;
        int32_t current;
    };
    // Frame 3 is current. An insert at 2 or 3 pushes its picture to 4, and the index follows. An
    // insert at 4, directly behind it, makes the new frame current, while one at 5 leaves the
    // index at 3.
    for (const Case c : {Case{2, 4}, Case{3, 4}, Case{4, 4}, Case{5, 3}}) {
        TTesObjRef animation = MakeAnimation(6);
        Show(animation);
        Timeline().SetCurrentFrame(3);
        editor->GotoFrame(3);
        ASSERT_TRUE(ExecuteCommandString(
            wxString::Format(
                L"insertValue(VAnimationSprites,{path='pictures/x.png',position={x=0,y=0},pause=-1},'%s',"
                L"{flags=1,index=%d})",
                animation.IdText().wc_str(), c.at),
            nullptr, 0, wxString()));
        DispatchLinkEvents();
        EXPECT_EQ(Timeline().GetCurrentFrame(), c.current) << c.at;
        EXPECT_EQ(Timeline().GetFrameCount(), 7);
    }
    TTesObjRef animation = MakeAnimation(3);
    Show(animation);
    Timeline().SetCurrentFrame(0);
    ASSERT_TRUE(
        ExecuteCommandString(wxString::Format(L"removeValue(VAnimationSprites,'%s',{flags=1,index=0})",
                                              animation.IdText().wc_str()),
                             nullptr, 0, wxString()));
    DispatchLinkEvents();
    // Removing the current first frame leaves the index at 0, where the former second frame now
    // stands.
    EXPECT_EQ(Timeline().GetCurrentFrame(), 0);
}

TEST_F(EditorAnimationTest, ADroppedPictureIsAppendedAndOneOutsideTheFolderIsRefused) {
    TTesObjRef animation = MakeAnimation(3);
    Show(animation);
    editor->OnFileDropped(GetCwd() + L"/pictures/dropped.png");
    TSpriteList sprites;
    animation.GetSprites(xn::AnimationSprites, sprites);
    ASSERT_EQ(sprites.size(), 4u);
    // The full path is stored relative to the project folder, which the hook puts in the working
    // directory.
    EXPECT_EQ(std::string(sprites[3].PathRef().c_str()), "pictures/dropped.png");
    // The appended frame becomes current, although frame 0 was current before.
    EXPECT_EQ(Timeline().GetCurrentFrame(), 3);
    // A path outside the project folder cannot be made relative: it is refused with a message and
    // the list stays at four.
    editor->OnFileDropped(L"/elsewhere/outside.png");
    EXPECT_EQ(animation.GetListCount(xn::AnimationSprites), 4);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), tr("#MsgPathIsAbsolute"));
}

TEST_F(EditorAnimationTest, ChoosingOneNumberedFileLoadsItsWholeSequenceInNumberOrder) {
    const std::string folder = dir / "walk";
    std::filesystem::create_directories(folder);
    for (int i = 1; i <= 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/walk%04d.png", i);
        std::ofstream(folder + name) << "x";
    }
    std::ofstream(folder + "/walk_a.png") << "x";
    const wxString kept = GetCwd();
    // Makes the temporary folder the project's, so that the numbered files count as lying inside
    // it.
    ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    TFileDialogBackend backend = GtkFileDialogBackend();
    backend.open = ChooseNamedPath;
    // Matches the strdup in ChooseNamedPath. The other functions of the backend stay as they were.
    backend.freePath = free;
    SetFileDialogBackend(backend);
    TTesObjRef animation = MakeAnimation(1);
    Show(animation);
    editor->DrawOn(box);
    // Number 7 is chosen on purpose: the list must begin at 1 and not at the chosen file.
    ChosenPath() = folder + "/walk0007.png";
    editor->OnLoadSequenceClick();
    ASSERT_NE(lastSequence, nullptr);
    ASSERT_EQ(lastSequence->shown.size(), 12u);
    lastSequence->Close(1);
    TSpriteList sprites;
    animation.GetSprites(xn::AnimationSprites, sprites);
    // The one frame that was there stays first, and the twelve files follow it.
    ASSERT_EQ(sprites.size(), 13u);
    EXPECT_EQ(std::string(sprites[1].PathRef().c_str()), "walk/walk0001.png");
    EXPECT_EQ(std::string(sprites[12].PathRef().c_str()), "walk/walk0012.png");
    // Cleared so that a dialog opened for the refused path would be noticed below.
    lastSequence = nullptr;
    ChosenPath() = "/elsewhere/walk0001.png";
    editor->OnLoadSequenceClick();
    EXPECT_EQ(lastSequence, nullptr);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), tr("#MsgPathIsAbsolute"));
    ASSERT_EQ(chdir(kept.ToUtf8().c_str()), 0);
}

// --- Playback and tools ---

TEST_F(EditorAnimationTest, PlayStartsStopsAndResumesAndTheModesExcludeEachOther) {
    TTesObjRef animation = MakeAnimation(3);
    // Both modes need their parameter, since the centre and walk tools are switched off without
    // it.
    editor->SetParameter(L"ShowAnimationCenter", L"true");
    editor->SetParameter(L"ShowAnimationWalkCycle", L"true");
    Show(animation);
    // The same run-time object is watched all through: stopping and resuming must only change its
    // flag, not replace it.
    const TTesObjRef active = editor->GetAnimation()->GetActiveObject();
    Check(EditorAnimation::kPlay, true);
    editor->OnPlayClick();
    EXPECT_TRUE(active.GetBool(xn::AnimationActive));
    Check(EditorAnimation::kPlay, false);
    editor->OnPlayClick();
    EXPECT_FALSE(active.GetBool(xn::AnimationActive));
    // After a stop the editor remembers that the next start is to go on from there.
    EXPECT_TRUE(editor->IsResumePlayback());
    Check(EditorAnimation::kPlay, true);
    editor->OnPlayClick();
    EXPECT_TRUE(active.GetBool(xn::AnimationActive));
    EXPECT_FALSE(game->IsModified()) << "playing is no change of the project";
    Check(EditorAnimation::kPlay, false);
    editor->OnPlayClick();

    Check(EditorAnimation::kWalkcycle, true);
    editor->OnWalkcycleClick();
    // Entering one mode has to end the other and also release its button, or the toolbar would
    // show two modes at once.
    Check(EditorAnimation::kCenter, true);
    editor->OnCenterClick();
    EXPECT_TRUE(editor->IsCentreMode());
    EXPECT_FALSE(editor->IsWalkCycleMode());
    EXPECT_FALSE(editor->GetToolbar()->IsToolChecked(editor->ToolId(EditorAnimation::kWalkcycle)));
    Check(EditorAnimation::kWalkcycle, true);
    editor->OnWalkcycleClick();
    EXPECT_FALSE(editor->IsCentreMode());
    EXPECT_FALSE(editor->GetToolbar()->IsToolChecked(editor->ToolId(EditorAnimation::kCenter)));
}

// The editor draws only on change: playback asks for its next drawing
// while it plays, and a stopped animation asks for none.
TEST_F(EditorAnimationTest, PlaybackAsksForItsNextDrawingAndAStoppedOneForNone) {
    Show(MakeAnimation(3));
    Check(EditorAnimation::kPlay, true);
    editor->OnPlayClick();
    // Taking the request also clears it, so the check below sees only what the drawing itself
    // asked for. -1 stands for no request.
    TakeRedrawRequest();
    editor->DrawOn(box);
    EXPECT_GE(TakeRedrawRequest(), 0) << "playing";
    Check(EditorAnimation::kPlay, false);
    editor->OnPlayClick();
    TakeRedrawRequest();
    editor->DrawOn(box);
    EXPECT_EQ(TakeRedrawRequest(), -1) << "stopped";
}

// A 3D outfit's animation on the canvas over OpenGL: the model of two
// animations, "wave" (the arm turns one way in a second) and "bow" (the
// other way in two).
class EditorModelAnimationTest : public EditorAnimationTest {
protected:
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    wxString model;

    void SetUp() override {
        EditorAnimationTest::SetUp();
        ResetRenderOptions();
        context = std::make_unique<GLTestContext>(64, 64);
        ASSERT_TRUE(context->IsReady()) << context->GetError();
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(64, 64));
        renderer->SetOwnsGraphicsSubSystem(false);
        TRect viewport;
        ASSERT_TRUE(renderer->InitSurface(wxSize(64, 64), wxSize(64, 64), viewport));
        // The model is written to the temporary folder and given to the outfit by its full path,
        // which is also the key the cache is asked with at the end.
        dir.Write("two.gltf", modeltest::TwoAnimationGltf());
        model = wxString::FromStdString(dir / "two.gltf");
    }
    void TearDown() override {
        // The editor and its models go while the context lives.
        root->RemoveChild(editor);
        // The order counts: first the editor that uses the model, then the cache, the renderer,
        // and the context last.
        delete editor;
        editor = nullptr;
        ClearModelCache();
        renderer.reset();
        context.reset();
        ResetRenderOptions();
        EditorAnimationTest::TearDown();
    }

    // The model belongs to the outfit, and the animation reaches it as a child in the outfit's
    // list of standing animations. Index 0 chooses "wave".
    TTesObjRef MakeModelAnimation() {
        TTesObjRef outfit = modeltest::PlainOutfit(*game);
        outfit.SetStringWx(xn::OutfitModel, model, kSetQuiet);
        TTesObjRef animation = game->CreateObject(eAnimations, outfit, xn::OutfitStandingAnimations, true);
        animation.SetName(TUtf8String::FromCStr("Model animation"));
        animation.SetInt(xn::AnimationModelAnimIndex, 0, kSetQuiet);
        animation.SetInt(xn::AnimationModelAnimSpeed, 0, kSetQuiet);
        game->SetModified(false);
        return animation;
    }

    // The canvas drawn half a second into playback: the model's picture.
    std::vector<uint8_t> DrawnHalfASecondIn() {
        // The time is added before drawing and the pixels are read after it, because the drawing
        // is what renders the model into its picture.
        editor->GetAnimation()->AddElapsed(500.0f);
        box.pictureObjects.clear();
        editor->DrawOn(box);
        T3DModelInstance* instance = editor->GetAnimation()->GetModelAnimation();
        // Comparing the whole list also shows that nothing but the model's picture was drawn.
        EXPECT_EQ(box.pictureObjects, std::vector<TPictureIO*>{instance->GetPicture()})
            << "the model's picture";
        // Four bytes for each pixel of the square picture. The fourth is the alpha that the test
        // counts.
        std::vector<uint8_t> pixels(size_t(T3DModel::kPictureSize) * T3DModel::kPictureSize * 4);
        instance->GetModel()->GetPictureTarget()->ReadPixels(pixels.data());
        return pixels;
    }
};

TEST_F(EditorModelAnimationTest, ChoosingTheSecondAnimationChangesTheCanvasAndClosingFreesTheModel) {
    const TTesObjRef animation = MakeModelAnimation();
    // An offset the placing has to remove and a zoom it has to keep.
    editor->GetPaintBox()->SetView(50, 60, 2.0f);
    Show(animation);
    ASSERT_TRUE(editor->GetAnimation()->HasModel());
    // The drawing places a model in the box: its view goes back to the
    // canvas's origin, at the zoom the author left.
    editor->PlaceView();
    EXPECT_EQ(View(), std::make_tuple(0, 0, 2.0f));
    editor->GetPaintBox()->SetView(0, 0, 1.0f);
    TesComboBox& names = *editor->GetProperties()->modelAnimIndex;
    ASSERT_EQ(names.GetCount(), 2) << "wave and bow";
    Check(EditorAnimation::kPlay, true);
    editor->OnPlayClick();
    const std::vector<uint8_t> wave = DrawnHalfASecondIn();
    EXPECT_EQ(editor->GetAnimation()->GetModelAnimation()->GetAnimationName(), wxString(L"wave"));
    // The import counts a glTF's keys in milliseconds.
    EXPECT_EQ(Timeline().GetFrameCount(), 1000);
    // Counts the pixels that are not fully transparent. Two empty pictures would be equal, and one
    // empty picture would still differ from the other animation.
    size_t covered = 0;
    for (size_t i = 3; i < wave.size(); i += 4)
        covered += wave[i] != 0;
    EXPECT_GT(covered, 1000u) << "the strip is rendered";

    names.SetSelection(1);
    // The choice travels as a change of the data: the box writes the index, the event is
    // dispatched, and the editor then shows "bow" with its 2000 frames.
    ASSERT_TRUE(names.ApplyToData());
    DispatchLinkEvents();
    EXPECT_EQ(animation.GetInt(xn::AnimationModelAnimIndex), 1);
    ASSERT_TRUE(editor->GetAnimation()->HasModel());
    EXPECT_EQ(editor->GetAnimation()->GetModelAnimation()->GetAnimationName(), wxString(L"bow"));
    EXPECT_EQ(Timeline().GetFrameCount(), 2000);
    const std::vector<uint8_t> bow = DrawnHalfASecondIn();
    EXPECT_NE(bow, wave) << "the arm turns the other way";
    // Stopped, the canvas holds the frame it reached however long it waits.
    Check(EditorAnimation::kPlay, false);
    editor->OnPlayClick();
    // The helper adds another half second at each call, and a stopped animation must take no
    // notice: same frame, same pixels.
    const int32_t reached = editor->GetAnimation()->GetModelFrame();
    const std::vector<uint8_t> held = DrawnHalfASecondIn();
    EXPECT_EQ(editor->GetAnimation()->GetModelFrame(), reached);
    EXPECT_EQ(DrawnHalfASecondIn(), held);

    // Checked before the editor is deleted, so that the model's absence afterwards really comes
    // from the deletion.
    ASSERT_TRUE(T3DModelCache::Get().Contains(model));
    root->RemoveChild(editor);
    delete editor;
    editor = nullptr;
    EXPECT_FALSE(T3DModelCache::Get().Contains(model)) << "the model goes with the editor that showed it";
}

TEST_F(EditorAnimationTest, AMirroredAnimationLeavesOnlyViewingToolsEnabled) {
    // With no frames of its own there is nothing to repair, and only the mirror link decides which
    // tools are on.
    TTesObjRef mirrored = MakeAnimation(0);
    mirrored.SetLink(xn::AnimationMirror, Flying(), false);
    // Both tools are asked for and must stay off all the same: for a mirrored animation the link
    // outweighs the parameters.
    editor->SetParameter(L"ShowAnimationCenter", L"true");
    editor->SetParameter(L"ShowAnimationStudio", L"true");
    Show(mirrored);
    std::vector<int32_t> enabled;
    for (int32_t tool = 0; tool < EditorAnimation::kToolCount; ++tool)
        if (editor->IsToolEnabled(tool)) enabled.push_back(tool);
    // Of the seek tools only the two leading forwards are on, as the animation stands on the first
    // of its source's two frames.
    EXPECT_EQ(enabled, (std::vector<int32_t>{EditorAnimation::kPlay, EditorAnimation::kEditor,
                                             EditorAnimation::kProperties, EditorAnimation::kSeekNext,
                                             EditorAnimation::kSeekLast, EditorAnimation::kZoomIn,
                                             EditorAnimation::kZoomOriginal, EditorAnimation::kZoomOut}));
}

TEST_F(EditorAnimationTest, ACancelledStudioSendsNothingAndAConfirmedOneTheCentre) {
    TTesObjRef animation = MakeAnimation(2);
    Show(animation);
    const size_t from = Queued();
    editor->OnShowAnimstudioClick();
    ASSERT_NE(lastStudio, nullptr);
    lastStudio->Close(0);
    EXPECT_EQ(Queued(), from);
    // A new dialog is made for the second click, so lastStudio points to another object from here
    // on.
    editor->OnShowAnimstudioClick();
    lastStudio->Close(1);
    // The studio's 3.7 and -4.2 are cut towards zero, as a centre is stored in whole pixels.
    EXPECT_EQ(NewestCommand(), "setValue(VAnimationCenter,{x=3,y=-4},'" + Id(animation) + "')");
}

TEST_F(EditorAnimationTest, ToolPicturesAreSvgOffScaleOneButTheFrameToolsStayPng) {
    struct Case {
        float scale;
        const char* name;
        const char* ends;
    };
    // A name without an ending gets .png at scale 1 and .svg at other scales. A name that brings
    // its own .png keeps it at any scale, and the state's suffix goes in before the ending.
    for (const Case& c :
         {Case{1.0f, "toolbar_anim/anim_play", "toolbar_anim/anim_play.png"},
          Case{1.5f, "toolbar_anim/anim_play", "toolbar_anim/anim_play.svg"},
          Case{1.5f, "toolbar_anim/anim_addframe.png", "toolbar_anim/anim_addframe_disabled.png"}}) {
        SetUiScale(c.scale);
        // The suffix to pass is taken from the expected ending, which saves a further column in
        // the table.
        const std::string disabled =
            std::string(c.ends).find("_disabled") != std::string::npos ? "_disabled" : "";
        const std::string path = AnimationToolImage(c.name, disabled.c_str());
        // Only the end is compared, because the path may begin with the folder the pictures lie
        // in.
        EXPECT_EQ(path.substr(path.size() - std::string(c.ends).size()), c.ends) << c.scale;
    }
    // The scale is shared by the whole program, so it is set back for the tests that follow.
    SetUiScale(1.0f);
}

} // namespace
