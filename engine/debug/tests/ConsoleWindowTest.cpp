// The graphical console without a display: what Tab, keys and user events
// do to it, what it builds on its first shown frame, and its views over
// the fixture game (their lists, markers and actions).

#include "ConsoleTestSupport.h"

#include "data/schema/TSCharacter.h"
#include "debug/ConsoleProviders.h"
#include "debug/ConsoleSwitches.h"
#include "debug/ConsoleViews.h"
#include "debug/ConsoleWidgets.h"
#include "debug/LuaExceptions.h"
#include "debug/TConsoleGUI.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "platform/Log.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/TabBar.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace {

using consoletest::FixtureHost;

// Drives the console with hand-made SDL and toolkit events, then inspects the widgets, list models
// and game data that result. Nothing is built before the first Draw that follows a Tab, so most
// tests begin with Show. View tests go through Build, which shows the console, runs one view
// builder and hangs the result below the root. The builder also fills in a refresh function, and
// calling that plays the part of a frame. Saves end in the host's lists instead of on the disk.
SDL_Event Key(uint32_t type, SDL_Keycode key, int repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = uint8_t(repeat);
    return event;
}

SDL_Event Text(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // SDL's text buffer has a fixed size; the copy is cut to fit and still ends in a zero.
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    return event;
}

// The fixture game with savegame slots on a pretend disk.
class SlotsHost : public FixtureHost {
public:
    // Handed out as it is. A save does not add to it, so a test that wants a new slot listed must
    // put it here.
    std::vector<TSavegameSlot> slots;
    std::set<int32_t> savegameFiles;
    std::vector<std::string> saved;
    void ListSavegameSlots(std::vector<TSavegameSlot>& out) override { out = slots; }
    bool SavegameFileExists(int32_t number) override { return savegameFiles.count(number) != 0; }
    bool failSave = false;
    bool SaveSlot(const TSavegameSlot& slot) override {
        // Noted before the outcome is decided, so failed attempts count as well.
        saved.push_back((slot.bookmark ? "bookmark " : "savegame ") + std::to_string(slot.number));
        return !failSave;
    }
};

class ConsoleWindowTest : public ::testing::Test {
protected:
    // Declared before the console, so it outlives it.
    SlotsHost host;
    std::unique_ptr<TConsoleGUI> console;

    void SetUp() override {
        // The host is registered before the console is constructed, so the console finds it from
        // its first call on.
        SetConsoleHost(&host);
        // Opens SDL's event queue without its video part, which is why no display is needed.
        SDL_InitSubSystem(SDL_INIT_EVENTS);
        console = std::make_unique<TConsoleGUI>();
    }
    void TearDown() override {
        // The reverse of SetUp: the console ends while its host and the event queue are still
        // there.
        console.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        SetConsoleHost(nullptr);
    }

    // Tab toggles, so this shows a hidden console, and a second call hides it again. The Draw
    // after it is what builds the widgets.
    void Show() {
        SDL_Event tab = Key(SDL_KEYDOWN, SDLK_TAB);
        console->HandleSdlEvent(tab);
        console->Draw();
    }
    // Works on a copy of the event. A test that wants to see what the console changed in the event
    // must call HandleSdlEvent itself.
    bool Feed(SDL_Event event) { return console->HandleSdlEvent(event); }
};

TEST(ConsoleWidgets, OverrideableComponentConsumesEveryEventAndEndsOnce) {
    int destroyed = 0;
    int heard = 0;
    {
        OverrideableComponent plain;
        Event event(kEventLeftDown, nullptr);
        EXPECT_TRUE(plain.HandleEvent(&event)) << "consumed without onEvent";
        plain.onEvent = [&heard](Event*) { ++heard; };
        // The first event came before onEvent was set, so heard ends at 1 and not at 2. Both count
        // as consumed.
        EXPECT_TRUE(plain.HandleEvent(&event));
        // Runs from the component's destructor at the end of this block, which is why the counts
        // are checked outside it. The captured reference is still valid at that moment.
        plain.onDestroy = [&destroyed, &plain] {
            ++destroyed;
            EXPECT_TRUE(bool(plain.onEvent)) << "released only after onDestroy";
        };
    }
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(destroyed, 1);
}

TEST(ConsoleWidgets, TabBarKeepsItsMinimumWidthUnlessAButtonIsWider) {
    ConsoleTabBar bar("sidetab", "sidebutton", 300);
    bar.AddButton(new TabButton("Log", "sidebutton", [] {}, 0));
    bar.Layout();
    EXPECT_EQ(bar.GetMinSize().width, 300);
    auto* wide = new Component("");
    // Only the width is given; the height stays unset. The bar must grow past its 300 to hold this
    // child.
    wide->SetMinSize(500, kUnsetSize);
    bar.AddChild(wide);
    bar.Layout();
    // At least 500 and not exactly 500, which leaves room for whatever the bar adds around its
    // children.
    EXPECT_GE(bar.GetMinSize().width, 500);
}

TEST_F(ConsoleWindowTest, NeverShownBuildsNothing) {
    console->Draw();
    console->Draw();
    EXPECT_FALSE(console->IsBuilt());
    EXPECT_EQ(CurrentSkin(), nullptr);
}

TEST_F(ConsoleWindowTest, TabTogglesButItsRepeatsDoNot) {
    Feed(Key(SDL_KEYDOWN, SDLK_TAB, 0));
    EXPECT_TRUE(console->IsShown());
    // A held key sends further key-down events with repeat set. If they toggled too, the console
    // would flicker between shown and hidden.
    Feed(Key(SDL_KEYDOWN, SDLK_TAB, 1));
    Feed(Key(SDL_KEYDOWN, SDLK_TAB, 1));
    EXPECT_TRUE(console->IsShown()) << "a held Tab's repeats leave the console shown";
    // False means not consumed, so the caller may pass the event on.
    EXPECT_FALSE(Feed(Key(SDL_KEYDOWN, SDLK_TAB, 0))) << "the Tab that hides the console reaches the game";
    EXPECT_FALSE(console->IsShown());
}

TEST_F(ConsoleWindowTest, FirstShownFrameBuildsSixteenTabsWithOverviewChecked) {
    Show();
    ASSERT_TRUE(console->IsBuilt());
    ASSERT_EQ(console->GetTabButtons().size(), 16u);
    EXPECT_EQ(console->GetTabButtons()[0]->GetText(), "Overview");
    EXPECT_EQ(console->GetTabButtons()[15]->GetText(), "Savegames");
    EXPECT_TRUE(console->GetTabButtons()[0]->selected);
    EXPECT_EQ(console->GetCurrentTab(), 0);
    // Fewer hotkeys than tabs: twelve letters for sixteen buttons, so some tabs can be reached by
    // their button only.
    EXPECT_EQ(console->hotkeys.size(), 12u);
    EXPECT_GE(console->GetTabButtons()[0]->GetParent()->GetMinSize().width, 300) << "the tab column's minimum width";
}

TEST_F(ConsoleWindowTest, TypedLettersSelectTabsByHotkey) {
    Show();
    // Letters arrive as text events, not as key-down events. This one selects the tab at index 11
    // and must also uncheck the button that was selected before.
    Feed(Text("x"));
    EXPECT_EQ(console->GetCurrentTab(), 11);
    EXPECT_TRUE(console->GetTabButtons()[11]->selected);
    EXPECT_FALSE(console->GetTabButtons()[0]->selected);
    Feed(Text("I"));
    EXPECT_EQ(console->GetCurrentTab(), 11) << "upper case selects nothing";
    // One letter outside ASCII, sent as two UTF-8 bytes. Neither byte may be taken for a hotkey,
    // so the tab stays at 11.
    Feed(Text("\xC3\xB6"));
    EXPECT_EQ(console->GetCurrentTab(), 11);
    Feed(Text("e"));
    EXPECT_EQ(console->GetCurrentTab(), 12);
}

TEST_F(ConsoleWindowTest, ResizeIsNeverConsumedAndDoubleClickClearsTheType) {
    Show();
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_RESIZED;
    resize.window.data1 = 800;
    resize.window.data2 = 600;
    // Not consumed, so the rest of the program hears of the new size too.
    EXPECT_FALSE(Feed(resize));
    SDL_Event up{};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.button = 1;
    up.button.x = 400;
    up.button.y = 300;
    console->HandleSdlEvent(up);
    // A second release of the same button at the same spot, straight after the first, makes the
    // double click. It is passed by reference, without Feed, because the console marks it as
    // dropped by setting its type to 0.
    SDL_Event again = up;
    console->HandleSdlEvent(again);
    EXPECT_EQ(again.type, 0u) << "the second release of a double click is dropped for everyone";
}

// Pushed back at once, a user event would come out of the queue again in
// the same pass of the frame's loop, for ever.
TEST_F(ConsoleWindowTest, UserEventsGoBackIntoTheQueueOnlyAfterTheLoop) {
    Show();
    // Empties the queue first, so that the peeks below can find only what the console pushed.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event user{};
    user.type = SDL_USEREVENT + 1;
    user.user.code = 7;
    Feed(user);
    SDL_Event out;
    // The console holds the event back. SDL_GETEVENT takes what it finds out of the queue, and the
    // range covers the type SDL_USEREVENT + 1 used above.
    EXPECT_EQ(SDL_PeepEvents(&out, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT + 2), 0);
    console->FlushDeferredEvents();
    ASSERT_EQ(SDL_PeepEvents(&out, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT + 2), 1);
    EXPECT_EQ(out.user.code, 7);
    // The held events were handed over by the first flush, so this one has nothing left to push.
    console->FlushDeferredEvents();
    EXPECT_EQ(SDL_PeepEvents(&out, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_USEREVENT + 2), 0) << "pushed once";
}

TEST_F(ConsoleWindowTest, HiddenConsoleDrawsOnlyTheStatisticsWhenAsked) {
    Show();
    int refreshed = 0;
    // Takes the place of the current view's refresh, so each call made by Draw can be counted.
    console->refresh = [&refreshed] { ++refreshed; };
    console->Draw();
    EXPECT_EQ(refreshed, 1);
    Feed(Key(SDL_KEYDOWN, SDLK_TAB));
    // A marker text: any update of the statistics would overwrite it, so finding it unchanged
    // shows that Draw did nothing to the label.
    console->frameTimeLabel->SetText("stale");
    console->Draw();
    EXPECT_EQ(console->frameTimeLabel->GetText(), "stale") << "nothing drawn while hidden";
    console->alwaysShowStats = true;
    console->Draw();
    EXPECT_NE(console->frameTimeLabel->GetText(), "stale");
    EXPECT_EQ(refreshed, 1) << "the view's refresh waits for the console";
}

TEST_F(ConsoleWindowTest, TheColourThemeSettingColoursTheScriptEditors) {
    // The theme lies where the console looks: "skins/lua/" beside the program.
    const std::filesystem::path folder = GetConsoleBaseDir() + "skins/lua";
    std::filesystem::create_directories(folder);
    const std::filesystem::path theme = folder / "console-test.tmTheme";
    // The stream is a temporary that closes at the end of this statement, so the theme is complete
    // on disk before Show reads it.
    std::ofstream(theme, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>settings</key><array>"
           "<dict><key>name</key><string>Keyword</string><key>scope</key><string>keyword</string><key>settings</key><dict><key>foreground</key>"
           "<string>#112233</string></dict></dict></array></dict></plist>\n";
    const char text[] = "[Settings]\nColors=console-test.tmTheme\n";
    // Must be set before Show, because the first shown frame builds the console and reads the
    // settings.
    console->settings = std::make_unique<TConfigFile>(TConfigFile::ParseText(text, sizeof text - 1, false));
    Show();
    // With an error code, remove reports a failure instead of throwing. The cleanup comes before
    // the checks, so a failed check leaves no theme behind.
    std::error_code ignored;
    std::filesystem::remove(theme, ignored);
    std::filesystem::remove(folder, ignored); // only when empty, as the folders it made are
    std::filesystem::remove(folder.parent_path(), ignored);
    ASSERT_NE(CurrentSkin(), nullptr);
    // Red sits in the lowest byte, so the theme's #112233 reads 0x332211 here.
    EXPECT_EQ(CurrentSkin()->GetStyleColor("keyword"), 0x332211u) << "the theme's keyword colour";
}

// The view's list: the first ListBox found below a component.
// The first component of the kind below a component, after skip others of
// it, breadth first; what one holds is not searched.
template <class T> T* FindBelow(Component* c, int skip = 0) {
    // The starting component is examined too, so the result may be c itself.
    std::vector<Component*> pending{c};
    while (!pending.empty()) {
        Component* next = pending.front();
        pending.erase(pending.begin());
        if (auto* found = dynamic_cast<T*>(next)) {
            // skip counts down with each match: at 1 the first match is passed over and the second
            // is returned.
            if (skip-- == 0) return found;
            // Goes on without adding the match's children, so a component of the kind nested
            // inside another is not counted.
            continue;
        }
        if (auto* container = dynamic_cast<Container*>(next))
            for (Component* child : container->GetChildren())
                pending.push_back(child);
    }
    // Fewer matches than asked for. The loops that raise skip until they get null rely on this to
    // end.
    return nullptr;
}

ListBox* FindList(Component* c, int skip = 0) {
    return FindBelow<ListBox>(c, skip);
}

class ConsoleViewTest : public ConsoleWindowTest {
protected:
    Container* view = nullptr;
    // Filled in by the view's builder. Tests call it directly in place of a drawn frame.
    ConsoleRefresh refresh;

    // The console must be shown first, as its root exists only once it is built. A second Build in
    // one test sends Tab again and so hides the console, but the new view is still built and can
    // be refreshed by hand. The member view then points to the newer one.
    void Build(ConsoleViewBuilder build) {
        Show();
        view = build(*console, refresh);
        console->root->AddChild(view);
    }
    void Activate(ListBox& list, int64_t row) {
        // The event carries no row, so the selection set here decides which one is activated.
        list.SetSelection(row);
        Event event(kEventDoubleClick, nullptr);
        list.HandleEvent(&event);
    }
};

TEST_F(ConsoleViewTest, ActivatingAnInterfaceTwiceGivesItAndTakesItAway) {
    TTesObjRef menu = testdata::Make(host.root, eInterfaces, "Menu");
    testdata::Link(host.root.GetGameObject(), xn::GameInterfaces, {menu});
    // Sets the current character in the game's own data, which is separate from the host's
    // currentCharacter field.
    host.root.GetGameObject().SetLink(xn::GameCurrentCharacter, host.hero, false);
    Build(BuildInterfacesView);
    ListBox* list = FindList(view);
    ASSERT_NE(list, nullptr);
    Activate(*list, 0);
    EXPECT_EQ(testdata::LinkedNames(host.hero, xn::CharacterInterfaces), std::vector<std::string>{"Menu"});
    // The marks follow the game data on a refresh: Hero now holds the interface, so row 0 is
    // marked.
    refresh();
    auto* model = static_cast<SearchableTesObjProvider*>(list->GetDataProvider());
    EXPECT_EQ(model->markedIndices.count(0), 1u);
    // The same row again; the link found this time is removed instead of added.
    Activate(*list, 0);
    EXPECT_TRUE(testdata::LinkedNames(host.hero, xn::CharacterInterfaces).empty());
}

TEST_F(ConsoleViewTest, ConditionsFirstFrameListsTheScenesConditions) {
    // Linked to no scene, so the filter must drop it. Together with the fixture's "Door Open" it
    // makes the two items expected before the refresh.
    TTesObjRef other = testdata::Make(host.root, eConditions, "Elsewhere");
    testdata::Link(host.hall, xn::SceneConditions, {host.condition});
    host.root.GetGameObject().SetLink(xn::GameCurrentScene, host.hall, false);
    ConsoleCurrentSceneOnly() = true;
    Build(BuildConditionsView);
    auto* model = static_cast<SearchableTesObjProvider*>(FindList(view)->GetDataProvider());
    EXPECT_EQ(model->items.size(), 2u) << "all conditions until the first frame";
    refresh();
    ASSERT_EQ(model->items.size(), 1u);
    EXPECT_EQ(model->items[0], host.condition);
    (void)other;
}

TEST_F(ConsoleViewTest, TwoSelectedRowsGiveAnEmptyHandle) {
    testdata::Link(host.root.GetGameObject(), xn::GameCharacterLinks, {host.hero, host.oldMan});
    Build(BuildCharactersView);
    ListBox* list = FindList(view);
    auto* model = static_cast<SearchableTesObjProvider*>(list->GetDataProvider());
    std::vector<TTesObjRef> heard;
    model->selectionCallbacks.push_back([&heard](const TTesObjRef& object) { heard.push_back(object); });
    list->SetSelection(0);
    // Calls the model directly, as a list would after a click, first with one row and then with
    // two.
    model->OnSelectionChanged({0});
    model->OnSelectionChanged({0, 1});
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[0].IsEmpty());
    // Several rows still lead to a callback, but with an empty handle, so listeners must check
    // IsEmpty before they use the object.
    EXPECT_TRUE(heard[1].IsEmpty());
}

TEST_F(ConsoleViewTest, SavegamesListsBookmarksThenSavegamesThenNew) {
    // Bookmark flag, number and file name. The pretend disk holds savegames 0 and 3, while the
    // bookmarks take numbers 1 and 2.
    host.slots = {{true, 1, "bookmark01.dat"}, {true, 2, "bookmark02.dat"}, {false, 0, "savegame00.dat"},
                  {false, 3, "savegame03.dat"}};
    host.savegameFiles = {0, 3};
    Build(BuildSavegamesView);
    ListBox* list = FindList(view);
    auto* model = static_cast<StringVecDataProvider*>(list->GetDataProvider());
    EXPECT_EQ(model->GetItems(), (std::vector<std::string>{"bookmark01.dat", "bookmark02.dat", "savegame00.dat",
                                                           "savegame03.dat", "<new>"}));
    EXPECT_EQ(list->GetSelection(), 4) << "<new> is selected";
    Activate(*list, 4);
    // Activating <new> saves under the highest listed number plus one, here 3 + 1, and as a
    // savegame, not a bookmark.
    EXPECT_EQ(host.saved, std::vector<std::string>{"savegame 4"});
}

// A save that fails says so in the view, whose list stays as the disk has
// it; the next save that succeeds takes the words away.
TEST_F(ConsoleViewTest, AFailedSaveSaysSoInTheView) {
    host.failSave = true;
    Build(BuildSavegamesView);
    ListBox* list = FindList(view);
    // No slots are listed, so <new> is row 0 and the number to save under is 0.
    Activate(*list, 0);
    EXPECT_EQ(host.saved, std::vector<std::string>{"savegame 0"});
    std::vector<std::string> texts;
    // Passes i as the number of labels to skip and ends when FindBelow returns null.
    for (int i = 0; Label* label = FindBelow<Label>(view, i); ++i)
        texts.push_back(label->GetText());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Saving failed (see the log)"), texts.end());
    host.failSave = false;
    // The column's third button: Reload, Load, Save, Delete.
    Button* save = FindBelow<Button>(view, 2);
    ASSERT_NE(save, nullptr);
    // Runs the button's handlers directly, so no mouse position or layout is involved.
    for (const std::function<void()>& click : save->clickHandlers)
        click();
    // The failed attempt and the successful one.
    EXPECT_EQ(host.saved.size(), 2u);
    for (int i = 0; Label* label = FindBelow<Label>(view, i); ++i)
        EXPECT_NE(label->GetText(), "Saving failed (see the log)");
}

TEST_F(ConsoleViewTest, LuaErrorsChooseTheLevelOfTheFailingCode) {
    // The list of exceptions is shared by the whole program, so it is emptied before the test and
    // again after it.
    LuaExceptions().clear();
    LuaExceptionRecord three;
    three.message = "boom";
    three.frames.resize(3);
    three.frames[0].source = "=[C]";
    three.frames[1].source = "=[C]";
    three.frames[2].source = "=[C]";
    LuaExceptionRecord two = three;
    // A copy of the first record cut to two levels, which leaves no row 2 to choose.
    two.frames.resize(2);
    LuaExceptions().push_back(three);
    LuaExceptions().push_back(two);
    Build(BuildLuaErrorsView);
    ListBox* errors = FindList(view, 0);
    ListBox* stack = FindList(view, 1);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(errors->GetSelection(), 0);
    EXPECT_EQ(stack->GetSelection(), 2) << "row 2 reads [C] but no row 3 exists";
    auto* provider = static_cast<ExceptionsProvider*>(errors->GetDataProvider());
    // Clears the 2 chosen above, so that the -1 below comes from the short stack and not from a
    // leftover selection.
    stack->ClearSelection();
    provider->OnSelectionChanged({1});
    EXPECT_EQ(stack->GetSelection(), -1) << "two levels: none chosen";
    LuaExceptions().clear();
}

TEST_F(ConsoleViewTest, ActionsMarkThePartBeingExecutedEachFrame) {
    TTesObjRef first = testdata::Make(host.root, eActionParts, "first", host.action, xn::ActionActionParts);
    TTesObjRef second = testdata::Make(host.root, eActionParts, "second", host.action, xn::ActionActionParts);
    // The running copy lives in the table of active actions. Its link leads back to the action
    // that owns the parts, and its index says which part is being executed; the host's
    // runningAction stays empty.
    TTesObjRef running = testdata::Make(host.root, eActiveActions, "Open Door");
    running.SetLink(xn::ActionSavedObject, host.action, false);
    running.SetInt(xn::ActionActionPartIndex, 0, kSetAlways);
    Build(BuildActionsView);
    ListBox* parts = FindList(view, 1);
    auto* model = static_cast<TesObjProvider*>(parts->GetDataProvider());
    ASSERT_EQ(model->items.size(), 2u);
    // Already marked by Build, before any refresh.
    EXPECT_EQ(model->markedIndex, 0);
    // Changes the data only; the mark moves with the next refresh.
    running.SetInt(xn::ActionActionPartIndex, 1, kSetAlways);
    refresh();
    EXPECT_EQ(model->markedIndex, 1);
    (void)first;
    (void)second;
}

// The first script editor below a component.
ScriptEditor* FindEditor(Component* c, int skip = 0) {
    return FindBelow<ScriptEditor>(c, skip);
}

TEST_F(ConsoleViewTest, TheLogTabOpenedTwiceShowsTheLogOnce) {
    // A temporary file that the C library deletes when it is closed.
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    SetLogFile(file);
    Log(1, L"first line");
    Log(1, L"second line");
    std::string shown[2];
    // Two views are opened over the same log, one after the other. The second must show the
    // earlier lines once as well, not append them to what the first had read.
    for (std::string& text : shown) {
        Build(BuildLogView);
        ScriptEditor* editor = FindEditor(view);
        ASSERT_NE(editor, nullptr);
        refresh(); // the first refresh reads at once
        text = editor->GetText();
        for (int frame = 0; frame < 40; ++frame)
            refresh();
        EXPECT_EQ(editor->GetText(), text) << "nothing new, nothing added";
    }
    // The log lets go of the file before it is closed, so that no later message is written to a
    // closed file.
    SetLogFile(nullptr);
    std::fclose(file);
    EXPECT_NE(shown[0].find("first line"), std::string::npos);
    // Equal first and last positions mean that the line occurs exactly once.
    EXPECT_EQ(shown[0].find("first line"), shown[0].rfind("first line"));
    EXPECT_EQ(shown[1].find("first line"), shown[1].rfind("first line")) << shown[1];
}

TEST_F(ConsoleViewTest, TheLuaEditorsColourTheirTokensAndTheLogsDoNot) {
    LuaExceptions().clear();
    LuaExceptionRecord error;
    // Three levels, so that row 2 is chosen and its source lands in the code editor.
    error.frames.resize(3);
    error.frames[2].source = "local n = 1";
    error.frames[2].line = 1;
    LuaExceptions().push_back(error);
    Build(BuildLuaErrorsView);
    ScriptEditor* code = FindEditor(view);
    ASSERT_NE(code, nullptr);
    // One region per token; the blanks between them get none.
    EXPECT_EQ(code->styleRegions.size(), 4u) << "local, n, =, 1";
    Build(BuildLuaExecuteView);
    ScriptEditor* input = FindEditor(view, 0);
    ScriptEditor* output = FindEditor(view, 1);
    ASSERT_NE(output, nullptr);
    // No refresh is needed: setting the text is enough for the prompt to be coloured.
    input->ResetText("print(1)");
    EXPECT_EQ(input->styleRegions.size(), 4u) << "print, (, 1, )";
    output->SetText("print(1)");
    EXPECT_TRUE(output->styleRegions.empty()) << "the log is plain text";
    LuaExceptions().clear();
}

TEST_F(ConsoleViewTest, TheLuaPromptRunsOnReturnsRelease) {
    TTessarline::SetLoadingFlag(true);
    // Runs over the fixture's game root, which must therefore stay alive until CloseLuaState. The
    // folder does not exist, and the setup must succeed all the same.
    ASSERT_TRUE(SetupLuaEnvironment(&host.root, L"/nonexistent/", L""));
    Build(BuildLuaExecuteView);
    ScriptEditor* input = FindEditor(view, 0);
    ASSERT_NE(input, nullptr);
    // The line break is already in the text, as it is when Return has been pressed and is now let
    // go.
    input->ResetText("consoleValue = 41 + 1\n");
    Event up(kEventKeyUp, nullptr);
    up.key = kKeyEnter;
    input->HandleEvent(&up);
    EXPECT_EQ(input->GetText(), "");
    ASSERT_EQ(console->luaHistory.size(), 1u);
    EXPECT_EQ(console->luaHistory[0], "consoleValue = 41 + 1") << "stored without the line break";
    // One past the last entry, the place from which Up steps back to entry 0.
    EXPECT_EQ(console->luaHistoryPos, 1);
    // Does not compile, so the text stays for correction and the history does not grow.
    input->ResetText("this is not lua");
    input->HandleEvent(&up);
    EXPECT_EQ(input->GetText(), "this is not lua") << "a failed run keeps the prompt";
    EXPECT_EQ(console->luaHistory.size(), 1u);
    input->ResetText("");
    Event recall(kEventKeyUp, nullptr);
    recall.key = kKeyUp;
    input->HandleEvent(&recall);
    EXPECT_EQ(input->GetText(), "consoleValue = 41 + 1");
    // Closed here because the fixture's game root ends with the test, and the Lua state was set up
    // over it.
    CloseLuaState();
    TTessarline::SetLoadingFlag(false);
}

} // namespace
