// The control base through a small text control: when it refreshes (watch
// flag, field notices only, whole-object binding), that a refresh never
// writes back, that the writing control ignores its own notices even when
// they arrive after the write while a second control on the field follows
// them, the enabled rule and the delete question.

#include "EditorFixture.h"

#include "datalayer/EditCommand.h"
#include "datalayer/EditorOptions.h"
#include "lua/CommandSystem.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/TextBox.h"
#include "window/TesControl.h"

#include <gtest/gtest.h>

namespace {

// Shows a string field, or the object's name when bound to the whole
// object; writes every change like the editor's text control.
class TestTextControl : public TextBox, public TesControl {
public:
    // Counted inside the function given to RefreshFrame, so it tells how often the text was really
    // reloaded and not how often UpdateFromData was called.
    int refreshes = 0;

    TestTextControl() {
        // Gives the control base its widget, which here is the same object seen through its other
        // base class.
        Attach(this);
        changeListeners.push_back([this] { OnChanged(); });
    }
    // The control base sees each event first; what it does not take as a link event goes on to the
    // text box, typing included.
    bool HandleEvent(Event* event) override {
        if (HandleLinkEvent(event)) return true;
        return TextBox::HandleEvent(event);
    }
    void Draw() override {
        // Must come before the text box draws: this is where a control whose object has gone is
        // disabled, so the box is drawn in its new state.
        BeforeDraw();
        TextBox::Draw();
    }
    // Goes through ApplyEnabled because the wish alone does not decide: it is kept in
    // enabledWanted, and without a bound object the widget stays disabled.
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    bool ApplyToData() override {
        // A negative field means the whole object, and the text is then written as its name
        // through a rename command. With nothing bound, no command is queued.
        return WriteFrame([this](const TDataLink& bound) {
            if (bound.field < 0)
                TEditCommand::SetName(bound.object, wxString::FromStdString(GetText())).Run();
            else
                bound.SetStringValue(wxString::FromStdString(GetText()));
        });
    }
    bool UpdateFromData() override {
        return RefreshFrame([this] {
            ++refreshes;
            SetText(link->field < 0 ? link->object.GetName().c_str() : link->object.GetString(link->field).c_str());
            // Replaces the carets by a single one at the end, since old positions could lie past a
            // shorter text. This also betrays an unwanted refresh: it would move the caret of
            // someone typing mid-text to the end.
            GetCarets().clear();
            GetCarets().push_back({GetText().size(), GetText().size(), GetText().size(), 0});
        });
    }
};

// Binds text controls to the game object and changes it in two ways. Deliver hands a notice
// straight to one control, while commands and posted changes wait in the data layer until
// DispatchLinkEvents and reach the controls that watch.
class ControlBaseTest : public EditorDataTest {
protected:
    TestTextControl* Bound(int32_t field, uint32_t flags = TesControl::kWatch | TesControl::kWriteOnChange) {
        auto* control = Placed(new TestTextControl, 10, 10, 300, 30);
        root->AddChild(control);
        // The flags must be set before the object: with kWatch, SetObject refreshes at once, and
        // without it the control stays unread.
        control->SetFlags(flags);
        control->SetObject(Game(), field);
        return control;
    }
    void Type(TestTextControl& control, char32_t c) {
        Event event(kEventText, nullptr);
        event.key = int32_t(c);
        control.ProcessEvent(&event);
    }
    // Skips the data layer's choice of receivers, so what is tested is the control's own rule for
    // the notice.
    void Deliver(TestTextControl& control, int32_t kind, int32_t field) {
        TesLinkEvent event;
        event.kind = kind;
        event.field = field;
        event.object = Game();
        control.ProcessEvent(&event);
    }
    void SetNameByCommand(const char* name) {
        // The name is pasted between single quotes as it is, so it must not contain one. As no
        // control makes this change, none may take its notice for its own.
        ASSERT_TRUE(ExecuteCommandString(wxString::FromStdString(std::string("setValue(VGameGameName,'") + name + "','')"),
                                         nullptr, 0, L""));
    }
};

TEST_F(ControlBaseTest, TheWatchFlagRefreshesAtOnceAndClearingItStopsEveryRefresh) {
    Game().SetStringUtf8(xn::GameGameName, TUtf8String::FromCStr("Demo"), kSetAlways);
    TestTextControl* watching = Bound(xn::GameGameName);
    EXPECT_EQ(watching->refreshes, 1);
    EXPECT_EQ(watching->GetText(), "Demo");
    TestTextControl* deaf = Bound(xn::GameGameName, TesControl::kWriteOnChange);
    EXPECT_EQ(deaf->refreshes, 0);
    SetNameByCommand("Other");
    DispatchLinkEvents();
    EXPECT_EQ(watching->GetText(), "Other");
    EXPECT_EQ(deaf->refreshes, 0);
    EXPECT_FALSE(deaf->link->watching);
}

TEST_F(ControlBaseTest, WhichNoticesRefresh) {
    struct Case {
        const char* name;
        int32_t boundField;
        uint32_t flags;
        int32_t kind;
        int32_t noticeField;
        bool refreshed;
    };
    const uint32_t plain = TesControl::kWatch | TesControl::kWriteOnChange;
    const uint32_t fieldOnly = plain | TesControl::kFieldNoticesOnly;
    // A notice field of -1 stands for the object as a whole. Only the fieldOnly flags turn that
    // notice away from a control bound to a field, and a rename counts only where the whole object
    // is bound.
    const Case cases[] = {
        {"field notices only: a change of the object", xn::GameGameName, fieldOnly, ON_CHANGE, -1, false},
        {"field notices only: its own field", xn::GameGameName, fieldOnly, ON_CHANGEFIELD, xn::GameGameName, true},
        {"plain: a change of the object", xn::GameGameName, plain, ON_CHANGE, -1, true},
        {"plain: its own field", xn::GameGameName, plain, ON_CHANGEFIELD, xn::GameGameName, true},
        {"a rename, bound to the whole object", -1, plain, ON_RENAME, -1, true},
        {"a rename, bound to a field", xn::GameGameName, plain, ON_RENAME, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestTextControl* control = Bound(c.boundField, c.flags);
        // Binding has already refreshed once, so the count starts again before the notice.
        control->refreshes = 0;
        // Through the data layer, so the receivers the control set decide.
        if (c.kind == ON_RENAME)
            PostRename(Game());
        else
            PostFieldChange(Game(), c.noticeField);
        DispatchLinkEvents();
        EXPECT_EQ(control->refreshes, c.refreshed ? 1 : 0);
        // Detached before it is deleted, so the root keeps no pointer to it and the next case
        // starts with a single control.
        root->Detach(control);
        delete control;
    }
}

TEST_F(ControlBaseTest, TheRefreshRuleItselfByKind) {
    TestTextControl* field = Bound(xn::GameGameName);
    field->refreshes = 0;
    Deliver(*field, ON_CHANGEFIELD, xn::GameGameName + 1);
    // Carries the control's own field number and still must not refresh: the kind of the notice
    // counts as well as the field.
    Deliver(*field, ON_ADD, xn::GameGameName);
    Deliver(*field, ON_DELETE, -1);
    EXPECT_EQ(field->refreshes, 0) << "another field, an addition and a deletion are not its value";
}

TEST_F(ControlBaseTest, AWidgetChangeWhileUpdatingWritesNothing) {
    TestTextControl* control = Bound(xn::GameGameName);
    // Sets by hand the state of a running refresh. The 'x' changes the widget but queues no
    // command; the 'y' typed afterwards queues the first one.
    control->updating = true;
    Type(*control, U'x');
    control->updating = false;
    EXPECT_EQ(Queued(), 0u);
    Type(*control, U'y');
    EXPECT_EQ(Queued(), 1u);
}

TEST_F(ControlBaseTest, TheWriterIgnoresItsOwnNoticesWhileASecondControlFollowsThem) {
    Game().SetStringUtf8(xn::GameGameName, TUtf8String::FromCStr("Demo"), kSetAlways);
    TestTextControl* writer = Bound(xn::GameGameName);
    TestTextControl* second = Bound(xn::GameGameName);
    writer->refreshes = 0;
    second->refreshes = 0;
    writer->RequestFocus();
    // The refresh on binding left exactly one caret, so front() exists. It is put between "De" and
    // "mo", and typing X gives "DeXmo" with the caret at 3; a refresh would have moved it to 5.
    writer->GetCarets().front() = {2, 2, 2, 0};
    Type(*writer, U'X');
    // The command's notice waits for the pass's dispatch, after the write.
    EXPECT_FALSE(writer->writing);
    DispatchLinkEvents();
    EXPECT_EQ(GameName(), "DeXmo");
    EXPECT_EQ(writer->refreshes, 0);
    EXPECT_EQ(writer->GetCaret(), 3u) << "typing mid-text keeps the caret";
    EXPECT_EQ(second->refreshes, 1);
    EXPECT_EQ(second->GetText(), "DeXmo");
    // Its undo is nobody's write: both follow it.
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(writer->GetText(), "Demo");
    EXPECT_EQ(second->GetText(), "Demo");
}

TEST_F(ControlBaseTest, NoticesDeliveredDuringTheWriteAreIgnoredToo) {
    TestTextControl* writer = Bound(xn::GameGameName);
    writer->refreshes = 0;
    // Imitates a notice that arrives in the middle of the write, when the flag alone has to hold
    // it off.
    writer->writing = true;
    Deliver(*writer, ON_CHANGEFIELD, xn::GameGameName);
    writer->writing = false;
    EXPECT_EQ(writer->refreshes, 0);
}

TEST_F(ControlBaseTest, WithoutAnObjectNothingIsWrittenAndTheControlIsDisabled) {
    auto* control = Placed(new TestTextControl, 10, 10, 300, 30);
    root->AddChild(control);
    control->SetText("typed");
    control->ApplyToData();
    EXPECT_EQ(Queued(), 0u);
    // Asking for enabled is not enough without an object. The control was never given one, so the
    // write before it queued nothing either.
    control->SetEnabled(true);
    EXPECT_FALSE(control->IsEnabled());
}

TEST_F(ControlBaseTest, AfterTheObjectIsDeletedTheNextDrawDisablesTheControl) {
    TTesObjRef scene = Make(eScenes, "Garden");
    auto* control = Placed(new TestTextControl, 10, 10, 300, 30);
    root->AddChild(control);
    control->SetObject(scene, -1);
    control->SetEnabled(true);
    EXPECT_TRUE(control->IsEnabled());
    PostObjectDelete(scene, true);
    // Lets go of the test's own reference too, so that the test itself no longer holds the scene
    // when the notice is dispatched.
    scene.Reset();
    DispatchLinkEvents();
    // The draw is what brings the control up to date. The wish in enabledWanted outlives it, so
    // only the widget's state changes.
    control->Draw();
    EXPECT_FALSE(control->IsEnabled()) << "the panel asked for enabled, but nothing is bound";
    EXPECT_TRUE(control->enabledWanted);
}

TEST_F(ControlBaseTest, TheAfterWriteCallbackGetsTheObjectAndGroupsTheWrite) {
    TestTextControl* control = Bound(xn::GameGameName);
    std::vector<TTesObjRef> handed;
    control->SetAfterWrite([&handed](TTesObjRef object) { handed.push_back(object); });
    // One typed character is one write, so the callback runs once and is handed the bound object.
    Type(*control, U'z');
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(handed[0] == Game());
}

class AskDeleteTest : public ControlBaseTest {
protected:
    void TearDown() override {
        // The setting is shared by the whole program and would otherwise make later tests open the
        // question.
        EditorSettings().AskDelete = false;
        ControlBaseTest::TearDown();
    }
};

TEST_F(AskDeleteTest, OffDeletesAtOnce) {
    EditorSettings().AskDelete = false;
    int deleted = 0;
    // With the question off, the deletion has already run when the call returns.
    TesControl::AskDelete(root.get(), [&deleted] { ++deleted; });
    EXPECT_EQ(deleted, 1);
}

TEST_F(AskDeleteTest, OnAsksAndTheAnswerDecides) {
    EditorSettings().AskDelete = true;
    // Fixes the labels, because the loop below finds the answer button by its text.
    SetDialogButtonTexts("OK", "Yes", "No");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        int deleted = 0;
        TesControl::AskDelete(root.get(), [&deleted] { ++deleted; });
        EXPECT_EQ(deleted, 0) << "nothing until the author answers";
        ASSERT_FALSE(root->GetOverlays().empty());
        // The newest overlay is the last one, so this is the question just opened, whatever lies
        // under it.
        auto* dialog = dynamic_cast<Dialog*>(root->GetOverlays().back());
        ASSERT_NE(dialog, nullptr);
        Button* answer = nullptr;
        for (Component* c : dialog->GetContent()->GetChildren())
            if (auto* button = dynamic_cast<Button*>(c); button && button->GetLabel() == (yes ? "Yes" : "No"))
                answer = button;
        ASSERT_NE(answer, nullptr);
        // Runs the button's handlers directly, so the test does not depend on where the dialog is
        // laid out.
        for (const auto& click : answer->clickHandlers)
            click();
        EXPECT_EQ(deleted, yes ? 1 : 0);
    }
}

// With no deletion to run, a confirmed question could do nothing, so the call leaves a log line
// instead.
TEST_F(AskDeleteTest, AnEmptyDeletionIsRefusedWithALogLine) {
    TesControl::AskDelete(root.get(), nullptr);
    EXPECT_EQ(CountLogged("AskDelete without a deletion"), 1);
}

// Overrides UpdateFromData without RefreshFrame, so here every call counts.
class PanelControl : public TesPanelCtrlBase {
public:
    int refreshes = 0;
    bool UpdateFromData() override {
        ++refreshes;
        return true;
    }
};

TEST_F(ControlBaseTest, APanelControlIsItsOwnWidget) {
    auto* panel = new PanelControl;
    root->AddChild(panel);
    // Unlike the text control it never calls Attach: the panel base has already made itself the
    // widget.
    EXPECT_EQ(panel->widget, panel);
    panel->SetObject(Game(), xn::GameGameName);
    // No flags were set, so a panel control watches by default and refreshes on binding. The
    // dispatched field change then makes it 2.
    EXPECT_EQ(panel->refreshes, 1);
    PostFieldChange(Game(), xn::GameGameName);
    DispatchLinkEvents();
    EXPECT_EQ(panel->refreshes, 2);
    panel->SetEnabled(true);
    EXPECT_TRUE(panel->IsEnabled());
}

} // namespace
