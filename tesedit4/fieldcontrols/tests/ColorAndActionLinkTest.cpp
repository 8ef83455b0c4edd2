// The colour field's values with and without alpha, and the action-link
// field's view, clear and confirmation.

#include "FieldsFixture.h"

#include "datalayer/EditCommand.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/FieldDialogs.h"
#include "fieldcontrols/TesActionLinkCtrl.h"
#include "fieldcontrols/TesColorCtrl.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/TextBox.h"
#include "window/TesEditor.h"

namespace {

// Puts a colour control on a field of the first font. Each Bind makes a new control under the root
// and leaves the earlier ones there, so a test that binds several times ends with several controls
// on the same font, and `field` is the newest.
class ColorFieldTest : public FieldsTest {
protected:
    TesColorCtrl* field = nullptr;

    void Bind(int32_t fieldId) {
        field = new TesColorCtrl;
        root->AddChild(field);
        field->SetObject(Object(eFonts, 0), fieldId);
    }
};

// White with an opaque alpha byte is 0xFFFFFFFF, which a signed 32-bit value writes as -1; red
// alone is 0x0000FF, written as 255. The cases share one font and nothing is undone between them,
// so the row that expects no write has to run while the font's colour is still the white it
// started with.
TEST_F(ColorFieldTest, WritesTheShownColourAndKeepsAStoredAlphaByte) {
    struct Case {
        int32_t fieldId;
        bool alpha;
        uint32_t shown; // red in the low byte
        // Null means that no command may be queued for the case.
        const char* written;
    };
    // The font's colour is white: white again writes nothing.
    const Case cases[] = {
        {xn::FontColor, false, 0xFFFFFF, nullptr},
        {xn::FontColor, false, 0x0000FF, "setValue(VFontColor,255,'(3,0)')"},
        {xn::FontColor, true, 0xFFFFFF, "setValue(VFontColor,-1,'(3,0)')"},
        // the stored shadow colour is opaque black: its alpha stays
        {xn::FontShadowColor, false, 0xFFFFFF, "setValue(VFontShadowColor,-1,'(3,0)')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written != nullptr ? c.written : "unchanged");
        Bind(c.fieldId);
        if (c.alpha) field->EnableAlpha();
        // Counted after Bind and EnableAlpha, so that the comparison covers just the colour change
        // and the write.
        const size_t before = Queued();
        field->GetPicker()->SetColor(c.shown);
        field->ApplyToData();
        if (c.written == nullptr) {
            EXPECT_EQ(Queued(), before);
            continue;
        }
        EXPECT_EQ(NewestCommand(), c.written);
        EXPECT_EQ(NewestMark(), 0);
    }
}

// The first half changes the data behind the control's back and refreshes it: 65280 is 0x00FF00.
// The second half calls no ApplyToData, so the two extra commands come from the picker's own
// announcements, one for each SetHsva.
TEST_F(ColorFieldTest, ShowsTheFieldAndEveryAnnouncedChangeIsOneCommand) {
    Bind(xn::FontColor);
    ASSERT_TRUE(ExecuteCommandString(L"setValue(VFontColor,65280,'(3,0)')", nullptr, 0, L""));
    DispatchLinkEvents();
    field->UpdateFromData();
    // The mask drops the alpha byte, which is not what this check is about.
    EXPECT_EQ(field->GetPicker()->GetColor() & 0xFFFFFF, 0x00FF00u) << "bits 8-15 are green";
    const size_t before = Queued();
    field->GetPicker()->SetHsva(0.5f, 1, 1, 1);
    field->GetPicker()->SetHsva(0.25f, 1, 1, 1);
    EXPECT_EQ(Queued(), before + 2);
}

// The colours an author tries in one opening of the popup are written as
// they come, and are one undo step up to its closing.
TEST_F(ColorFieldTest, OneOpeningOfThePopupIsOneUndoStep) {
    // Three colours are set: hues 0.5 and 0.25 with the popup open, then 0.75 after it closed. Two
    // undos must be enough to take all three back.
    Bind(xn::FontColor);
    TTesObjRef font = Object(eFonts, 0);
    ColorPicker& picker = *field->GetPicker();
    Event click(kEventLeftUp, nullptr);
    picker.ProcessEvent(&click);
    ASSERT_TRUE(picker.IsPopupOpen());
    picker.SetHsva(0.5f, 1, 1, 1);
    picker.SetHsva(0.25f, 1, 1, 1);
    // Read while the popup is still open: this is the colour of hue 0.25, which the first undo has
    // to bring back.
    const int32_t tried = font.GetInt(xn::FontColor);
    // Losing the focus is what closes the popup, and with it the undo step.
    Event lost(kEventFocusLost, nullptr);
    picker.GetPopup()->ProcessEvent(&lost);
    ASSERT_FALSE(picker.IsPopupOpen());
    picker.SetHsva(0.75f, 1, 1, 1);
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(font.GetInt(xn::FontColor), tried) << "a change after the closing is a step of its own";
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(font.GetInt(xn::FontColor), 0xFFFFFF) << "the opening's changes are one step";
    // An index of -1 means that no command is left applied, so the two undos covered everything
    // the picker queued.
    EXPECT_EQ(CommandQueue()->CurrentIndex(), -1);
}

// The hook runs after the colour was written and adds a command of its own. The field must put
// both into one group, so that a single undo takes back the colour and whatever the hook did with
// it.
TEST_F(ColorFieldTest, AChangeCallbackJoinsTheStepAndHearsTheObject) {
    Bind(xn::FontColor);
    TTesObjRef heard;
    field->SetAfterWrite([&heard](TTesObjRef object) {
        heard = object;
        TEditCommand::SetName(object, L"Tinted").Run();
    });
    // The count is also the index of the next command: the colour write lands at `before`, the
    // hook's rename at `before + 1`. The group's start and end marks are expected on exactly these
    // two.
    const size_t before = Queued();
    field->GetPicker()->SetHsva(0.25f, 1, 1, 1);
    EXPECT_TRUE(heard == Object(eFonts, 0));
    ASSERT_EQ(Queued(), before + 2);
    EXPECT_EQ(CommandQueue()->CommandAt(before)->Mark(), kMarkGroupStart);
    EXPECT_EQ(NewestMark(), kMarkGroupEnd);
    // A hook that adds nothing leaves no group open to swallow the next edit.
    field->SetAfterWrite([](TTesObjRef) {});
    field->GetPicker()->SetHsva(0.5f, 1, 1, 1);
    EXPECT_EQ(NewestMark(), kMarkNone);
    EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
}

// The picker already shows red when the write is refused. The control has to go back to the stored
// white, or it would show a colour that the font does not have.
TEST_F(ColorFieldTest, AFailedWriteShowsTheStoredColourAgain) {
    Bind(xn::FontColor);
    // Stands in for the real runner and refuses whatever command it gets, so the data stays as it
    // was.
    SetCommandRunner([](const wxString&, TScriptValue**, int32_t, const wxString&) { return false; });
    field->GetPicker()->SetColor(0x0000FF);
    field->ApplyToData();
    // The runner is set for the whole program and not for this field, so it is taken out again
    // before the test ends.
    SetCommandRunner({});
    EXPECT_EQ(field->GetPicker()->GetColor() & 0xFFFFFF, 0xFFFFFFu);
}

// The control is in the widget tree but never got an object, so the announced change has nowhere
// to go and must be dropped without a command.
TEST_F(ColorFieldTest, AnUnboundFieldWritesNothing) {
    field = new TesColorCtrl;
    root->AddChild(field);
    const size_t before = Queued();
    field->GetPicker()->SetHsva(0, 0, 1, 1);
    EXPECT_EQ(Queued(), before);
}

// A dialog that only records what it is given.
class RecordingActionDialog : public ActionDialog {
public:
    // The dialog owns the editor it makes here and deletes it in its destructor. A test reads from
    // it which action the field handed over, so the dialog must still exist at that moment.
    RecordingActionDialog() : ActionDialog("") { editor = new TesEditor; }
    ~RecordingActionDialog() override { delete editor; }
    TesEditor* GetEditor() override { return editor; }
    TesEditor* editor;
};

// Replaces the field's action dialog by the recording one for the length of a test.
// SetFieldDialogFactories takes all three factories at once; the two left empty here are not
// needed by these tests.
class ActionLinkFieldTest : public FieldsTest {
protected:
    TesActionLinkCtrl* field = nullptr;

    void SetUp() override {
        FieldsTest::SetUp();
        SetFieldDialogFactories({{}, {}, [] { return new RecordingActionDialog; }});
        // The dialog's size and place are worked out from the root's, so the numbers expected in
        // the view test depend on this rectangle.
        root->SetRect({0, 0, 1000, 800});
        field = new TesActionLinkCtrl;
        field->description = L"StartActionDesc";
        root->AddChild(field);
    }
    // The factories outlive the fixture, so they are emptied here and not left to the next test.
    void TearDown() override {
        SetFieldDialogFactories({});
        FieldsTest::TearDown();
    }
    int32_t ActionCount() const { return int32_t(game->GetTable(eActions)->GetObjectCount()); }
};

// The link starts empty, so the first view has to create the action, link it and then open it. The
// second view finds the link filled and must open the same action without creating another.
TEST_F(ActionLinkFieldTest, ViewCreatesOneActionAndOpensItInTheCentredDialog) {
    const TTesObjRef scene = game->GetGameObject();
    ASSERT_TRUE(scene.GetLink(xn::GameMouseWheelUpAction).IsEmpty());
    field->SetObject(scene, xn::GameMouseWheelUpAction);
    field->RefreshText();
    EXPECT_EQ(field->GetTextBox()->GetText(), tr(std::string("#EmptyLink")));
    EXPECT_FALSE(field->CanClear());
    const int32_t actions = ActionCount();
    field->ViewAction();
    DispatchLinkEvents();
    EXPECT_EQ(ActionCount(), actions + 1);
    const TTesObjRef action = scene.GetLink(xn::GameMouseWheelUpAction);
    ASSERT_FALSE(action.IsEmpty());
    auto* dialog = Shown<RecordingActionDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->editor->GetObject() == action);
    EXPECT_EQ(dialog->GetTitle(), tr(std::string("StartActionDesc")));
    // The dialog takes nine tenths of the root: 900 of 1000 and 720 of 800. The remaining 100 and
    // 80 are halved for the margins, which gives 50 and 40.
    EXPECT_FLOAT_EQ(dialog->width, 900);
    EXPECT_FLOAT_EQ(dialog->height, 720);
    EXPECT_FLOAT_EQ(dialog->x, 50);
    EXPECT_FLOAT_EQ(dialog->y, 40);
    // Closed before the next view, because Shown returns the first matching overlay and should
    // find the second dialog then.
    dialog->Close(0);
    field->RefreshText();
    EXPECT_EQ(field->GetTextBox()->GetText(), "StartActionDesc");
    EXPECT_TRUE(field->CanClear());
    field->ViewAction();
    EXPECT_EQ(ActionCount(), actions + 1) << "the linked action opens again";
    Shown<RecordingActionDialog>()->Close(0);
}

// The click only opens a question, and the answer decides: 0 is no, 1 is yes. Whole saved projects
// are compared, so a change anywhere in the data would show, both after a no and after the undo of
// a yes.
TEST_F(ActionLinkFieldTest, ClearAsksAndNoChangesNothing) {
    const TTesObjRef gameObject = game->GetGameObject();
    field->SetObject(gameObject, xn::GameStartAction);
    const TTesObjRef action = gameObject.GetLink(xn::GameStartAction);
    ASSERT_FALSE(action.IsEmpty());
    // Built before the clear, while the action still has an id to read. This action goes away
    // entirely, so a deletion is expected and not just an emptied link.
    const std::string deletion = "deleteObject('" + std::string(action.IdText().ToUtf8()) + "')";
    const std::string before = Saved("before.ked");
    field->OnActionlinkctrlClearClick();
    MessageDialog* question = ShownMessage();
    ASSERT_NE(question, nullptr);
    question->Close(0);
    EXPECT_EQ(Saved("after-no.ked"), before);
    field->OnActionlinkctrlClearClick();
    ShownMessage()->Close(1);
    DispatchLinkEvents();
    EXPECT_TRUE(gameObject.GetLink(xn::GameStartAction).IsEmpty());
    EXPECT_EQ(NewestCommand(), deletion);
    Undo();
    EXPECT_EQ(Saved("after-undo.ked"), before);
}

// The action is created under a scene and then linked from the game object as well. Clearing the
// game object's link must not delete it, since the scene would lose an action of its own.
TEST_F(ActionLinkFieldTest, ClearOnlyUnlinksAnActionOfAnotherOwner) {
    const TTesObjRef gameObject = game->GetGameObject();
    const TTesObjRef scene = Object(eScenes, 0);
    ASSERT_TRUE(ExecuteCommandString(L"createObject(eActions,'" + scene.IdText() + L"',VSceneActions)", nullptr, 0,
                                     L""));
    DispatchLinkEvents();
    TObjectVector sceneActions;
    scene.GetLinkObjects(xn::SceneActions, 0, sceneActions);
    ASSERT_FALSE(sceneActions.empty());
    // The list's last entry is taken as the action just created.
    const TTesObjRef action = sceneActions.back();
    ASSERT_TRUE(ExecuteCommandString(L"setValue(VGameMouseWheelDownAction,'" + action.IdText() + L"','" +
                                         gameObject.IdText() + L"')",
                                     nullptr, 0, L""));
    DispatchLinkEvents();
    ASSERT_TRUE(gameObject.GetLink(xn::GameMouseWheelDownAction) == action);
    field->SetObject(gameObject, xn::GameMouseWheelDownAction);
    field->OnActionlinkctrlClearClick();
    ShownMessage()->Close(1);
    DispatchLinkEvents();
    EXPECT_TRUE(gameObject.GetLink(xn::GameMouseWheelDownAction).IsEmpty());
    TObjectVector after;
    scene.GetLinkObjects(xn::SceneActions, 0, after);
    // The sizes are compared after the yes: a deletion in place of the unlinking would make the
    // scene's list one shorter.
    EXPECT_EQ(after.size(), sceneActions.size()) << "the scene keeps its own action";
}

// The question is an overlay of its own and outlives the field that asked it. Its answer must
// notice that the field is gone and neither touch the freed control nor queue a command.
TEST_F(ActionLinkFieldTest, AnAnswerAfterTheFieldWentWritesNothing) {
    field->SetObject(game->GetGameObject(), xn::GameStartAction);
    field->OnActionlinkctrlClearClick();
    MessageDialog* question = ShownMessage();
    ASSERT_NE(question, nullptr);
    // Taken out of the root first, so that the root keeps no pointer to the deleted control.
    root->RemoveChild(field);
    delete field;
    field = nullptr;
    const size_t before = Queued();
    question->Close(1);
    EXPECT_EQ(Queued(), before);
    EXPECT_FALSE(game->GetGameObject().GetLink(xn::GameStartAction).IsEmpty());
}

} // namespace
