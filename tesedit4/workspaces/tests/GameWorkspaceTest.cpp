// The Game workspace on the demo: its windows as tabs of one centre group
// with the description's missing "languages" logged and no layout stored;
// the game properties panel's resolution items, ranges, action-text
// enabling, the forbidden-name check with its red box and popup (also at
// the window's teardown and before any colours were recorded) and the
// loading sprite's binding; the guarded language deletion; and the mouse
// panel's behaviour buttons and hold time.

#include "workspaces/GameWorkspace.h"
#include "application/LanguageDeletion.h"
#include "application/WorkspaceLayouts.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "fieldcontrols/FieldDialogs.h"
#include "fieldcontrols/TesActionLinkCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "fieldcontrols/TesPointCtrl.h"
#include "files/ProjectFiles.h"
#include "lua/TCommandQueue.h"
#include "objectlists/TActionDataProvider.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/EditorActionProperties.h"
#include "panels/EditorGameInformation.h"
#include "panels/EditorGameProperties.h"
#include "panels/EditorMouseProperties.h"
#include "platform/tests/LogCapture.h"
#include "text/TextLanguages.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Tooltip.h"
#include "window/DockManager.h"
#include "window/TesComboBox.h"
#include "window/TesComboBoxPoint.h"
#include "window/TesLinkComboBox.h"
#include "window/TesRadioButton.h"
#include "window/TesSpinCtrl.h"
#include "window/TesTextCtrl.h"
#include "workspaces/ComponentControls.h"
#include "workspaces/WorkspacePageTable.h"

#include "DemoProjectTest.h"
#include "TestActionDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The helpers play the user on real controls. Those that edit deliver the pending link events
// before they return, so a test can read the game object or the panel's state straight after them.
// Code that edits a control by hand has to call DispatchLinkEvents itself.
class GameWorkspaceTest : public DemoProjectTest {
protected:
    TTesObjRef Game() const { return data->GetGameObject(); }

    // The panel as a child of the root, laid out, so its boxes resolve.
    EditorGameProperties* Properties() {
        // The root owns the panel from AddChild on, so a test must not delete it; deleting the
        // root frees it too.
        auto* panel = new EditorGameProperties();
        root->AddChild(panel);
        panel->SetRect({0, 0, 1500, 800});
        panel->UpdateSize();
        return panel;
    }

    // Sends one event per character with the link events delivered after each, so "ab" makes two
    // edits and two rounds of notifications. The loop goes over bytes, so it suits plain ASCII
    // text: a multi-byte UTF-8 character would arrive in pieces.
    static void Type(TextBox& box, const std::string& text) {
        for (const char c : text) {
            Event typed(kEventText, nullptr);
            typed.key = c;
            box.ProcessEvent(&typed);
            DispatchLinkEvents();
        }
    }

    // Deleting goes through a key-down event where typing uses a text event. It takes away the
    // character before the caret, so it undoes the last character of a Type call as long as the
    // caret has not moved since.
    static void Backspace(TextBox& box) {
        Event key(kEventKeyDown, nullptr);
        key.key = kKeyBackspace;
        box.ProcessEvent(&key);
        DispatchLinkEvents();
    }

    // Puts the first caret behind the text by setting its three positions to the text's size, 5
    // for "Robin". The box must already have a caret, as front() on an empty list is undefined.
    // Tests that expect the old text plus the typed character depend on this call.
    static void CaretToEnd(TextBox& box) {
        const uint64_t end = box.GetText().size();
        box.GetCarets().front() = {end, end, end, 0};
    }

    // Field and type must both match: a control on the right field but of another class is passed
    // over and the search goes on. The first match wins. Without one the result is null, which
    // callers have to check before they use it.
    template <class T> static T* FindControl(TesEditor& editor, int32_t field) {
        for (TesControl* control : editor.GetControls())
            if (control->fieldId == field)
                if (auto* found = dynamic_cast<T*>(control)) return found;
        return nullptr;
    }

    // Gives the first message dialog in overlay order, so with two open a test would get the
    // earlier one. Close a dialog before asking for the next.
    MessageDialog* ShownMessage() const {
        for (Component* overlay : root->GetOverlays())
            if (auto* dialog = dynamic_cast<MessageDialog*>(overlay)) return dialog;
        return nullptr;
    }
};

TEST_F(GameWorkspaceTest, ThePageTabsItsWindowsLogsTheMissingLanguagesAndStoresNoLayout) {
    // Set before the page is built, because the components window is made during the build. With
    // no factory registered the page comes without "game_comp", which the next test relies on.
    SetComponentControlFactory([](int32_t, const std::string&, TToolBox*, SelectOwnerFunction, bool) {
        return new TesEditor();
    });
    std::unique_ptr<DockManager> page(CreateGameWorkspace(search));
    for (const char* id : {"game_properties", "mouse_properties", "key_properties", "game_info", "game_comp"})
        EXPECT_NE(page->GetRegisteredWindow(id), nullptr) << id;
    EXPECT_NE(log.Text().find("cant dock window with id 'languages'"), std::string::npos);
    EXPECT_EQ(page->GetSkinName(), "game");
    // The ids must stand side by side in the saved text, so this one search checks both that the
    // windows share a group and that their tabs come in this order.
    const std::string layout = page->SaveLayout();
    EXPECT_NE(layout.find(R"("game_properties","mouse_properties","key_properties","game_info","game_comp")"),
              std::string::npos)
        << layout;
    EXPECT_EQ(WorkspaceLayouts().Find(-1), nullptr);
}

TEST_F(GameWorkspaceTest, WithoutAComponentsMakerThePageHasNoComponentsWindow) {
    std::unique_ptr<DockManager> page(CreateGameWorkspace(search));
    EXPECT_EQ(page->GetRegisteredWindow("game_comp"), nullptr);
    EXPECT_NE(log.Text().find("No component control is registered"), std::string::npos);
    EXPECT_NE(page->GetRegisteredWindow("game_properties"), nullptr);
}

// The demo's 640 x 360 is none of the items: the fallback shows it, where
// it read "---", and takes its own text back once a listed one is stored.
TEST_F(GameWorkspaceTest, TheResolutionFallbackShowsAnUnlistedSizeWritesNothingAndAnItemWritesItsPoint) {
    EditorGameProperties* panel = Properties();
    TesComboBoxPoint* resolution = panel->GetResolution();
    // The 18 include the fallback at index 0, so index 8 used below is the eighth real size.
    ASSERT_EQ(resolution->GetCount(), 18);
    ASSERT_EQ(Game().GetPoint(xn::GameWindowResolution), wxPoint(640, 360));
    EXPECT_EQ(resolution->GetSelection(), 0);
    EXPECT_EQ(resolution->ShownText(), "640 x 360");
    EXPECT_EQ(resolution->GetItem(8)->text, "1366 x 768");
    const wxPoint before = Game().GetPoint(xn::GameWindowResolution);
    // The queue's length tells whether something was written. The game's point could not: the
    // fallback shows 640 x 360, and writing that same size back would leave the value unchanged.
    const size_t queued = CommandQueue()->Count();
    resolution->SetSelection(0);
    resolution->ApplyToData();
    EXPECT_EQ(CommandQueue()->Count(), queued);
    resolution->SetSelection(8);
    resolution->ApplyToData();
    DispatchLinkEvents();
    EXPECT_EQ(Game().GetPoint(xn::GameWindowResolution), wxPoint(1366, 768));
    // The fallback's text is renewed on refresh. With 1366 x 768 stored, item 8 matches and item 0
    // returns to "---"; after the undo 640 x 360 matches no item, so the next refresh puts it into
    // item 0 again.
    resolution->UpdateFromData();
    EXPECT_EQ(resolution->GetItem(0)->text, "---");
    // One undo has to be enough, so choosing an item must queue its point as a single command, not
    // as separate width and height.
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(Game().GetPoint(xn::GameWindowResolution), before);
    resolution->UpdateFromData();
    EXPECT_EQ(resolution->ShownText(), "640 x 360");
}

TEST_F(GameWorkspaceTest, SpinnersKeepTheirRanges) {
    EditorGameProperties* panel = Properties();
    struct Range {
        int32_t field;
        int32_t minimum;
        int32_t maximum;
    };
    const Range kRanges[] = {
        {xn::GamePictureCacheSize, 20, 500}, {xn::GameLimitFramerate, 0, 300},
        {xn::GameMinimumTurnAngle, 0, 300},  {xn::GameMinimumWalkTurnAngle, 0, 300},
        {xn::SpeakerSoundPanFactor, 0, 100}, {xn::GameFadeDelay, 0, 99999},
        {xn::GameScrollSpeed, 0, 99999},     {xn::GameMinDelayBetweenTextSkips, 0, 99999},
    };
    for (const Range& range : kRanges) {
        SCOPED_TRACE(range.field);
        auto* spin = FindControl<TesSpinCtrl>(*panel, range.field);
        // A null spinner ends the whole test here, since the next lines dereference it. The trace
        // above names the field that was missing.
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->GetMinimum(), range.minimum);
        EXPECT_EQ(spin->GetMaximum(), range.maximum);
    }
}

TEST_F(GameWorkspaceTest, TheActionTextModeEnablesFontAndRectangle) {
    EditorGameProperties* panel = Properties();
    auto* mode = FindControl<TesComboBox>(*panel, xn::GameDrawActionText);
    ASSERT_NE(mode, nullptr);
    struct Case {
        int32_t mode;
        bool font;
        bool rect;
    };
    // The selected index is also the stored mode: 0 enables neither control, 1 the font alone, 2
    // the font and the rectangle. The cases share one panel, so each starts from the state the one
    // before it left.
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{2, true, true}}) {
        SCOPED_TRACE(c.mode);
        mode->SetSelection(c.mode);
        // Selecting only changes the box. ApplyToData writes the mode to the game, and the link
        // events that follow let the panel react; without both steps the enabled states would
        // still belong to the old mode.
        mode->ApplyToData();
        DispatchLinkEvents();
        ASSERT_EQ(Game().GetInt(xn::GameDrawActionText), c.mode);
        EXPECT_EQ(panel->GetActionTextFont()->IsEnabled(), c.font);
        EXPECT_EQ(panel->GetActionTextRect()->IsEnabled(), c.rect);
    }
}

// Red 255 and red 85 in the toolkit's colour form: red in the low byte,
// opaque in the high one.
constexpr uint32_t kRed255 = 0xFF0000FF;
// 0x55 is 85, a third of full red: the border takes the bright red and the background this dark
// one.
constexpr uint32_t kRed85 = 0xFF000055;

TEST_F(GameWorkspaceTest, AForbiddenCharacterMarksTheBoxAndShowsOnePopupWhileTheFieldTakesTheText) {
    EditorGameProperties* panel = Properties();
    TesTextCtrl* company = panel->GetCompanyName();
    // The face carries the skin's colours only once the box is resolved, and the two values read
    // next are what the box must return to at the end.
    ASSERT_TRUE(company->IsResolved());
    const uint32_t border = company->face.borderTopColor;
    const uint32_t background = company->face.backgroundColor;
    const std::string before = company->GetText();
    CaretToEnd(*company);
    Type(*company, "?");
    // The check warns but does not block: the forbidden character still reaches the game's field.
    EXPECT_EQ(std::string(Game().GetString(xn::GameCompanyName).c_str()), before + "?");
    EXPECT_EQ(company->face.borderTopColor, kRed255);
    EXPECT_EQ(company->face.borderLeftColor, kRed255);
    EXPECT_EQ(company->face.backgroundColor, kRed85);
    // The box's own state changes (the pointer leaving it, the focus going)
    // and their animations rebuild its face from the skin: the marking stays.
    for (const bool hovered : {true, false}) {
        company->UpdateOwnState(true, hovered, false, !hovered);
        EXPECT_EQ(company->face.borderBottomColor, kRed255);
        EXPECT_EQ(company->face.backgroundColor, kRed85);
    }
    ASSERT_TRUE(panel->IsPopupShown());
    EXPECT_EQ(panel->GetPopup()->GetText(), "Not allowed: < > : \" / \\ | ? *");
    int32_t sx = 0, sy = 0;
    // Turns the box's own corner (0, 0) into screen coordinates. The popup shares its x and starts
    // at its lower edge: a box at y 40 with height 30 puts the popup at y 70.
    company->LocalToScreen(sx, sy, false);
    EXPECT_EQ(panel->GetPopup()->x, float(sx));
    EXPECT_EQ(panel->GetPopup()->y, float(sy) + company->height);
    // The name is checked again on this edit too, and a name without forbidden characters has to
    // take back the border, the background and the popup together.
    Backspace(*company);
    EXPECT_EQ(std::string(Game().GetString(xn::GameCompanyName).c_str()), before);
    EXPECT_EQ(company->face.borderTopColor, border);
    EXPECT_EQ(company->face.backgroundColor, background);
    EXPECT_FALSE(panel->IsPopupShown());
}

TEST_F(GameWorkspaceTest, ForbiddenNameCharactersAreFoundInTheirOrder) {
    // Each of the nine characters stands behind an "a", so the result must be the character itself
    // and not its position, and a check of the first letter alone would not pass.
    for (const char c : std::string("<>:\"/\\|?*"))
        EXPECT_EQ(EditorGameProperties::ForbiddenNameCharacter(std::string("a") + c), c);
    // Zero means nothing forbidden was found; spaces and digits are allowed.
    EXPECT_EQ(EditorGameProperties::ForbiddenNameCharacter("Tessarline Demo 2"), 0);
}

// The popup shown as the window closes: the root drops its overlay, then the
// page's panel frees the popup once.
TEST_F(GameWorkspaceTest, ClosingTheWindowWithThePopupShownFreesItOnce) {
    EditorGameProperties* panel = Properties();
    CaretToEnd(*panel->GetCompanyName());
    Type(*panel->GetCompanyName(), ":");
    ASSERT_TRUE(panel->IsPopupShown());
    // Nothing is checked after this line: a popup freed twice would show as a crash or a memory
    // checker's report. The pointer is cleared because the fixture still holds it and would
    // otherwise be left with a freed root.
    delete root;
    root = nullptr;
}

// A check before any colours were recorded gives the box its skin's colours
// back, not black.
TEST_F(GameWorkspaceTest, ANameCheckBeforeColoursWereRecordedRestoresTheSkinColours) {
    // Built by hand instead of through Properties(), whose layout step is left out on purpose.
    // Only the one box gets its skin resolved, so it has colours to lose while the panel has not
    // been laid out.
    auto* panel = new EditorGameProperties();
    TesTextCtrl* game = panel->GetGameName();
    root->AddChild(panel);
    game->ResolveSkin();
    ASSERT_TRUE(game->IsResolved());
    const uint32_t skinBorder = game->face.borderTopColor;
    CaretToEnd(*game);
    Type(*game, "|");
    EXPECT_EQ(game->face.borderTopColor, kRed255);
    Backspace(*game);
    EXPECT_EQ(game->face.borderTopColor, skinBorder);
}

TEST_F(GameWorkspaceTest, TheLoadingSpriteRowStaysOnTheLoadingObjectOfItsConstruction) {
    EditorGameProperties* panel = Properties();
    const TTesObjRef loading = Game().GetLink(xn::GameLoading);
    ASSERT_FALSE(loading.IsEmpty()) << "the demo links a loading object";
    TesPathCtrl* sprite = panel->GetLoadingSprite();
    EXPECT_TRUE(sprite->GetObject() == loading);
    EXPECT_EQ(sprite->fieldId, int32_t(xn::LoadingSprite));
    // Giving the panel the game again must not turn this row towards the game: its field belongs
    // to the linked loading object, so the row has to keep that object.
    panel->SetObject(Game());
    EXPECT_TRUE(sprite->GetObject() == loading);
}

TEST_F(GameWorkspaceTest, TheLastOrAllLanguagesAreKeptAndSomeAreDeletedOnlyWhenConfirmed) {
    struct Case {
        int32_t selected;
        int32_t count;
        const char* message;
        bool asks;
    };
    // The question appears only when fewer languages are selected than exist, as in 2 of 3. Equal
    // counts get the refusal, and so does 4 of 3, so the comparison must not be a plain equality
    // test.
    const Case kCases[] = {
        {1, 1, "#TesListDeleteLastLanguage", false},
        {3, 3, "#TesListDeleteLastLanguage", false},
        {4, 3, "#TesListDeleteLastLanguage", false},
        {2, 3, "#TesListDeleteLanguage", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.selected) + " of " + std::to_string(c.count));
        int deleted = 0;
        // The result is 0 whether the call refuses or asks, so it says nothing about the outcome.
        // The deletion runs from the callback once the dialog closes.
        EXPECT_EQ(ConfirmDeleteLanguage(
                      c.selected, c.count, [&](bool) { ++deleted; }, root),
                  0);
        MessageDialog* dialog = ShownMessage();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetTitle(), tr("#TesListMsgTitle"));
        // Closing with 1 confirms a question, but on the refusal it must not reach the callback,
        // so the count stays 0 there.
        dialog->Close(1);
        EXPECT_EQ(deleted, c.asks ? 1 : 0);
        if (!c.asks) continue;
        ConfirmDeleteLanguage(
            c.selected, c.count, [&](bool) { ++deleted; }, root);
        ASSERT_NE(ShownMessage(), nullptr);
        ShownMessage()->Close(0);
        // The 1 is left from the confirmed round above; the cancelled one must add nothing to it.
        EXPECT_EQ(deleted, 1) << "cancelled";
    }
}

TEST_F(GameWorkspaceTest, TheMouseButtonsWriteTheirBehaviourAndOnlyFourRowsHaveThem) {
    auto* mouse = new EditorMouseProperties();
    root->AddChild(mouse);
    // 0 comes last so that it has to replace a stored 2; tried first, it could pass on a value
    // that was already there.
    for (int32_t value : {1, 2, 0}) {
        SCOPED_TRACE(value);
        TesRadioButton* button = mouse->GetBehaviourButton(xn::GameLeftClickBehaviour, value);
        ASSERT_NE(button, nullptr);
        button->SetSelected(true);
        button->ApplyToData();
        DispatchLinkEvents();
        EXPECT_EQ(Game().GetInt(xn::GameLeftClickBehaviour), value);
    }
    for (int32_t field :
         {xn::GameRightClickBehaviour, xn::GameMiddleClickBehaviour, xn::GameLeftHoldBehaviour})
        EXPECT_NE(mouse->GetBehaviourButton(field, 0), nullptr) << field;
    for (int32_t field : {xn::GameLeftDblClickAction, xn::GameMouseWheelUpAction,
                          xn::GameMouseWheelDownAction, xn::GameLeftHoldingAction})
        EXPECT_NE(mouse->GetActionLink(field), nullptr) << field;
    EXPECT_EQ(mouse->GetHoldTime()->GetMinimum(), 0);
    EXPECT_EQ(mouse->GetHoldTime()->GetMaximum(), 10000);
}

TEST_F(GameWorkspaceTest, TheProjectTypeChoosesItsTextAndTheRevisionShowsAsANumber) {
    struct Case {
        int32_t type;
        const char* key;
    };
    // Type -1 gets the same text as 2, so a value outside the known types falls back to the
    // default text.
    for (const Case c : {Case{0, "ProjectTypeMaster"}, Case{1, "ProjectTypeSlave"},
                         Case{2, "ProjectTypeDefault"}, Case{-1, "ProjectTypeDefault"}})
        EXPECT_STREQ(EditorGameInfo::ProjectTypeKey(c.type), c.key) << c.type;
    data->SetRevision(0);
    auto* info = new EditorGameInfo();
    root->AddChild(info);
    EXPECT_EQ(info->GetRevision()->GetText(), "0");
    EXPECT_EQ(info->GetControls().size(), 3u);
}

TEST_F(GameWorkspaceTest, SizesShowInBytesKilobytesAndMegabytes) {
    struct Case {
        uint64_t bytes;
        const char* value;
        const char* unit;
    };
    // The units are decimal and a limit belongs to the smaller unit: 1000 is still bytes and
    // 1000000 still 1000 KB. Division drops the remainder, so 1001 shows as 1 KB and 1999999 as 1
    // MB.
    const Case kCases[] = {
        {1000, "1000", "Bytes"}, {1001, "1", "KB"}, {1000000, "1000", "KB"}, {1999999, "1", "MB"}};
    for (const Case& c : kCases) {
        const auto [value, unit] = EditorGameOverview::ShownSize(c.bytes);
        EXPECT_EQ(value, c.value) << c.bytes;
        EXPECT_EQ(unit, c.unit) << c.bytes;
    }
}

TEST_F(GameWorkspaceTest, WordsLettersAndSentencesAreCountedByTheirRule) {
    struct Case {
        const wchar_t* text;
        int32_t letters;
        int32_t words;
        int32_t sentences;
    };
    // Spaces and punctuation are not letters, a double space parts words once, and a text without
    // letters counts as nothing. The sentence figures fit a start of one plus one for a full stop
    // or a run of exclamation marks: "Hi." and "abcd!!!" give 2, while "Why?" stays at 1.
    const Case kCases[] = {
        {L"Hi.", 2, 1, 2}, {L"hello  world", 10, 2, 1}, {L"abcd!!!", 4, 1, 2}, {L".", 0, 0, 0},
        {L"", 0, 0, 0},    {L"Why?", 4, 1, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(wxString(c.text).ToUtf8()));
        const TextCounts counted = EditorGameOverview::CountText(c.text);
        EXPECT_EQ(counted.letters, c.letters);
        EXPECT_EQ(counted.words, c.words);
        EXPECT_EQ(counted.sentences, c.sentences);
    }
}

TEST_F(GameWorkspaceTest, SpeakerLinesComeSortedOtherObjectTextsNarrationThenCharacters) {
    TObjectVector characters;
    ASSERT_TRUE(data->GetObjects(eCharacters, characters, true));
    ASSERT_FALSE(characters.empty());
    const int32_t robin = characters.front().GetRef().objectId;
    std::map<int32_t, TextCounts> tallies;
    // The four numbers are texts, letters, words and sentences. The entries go in unsorted, but
    // std::map walks its keys upwards: -3 Other, -2 Object Texts, -1 Narration, then the
    // characters' ids. A tally with texts but no letters still gets its line.
    tallies[robin] = {2, 10, 3, 2};
    tallies[-1] = {1, 2, 1, 2};
    tallies[-3] = {1, 0, 0, 0};
    tallies[-2] = {3, 4, 1, 2};
    const std::string name = characters.front().GetName().c_str();
    EXPECT_EQ(EditorGameOverview::SpeakerLines(tallies),
              "Other: 1 texts, 0 letters, 0 words, 0 sentences\n"
              "Object Texts: 3 texts, 4 letters, 1 words, 2 sentences\n"
              "Narration: 1 texts, 2 letters, 1 words, 2 sentences\n" +
                  name + ": 2 texts, 10 letters, 3 words, 2 sentences\n");
}

TEST_F(GameWorkspaceTest, TheOverviewComputesItsSizesOnceAndCountsTheTextsOfTheLanguage) {
    auto* overview = new EditorGameOverview();
    root->AddChild(overview);
    EXPECT_FALSE(overview->GetSizeValue(0)->GetText().empty());
    EXPECT_EQ(overview->GetCount(3)->GetText(), std::to_string(data->GetObjectCount(eCharacters)));
    const std::string total = overview->GetSizeValue(0)->GetText();
    // Asking for the calculation again must leave the shown text as it was, since the sizes were
    // already there after construction.
    overview->SetParameter(L"CalculateMemSize", L"");
    EXPECT_EQ(overview->GetSizeValue(0)->GetText(), total);
    TObjectVector languages;
    ASSERT_TRUE(data->GetObjects(eLanguages, languages, true));
    ASSERT_FALSE(languages.empty());
    // Set before counting, because CountWords takes the texts of the current language.
    SetCurrentLanguage(languages.front());
    overview->CountWords();
    EXPECT_NE(overview->GetResults()->GetText().find("Narration: "), std::string::npos);
}

// The action dialog as the structure dialogs make it: an action editor.
TEST_F(GameWorkspaceTest, SearchSelectsAKeyActionInTheKeyActionsList) {
    DockManager* page = CreateGameWorkspace(search);
    root->AddChild(page);
    page->SetRect({0, 0, 1500, 800});
    page->UpdateSize();
    // Building the page fills this function through the argument. An empty std::function would
    // throw when called, so the test stops here instead.
    ASSERT_TRUE(search);
    search({Game()}, nullptr, std::string());
    EXPECT_TRUE(root->GetOverlays().empty()) << "the game alone changes nothing";

    TObjectVector keys;
    Game().GetLinks(xn::GameActions, 0, keys);
    ASSERT_FALSE(keys.empty()) << "the demo has key actions";
    // The chain runs from the found object outwards to the game. The last key action is chosen so
    // that, with several in the list, one that merely selects its first entry fails.
    search({keys.back(), Game()}, nullptr, std::string());
    auto* keysWindow = dynamic_cast<Container*>(page->GetRegisteredWindow("key_properties"));
    ASSERT_NE(keysWindow, nullptr);
    TesObjectList* list = nullptr;
    // Looks at the window's direct children only. If none is an object list, the last failed cast
    // leaves the pointer null for the check below.
    for (Component* child : keysWindow->GetChildren())
        if ((list = dynamic_cast<TesObjectList*>(child)) != nullptr) break;
    ASSERT_NE(list, nullptr);
    TTesObjRef selected;
    ASSERT_TRUE(list->GetListCtrl()->GetSelectedObject(selected));
    EXPECT_TRUE(selected == keys.back());
}

// The start action and each mouse action: a part found in one brings its
// panel to the front and opens the action through the panel's link with
// the part selected in the dialog.
TEST_F(GameWorkspaceTest, SearchOpensAMouseOrTheStartActionsPartThroughItsPanelsLink) {
    DockManager* page = CreateGameWorkspace(search);
    root->AddChild(page);
    page->SetRect({0, 0, 1500, 800});
    page->UpdateSize();
    FieldDialogFactories factories;
    // Has to be in place before the search, which opens the action through this factory. The
    // setting outlives the page, so it is emptied again at the end.
    factories.editAction = [] { return new TestActionDialog; };
    SetFieldDialogFactories(factories);
    struct Case {
        int32_t field;
        const char* window;
    };
    const Case cases[] = {
        {xn::GameStartAction, "game_properties"},         {xn::GameLeftClickAction, "mouse_properties"},
        {xn::GameLeftDblClickAction, "mouse_properties"}, {xn::GameLeftHoldAction, "mouse_properties"},
        {xn::GameLeftHoldingAction, "mouse_properties"},  {xn::GameRightClickAction, "mouse_properties"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TTesObjRef action = Game().GetLink(c.field);
        // A field without an action gets a new one linked to the game, so the case does not depend
        // on what the demo fills in.
        if (action.IsEmpty()) action = data->CreateObject(eActions, Game(), c.field, true);
        TObjectVector parts;
        action.GetLinks(xn::ActionActionParts, 0, parts);
        // Two parts are needed because the second is searched for: a dialog that simply selects
        // its first part must not pass. The list is read again after each creation, since the
        // vector does not grow by itself.
        while (parts.size() < 2) {
            data->CreateObject(eActionParts, action, xn::ActionActionParts, true);
            parts.clear();
            action.GetLinks(xn::ActionActionParts, 0, parts);
        }
        // Delivers the news of the created objects first, so the panel's link is up to date when
        // the search uses it.
        DispatchLinkEvents();
        // The other panel in front first, so that the search has to switch.
        page->FindWindow("key_properties");
        search({parts[1], action, Game()}, nullptr, std::string());
        EXPECT_TRUE(page->GetRegisteredWindow(c.window)->IsVisible()) << "the panel's tab in front";
        ASSERT_FALSE(root->GetOverlays().empty());
        // The newest overlay is the last one. The loop leaves its dialogs open, so the first
        // overlay would belong to an earlier case.
        auto* dialog = dynamic_cast<TestActionDialog*>(root->GetOverlays().back());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->GetEditor()->GetObject() == action);
        TTesObjRef chosen;
        // The cast is unchecked and holds only while the test dialog's editor is an
        // EditorActionProperties.
        ASSERT_TRUE(static_cast<EditorActionProperties*>(dialog->GetEditor())
                        ->GetProvider()
                        ->GetSelectionContext()
                        .GetCurrent(chosen));
        EXPECT_TRUE(chosen == parts[1]) << "the found part is selected in the dialog";
    }
    SetFieldDialogFactories({});
}

// Every workspace's builder through the program's table: each leaves a
// search in the tab's slot, and an empty chain changes nothing on any page.
// (The Debug and Profiler pages, -4 and -3, are the debugger's, the
// Particles page, 23, the component editors' and the plug-ins page, 39,
// the plug-ins', above it.)
TEST_F(GameWorkspaceTest, EveryPageFillsTheSearchSlotAndAnEmptyChainDoesNothing) {
    SetComponentControlFactory([](int32_t, const std::string&, TToolBox*, SelectOwnerFunction, bool) {
        return new TesEditor();
    });
    for (const int32_t workspace : {-2, -1, 4, 0, 1, 6, 15, 3, 30, 14}) {
        SCOPED_TRACE(workspace);
        // The slot starts with a function that fails the test when called. A builder that left it
        // alone would pass the check for a filled slot, but not the two calls below.
        ShowObjectsFunction slot = [](const std::vector<TTesObjRef>&, const SearchInfo*, const std::string&) {
            ADD_FAILURE() << "the old page's search";
        };
        Component* page = BuildWorkspacePage(workspace, slot);
        ASSERT_NE(page, nullptr);
        root->AddChild(page);
        page->SetRect({0, 0, 1500, 800});
        page->UpdateSize();
        ASSERT_TRUE(slot);
        const size_t overlays = root->GetOverlays().size();
        const size_t queued = CommandQueue()->Count();
        slot({}, nullptr, std::string());
        // A text without objects must be as harmless as no text: it opens no overlay and queues no
        // command.
        slot({}, nullptr, "ldef:start");
        EXPECT_EQ(root->GetOverlays().size(), overlays);
        EXPECT_EQ(CommandQueue()->Count(), queued);
        // Taken out of the root before it is deleted, or the root would keep a pointer to a freed
        // page and free it again later.
        root->RemoveChild(page);
        delete page;
        // Delivers what is still pending now, so that no event from this page runs into the next
        // workspace's counts.
        DispatchLinkEvents();
    }
}

} // namespace
