// The main frame's colour-scheme buttons: a click stores the scheme and
// rebuilds the widget tree in its skin class; two rebuilds in one pass keep
// both old trees until the next event, which deletes them (AddressSanitizer
// sees any tree lost or freed while its handler runs); the shortcut table
// holds every key once afterwards; the title shows only past 1280 unscaled
// pixels.

#include "PictureTestHost.h"
#include "application/GuiLanguageTable.h"
#include "application/MainFrame.h"
#include "application/MenuOverlayHandler.h"
#include "application/UpdateCheck.h"
#include "application/UpdateInstall.h"
#include "application_dialogs/DlgSplash.h"
#include "datalayer/EditorCursors.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDataLink.h"
#include "http/DownloadDialog.h"
#include "http/ServiceAddress.h"
#include "http/tests/LoopbackServer.h"
#include "platform/TConfigFile.h"
#include "platform/tests/ScratchDir.h"
#include "render/pictures/TPictureHost.h"
#include "render/pictures/TPictureIO.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/UiScale.h"
#include "window/Toolbar.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sodium.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>
#include <optional>
#include <set>
#include <string>
#include <tuple>

namespace {

// Every test gets a new frame over an SDL video session of its own and a settings store in memory.
// The tests call handlers and frame entry points directly, so nothing happens between two lines
// that the test did not ask for. Derived fixtures run this SetUp first and this TearDown last.
class MainFrameSchemeTest : public ::testing::Test {
protected:
    TMainFrame* frame = nullptr;
    // A store without a file: what the buttons write stays in memory.
    TConfigFile settings = TConfigFile::ParseText("", 0, false);

    // The scale and the settings are in place before the frame is constructed, so both the
    // constructor and InitUserInterface run with them. A failed ASSERT here makes gtest skip the
    // test body.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        SetUiScale(1.0f);
        SetEditorSettings(&settings);
        frame = new TMainFrame;
        ASSERT_TRUE(frame->IsOpen()) << SDL_GetError();
        frame->InitUserInterface();
    }

    // Runs in the reverse order of SetUp: the content goes while the frame exists, the frame
    // before the GL context, and SDL last. The context slot, the root part name and the settings
    // pointer are shared by the whole process. They are reset so that the next test starts from
    // "skin0" and no pointer to this fixture's store is left.
    void TearDown() override {
        frame->ReleaseContent();
        delete frame;
        SDL_GL_DeleteContext(MainGlContext());
        MainGlContext() = nullptr;
        RootPartName() = "skin0";
        SetEditorSettings(nullptr);
        SDL_Quit();
    }

    // Hands the target a left-button release directly, with no press before it and no search for
    // what lies under the pointer. The scheme buttons take this as a click.
    void Release(Component& target) {
        Event event(kEventLeftUp, nullptr);
        target.HandleEvent(&event);
    }
};

TEST_F(MainFrameSchemeTest, TwoSchemeClicksInOnePassKeepBothOldTreesUntilTheNextEvent) {
    // The menus' keys come from the English texts; every rebuild reads them.
    struct English {
        // The loader lives as long as the test body, and its destructor empties the shared text
        // table before TearDown releases the frame.
        English() { LoadLanguageFile(TES_EDITOR_DATA "/xml/language.2.english.xml"); }
        ~English() { GuiTexts().Clear(); }
    } english;
    BaseContainer* first = frame->GetRoot();
    // Both pointers are taken before the first click. They stay usable after it only because the
    // replaced tree is kept until the next frame event.
    Component* oldButton = frame->GetSchemeButton(1);
    Release(*frame->GetSchemeButton(2));
    int stored = -1;
    EXPECT_TRUE(settings.GetInt(L"UI/ColorScheme", stored));
    EXPECT_EQ(stored, 2);
    EXPECT_EQ(RootPartName(), "skin2");
    // Comparing addresses proves a new tree here: the old root is still allocated, so the new one
    // cannot have been given its address.
    EXPECT_NE(frame->GetRoot(), first);
    // The handler of the old tree's button runs again, as a second click
    // before the next event would.
    Release(*oldButton);
    EXPECT_EQ(RootPartName(), "skin1");
    // The two are the tree from SetUp and the one built by the first click; the tree from the
    // second click is the current one.
    EXPECT_EQ(frame->PendingOldRoots(), 2u);
    Event move(kEventMove, nullptr);
    // A plain mouse move is enough to delete the old trees. From here on first and oldButton
    // dangle and must not be used.
    frame->ProcessFrameEvent(move);
    EXPECT_EQ(frame->PendingOldRoots(), 0u);
    EXPECT_EQ(frame->GetTabs().size(), 1u);
    EXPECT_FALSE(frame->GetTabBar()->IsVisible()) << "one tab: no tab bar";
    std::set<std::tuple<bool, bool, bool, int32_t>> keys;
    // insert() gives false for a combination already in the set, so a rebuild that added its
    // shortcuts a second time fails here and prints the key.
    for (const ShortcutEntry& entry : frame->shortcuts)
        EXPECT_TRUE(keys.insert({entry.ctrl, entry.shift, entry.alt, entry.key}).second) << entry.key;
    // F5's debug run is one of the frame's own keys, not of the table.
    EXPECT_EQ(keys.size(), 5u) << "undo, redo, save and the two scene runs on F8";
}

TEST_F(MainFrameSchemeTest, TheTitleShowsOnlyPastTwelveHundredEightyUnscaledPixels) {
    struct Case {
        int32_t width;
        float scale;
        bool shown;
    };
    // The screen size is shared state that the loop overwrites, so a whole copy is kept and put
    // back after it.
    const EditorScreenSize kept = ScreenSize();
    // The width is divided by the scale and the limit itself does not count: 1280 at 1 is hidden,
    // 1281 at 1 is shown, and 2560 at 2 comes to 1280 and is hidden again.
    for (const Case& c : {Case{1280, 1.0f, false}, Case{1281, 1.0f, true}, Case{2560, 2.0f, false},
                          Case{1920, 1.0f, true}}) {
        ScreenSize().width = c.width;
        SetUiScale(c.scale);
        EXPECT_EQ(frame->IsTitleShown(), c.shown) << c.width << " at " << c.scale;
    }
    ScreenSize() = kept;
    SetUiScale(1.0f);
}

TEST_F(MainFrameSchemeTest, TheMenuButtonTogglesTheDropDownAndTheFocusElsewhereClosesIt) {
    Toolbar* bar = frame->GetWorkspaceBar();
    const int32_t id = frame->GetMenuButtonId();
    // One frame is run first so that the tree is laid out before the clicks.
    frame->OnFrame();
    bar->OnToolClicked(bar->GetTool(id));
    ASSERT_TRUE(frame->GetMenuOverlay()->IsVisible());
    EXPECT_TRUE(bar->IsToolChecked(id));
    // The same handler runs for each of the three clicks, which open, close and reopen the menu;
    // the button's check mark must follow each time.
    bar->OnToolClicked(bar->GetTool(id));
    EXPECT_FALSE(frame->GetMenuOverlay()->IsVisible());
    EXPECT_FALSE(bar->IsToolChecked(id));
    bar->OnToolClicked(bar->GetTool(id));
    ASSERT_TRUE(frame->GetMenuOverlay()->IsVisible());
    // No tool is clicked here, so both the closing and the unchecking have to follow from the
    // focus moving to a control outside the menu.
    frame->GetSchemeButton(0)->RequestFocus();
    EXPECT_FALSE(frame->GetMenuOverlay()->IsVisible());
    EXPECT_FALSE(bar->IsToolChecked(id)) << "the button no longer shows the menu open";
}

TEST_F(MainFrameSchemeTest, TheFrameWatchesTheActionPartsAndScriptsTablesThroughARebuild) {
    // The rebuild comes before the checks, so they show that the links outlive the widget tree
    // they were first made with.
    Release(*frame->GetSchemeButton(3));
    ASSERT_EQ(frame->GetTableLinks().size(), 2u) << "a rebuild makes no second pair";
    // The links are compared by position: the one on table 8 must come first and the one on table
    // 30 second.
    const int32_t tables[] = {8, 30};
    for (size_t i = 0; i < 2; ++i) {
        const TDataLink& link = *frame->GetTableLinks()[i];
        EXPECT_EQ(link.table, tables[i]);
        EXPECT_TRUE(link.watching);
        EXPECT_TRUE(link.inTableList);
        // The changes are reported to the frame itself, which stays the same object when a scheme
        // click replaces the tree.
        EXPECT_EQ(link.changeHandler, frame);
    }
    Event other(kEventMove, nullptr);
    // A mouse move is no table change, so the frame's handler has to report it as not handled.
    EXPECT_FALSE(frame->HandleEvent(&other));
}

// The editor's data folder, where the skins' pictures and fonts lie.
const std::string kDataFolder = std::string(TES_EDITOR_DATA) + "/../";

// Searches depth first: the component itself, then its children in order, and gives the first
// button whose label matches exactly. A null component fails both casts and gives null, as does a
// tree without such a button.
Button* FindButton(Component* component, const std::string& label) {
    if (auto* button = dynamic_cast<Button*>(component); button != nullptr && button->GetLabel() == label)
        return button;
    auto* container = dynamic_cast<Container*>(component);
    if (container == nullptr) return nullptr;
    for (Component* child : container->GetChildren())
        if (Button* found = FindButton(child, label)) return found;
    return nullptr;
}

TEST_F(MainFrameSchemeTest, TheSetUpGivesTheCursorsAndTheScriptFontTheUiScale) {
    SetEditorBasePath(wxString::FromStdString(kDataFolder));
    LoadEditorCursors();
    settings.SetInt(L"Settings/FontSize", 20);
    // The tree from SetUp was made at scale 1. It is released, and the font size and the new scale
    // are set before InitUserInterface, because that call passes them on to the cursors and the
    // script font.
    frame->ReleaseContent();
    SetUiScale(1.5f);
    frame->InitUserInterface();
    for (int32_t id = 0; id < kEditorCursorCount; ++id) {
        ASSERT_NE(GetEditorCursor(id), nullptr);
        EXPECT_FLOAT_EQ(GetEditorCursor(id)->picture->GetScale(), 1.5f) << EditorCursorName(id);
    }
    EXPECT_TRUE(ScriptEditorFont().IsLoaded());
    EXPECT_EQ(ScriptEditorFont().GetSize(), 30) << "20 at scale 1.5";
    EXPECT_EQ(ScriptEditorFontPath(), EditorBasePath().ToUtf8() + "skins/lua/Consolas.ttf");
    // The cursors were loaded by this test and not by SetUp, and TearDown does not free them, so
    // it happens here while SDL is still running.
    FreeEditorCursors();
    SetUiScale(1.0f);
}

TEST_F(MainFrameSchemeTest, TheSplashShowsCentredAndClosesAfterItsFrames) {
    // The logo's pictures load through a host; nothing is drawn.
    PictureTestHost host;
    host.Install();
    SetSplashMaker([] { return new DlgSplash; });
    // The clock is shared by all splashes of the process, so it is set back to the start;
    // otherwise the number of draws would depend on which tests ran before.
    SplashClock() = 0;
    // SetUp built the interface before the maker was set, so it has to be built again for a splash
    // to appear.
    frame->ReleaseContent();
    frame->InitUserInterface();
    // The folder is set on the skin after InitUserInterface and before the first frame, in time
    // for the splash, which reads its pictures while drawing.
    CurrentSkin()->directory = kDataFolder + "skins/2/";
    BaseContainer* root = frame->GetRoot();
    DlgSplash* splash = nullptr;
    for (Component* overlay : root->GetOverlays())
        if (auto* found = dynamic_cast<DlgSplash*>(overlay)) splash = found;
    ASSERT_NE(splash, nullptr);
    EXPECT_FLOAT_EQ(splash->width, 300);
    // Half of the splash's width of 300 is 150, so its left edge lies 150 left of the root's
    // middle.
    EXPECT_FLOAT_EQ(splash->x, 0.5f * root->width - 150);
    int draws = 0;
    // The limit of 200 keeps a splash that never closes from hanging the run; the count below then
    // fails instead.
    while (root->HasOverlay(splash) && draws < 200) {
        frame->OnFrame();
        ++draws;
    }
    EXPECT_EQ(draws, 125) << "the clock passes 2 after its 125th step";
    // A rebuild's splash finds the run's clock past its end.
    Release(*frame->GetSchemeButton(1));
    CurrentSkin()->directory = kDataFolder + "skins/2/";
    // The root is asked for on each call, because the click above has replaced the tree.
    const auto splashes = [this] {
        int count = 0;
        for (Component* overlay : frame->GetRoot()->GetOverlays())
            count += dynamic_cast<DlgSplash*>(overlay) != nullptr ? 1 : 0;
        return count;
    };
    EXPECT_EQ(splashes(), 1);
    // The rebuild did make a splash again, but the clock was not set back, so a single frame
    // closes it.
    frame->OnFrame();
    EXPECT_EQ(splashes(), 0);
    SetSplashMaker(nullptr);
    // The content is released while the picture host is still installed, and the host is unset
    // before the local object ends with this body. TearDown calls ReleaseContent once more, so
    // that call must bear being repeated.
    frame->ReleaseContent();
    SetPictureHost(nullptr);
}

TEST_F(MainFrameSchemeTest, ThePointerGoesThroughTheSplashToTheWindowBelow) {
    SetSplashMaker([] { return new DlgSplash; });
    SplashClock() = 0;
    frame->ReleaseContent();
    frame->InitUserInterface();
    BaseContainer* root = frame->GetRoot();
    DlgSplash* splash = nullptr;
    for (Component* overlay : root->GetOverlays())
        if (auto* found = dynamic_cast<DlgSplash*>(overlay)) splash = found;
    ASSERT_NE(splash, nullptr);
    // Laid out, as the window is when the author clicks.
    frame->OnFrame();
    ASSERT_TRUE(root->HasOverlay(splash));
    // The three events of one click, in their natural order; the hovered part is checked after
    // each, since any of them could make the splash take the pointer.
    for (const int32_t type : {kEventMove, kEventLeftDown, kEventLeftUp}) {
        Event event(type, nullptr);
        // The point is the middle of the splash, where it would certainly be hit if it took part
        // in the search.
        event.x = int32_t(splash->x + splash->width / 2);
        event.y = int32_t(splash->y + splash->height / 2);
        root->ProcessEvent(&event);
        ASSERT_NE(root->GetHovered(), nullptr) << type;
        EXPECT_NE(root->GetHovered(), splash) << type;
        // Asking for the parent rules out the root itself as the hovered part, which a check
        // against the splash alone would let pass.
        EXPECT_EQ(root->GetHovered()->GetParent(), root) << "one of the window's own parts, event " << type;
    }
    // The click goes to the window below and does not dismiss the splash either.
    EXPECT_TRUE(root->HasOverlay(splash));
    SetSplashMaker(nullptr);
    frame->ReleaseContent();
}

TEST_F(MainFrameSchemeTest, TheSplashReadsItsPicturesAtItsFirstVisibleDrawing) {
    // The first drawing, in the opened project's first frame, shows every
    // part transparent: it only moves the clock on.
    PictureTestHost host;
    host.Install();
    SplashClock() = 0;
    frame->ReleaseContent();
    frame->InitUserInterface();
    CurrentSkin()->directory = kDataFolder + "skins/2/";
    auto* splash = new DlgSplash;
    // Counted after the constructor, so the differences below come from Draw alone: none at the
    // first call, three at the second, one for each part.
    const int32_t made = host.madeSprites;
    splash->Draw();
    EXPECT_EQ(host.madeSprites, made);
    EXPECT_FLOAT_EQ(SplashClock(), DlgSplash::kClockStep);
    splash->Draw();
    EXPECT_EQ(host.madeSprites, made + 3);
    EXPECT_FLOAT_EQ(SplashClock(), 2 * DlgSplash::kClockStep);
    // This splash was never added to the frame as an overlay, so the test has to release it
    // itself.
    splash->Release();
    frame->ReleaseContent();
    SetPictureHost(nullptr);
}

TEST_F(MainFrameSchemeTest, ASplashWithoutItsPicturesClosesAtItsFirstDrawing) {
    SetSplashMaker([] { return new DlgSplash; });
    SplashClock() = 0;
    frame->ReleaseContent();
    frame->InitUserInterface();
    CurrentSkin()->directory = kDataFolder + "no such skin/";
    // Only the difference is checked, so other overlays of the frame do not matter: exactly one
    // must go in the first frame.
    const size_t shown = frame->GetRoot()->GetOverlays().size();
    frame->OnFrame();
    EXPECT_EQ(frame->GetRoot()->GetOverlays().size(), shown - 1);
    EXPECT_FLOAT_EQ(SplashClock(), 0) << "nothing was drawn";
    SetSplashMaker(nullptr);
}

TEST(SplashPose, ThePartsComeInFadeInStayAndFadeOut) {
    struct Case {
        float clock;
        SplashPart parts[3];
    };
    const float in = 0.8660254f; // the eased value at half the way
    // Each row gives x, y and opacity for the three parts. They start about 200 from their place:
    // the first by 200 along y, the others by 141 along both axes, as the root of 141² + 141² is
    // about 199.4. At clock 0.5 the first part has y = -200 + 200 * 0.866 = -26.8 and opacity
    // 0.866. At 1.45 the parts rest at 0 and the opacity is 1 - 0.866 = 0.134.
    const Case cases[] = {
        {0, {{0, -200, 0}, {-141, 141, 0}, {141, 141, 0}}},
        {0.5f, {{0, -200 + 200 * in, in}, {-141 + 141 * in, 141 - 141 * in, in}, {141 - 141 * in, 141 - 141 * in, in}}},
        {1.0f, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
        {1.45f, {{0, 0, 1 - in}, {0, 0, 1 - in}, {0, 0, 1 - in}}},
        {1.7f, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        const auto parts = SplashPose(c.clock);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(parts[i].x, c.parts[i].x, 1e-3) << c.clock << " part " << i;
            EXPECT_NEAR(parts[i].y, c.parts[i].y, 1e-3) << c.clock << " part " << i;
            EXPECT_NEAR(parts[i].opacity, c.parts[i].opacity, 1e-4) << c.clock << " part " << i;
        }
    }
}

// Puts a recorder in the place of the transfer: a check stores its address and its two callbacks
// here, and nothing is sent. The test then plays the server by calling a callback when it likes,
// and more than once if it needs several replies.
class UpdateCheckFrameTest : public MainFrameSchemeTest {
protected:
    std::vector<std::string> requests;
    // The callbacks of the latest request only; a new request overwrites them, and they are empty
    // until a check really asks the server.
    std::function<void(const std::string&)> pending;
    std::function<void()> pendingFailure;

    void SetUp() override {
        MainFrameSchemeTest::SetUp();
        MainFrame() = frame;
        UpdateServerReply().clear();
        // The requester captures the fixture, so TearDown has to remove it before the fixture is
        // gone.
        SetUpdateRequester([this](const std::string& url, std::function<void(const std::string&)> done,
                                  std::function<void()> failed) {
            requests.push_back(url);
            pending = std::move(done);
            pendingFailure = std::move(failed);
        });
        // Without a host the frame sends no request at all, so the tests need a name here, though
        // nothing connects to it.
        settings.SetString(L"General/UpdateHost", L"updates.example.org");
    }
    // The requester and the global frame pointer are cleared first, because the base's TearDown
    // deletes the frame they lead to.
    void TearDown() override {
        SetUpdateRequester(nullptr);
        UpdateServerReply().clear();
        MainFrame() = nullptr;
        MainFrameSchemeTest::TearDown();
    }
    // Gives the time of the last check as text, "never", or an empty string when nothing was
    // stored.
    std::string Stored() const {
        wxString text;
        settings.GetString(kLastUpdateCheckKey, text, L"");
        return text.ToUtf8();
    }
    // The update offer is an OptionDialog, while plain messages are MessageDialogs, so the class
    // tells the two apart. Gives null when no offer is open.
    Dialog* OpenDialog() const {
        for (Component* overlay : frame->GetRoot()->GetOverlays())
            if (auto* dialog = dynamic_cast<OptionDialog*>(overlay)) return dialog;
        return nullptr;
    }
    // The message boxes' texts over the frame, each closed as it is read.
    std::vector<std::string> TakeMessages() const {
        std::vector<std::string> texts;
        // Walks a copy of the list, since closing a box may take it out of the frame's own list.
        for (Component* overlay : std::vector<Component*>(frame->GetRoot()->GetOverlays()))
            if (auto* box = dynamic_cast<MessageDialog*>(overlay)) {
                texts.push_back(MessageOf(*box));
                box->Close(0);
            }
        return texts;
    }
    // The box's first label: its message.
    static std::string MessageOf(Container& container) {
        // Children are searched in order and depth first. An empty text from an inner container
        // counts as nothing found there, and the search goes on with the next child.
        for (Component* child : container.GetChildren()) {
            if (auto* label = dynamic_cast<Label*>(child)) return label->GetText();
            if (auto* inner = dynamic_cast<Container*>(child); inner != nullptr && !MessageOf(*inner).empty())
                return MessageOf(*inner);
        }
        return "";
    }
};

// Offline, the menu's check said nothing at all: the author who asked
// hears that the service could not be reached; the check at the start
// stays silent, and a reply that parses says nothing.
TEST_F(UpdateCheckFrameTest, TheMenusCheckTellsWhenTheServiceCannotBeReached) {
    LoadLanguageFile(TES_EDITOR_DATA "/xml/language.2.english.xml");
    // The messages are compared as English texts, so the table is loaded and the lookup that reads
    // it is installed before the first check.
    InstallLanguageLookup();
    const std::vector<std::string> unreachable = {"Could not reach the update server"};
    const struct {
        const char* what;
        bool forced;
        const char* reply; // null: the transfer fails
        std::vector<std::string> messages;
    } cases[] = {
        {"the menu's check, offline", true, nullptr, unreachable},
        {"the menu's check, a page that is no reply", true, "<html>sign in</html>", unreachable},
        {"the menu's check, no newer build", true, "{\"UpdateInfo\":0}", {}},
        {"the start's check, offline", false, nullptr, {}},
        {"the start's check, a page that is no reply", false, "<html>sign in</html>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before has stored its time, and a check that is not forced would then not be
        // due and would send nothing.
        settings.SetString(kLastUpdateCheckKey, L"");
        // Cleared so that the assertion below proves a request of this case and cannot pass on
        // callbacks left by the last one.
        pending = nullptr;
        pendingFailure = nullptr;
        frame->CheckForUpdate(c.forced);
        ASSERT_TRUE(pending && pendingFailure);
        if (c.reply == nullptr)
            pendingFailure();
        else
            pending(c.reply);
        // Reading the messages also closes their boxes, so the next case starts with none open.
        EXPECT_EQ(TakeMessages(), c.messages);
    }
    SetTextLookup(nullptr);
    GuiTexts().Clear();
}

TEST_F(UpdateCheckFrameTest, NeverStopsTheAutomaticCheckButNotTheForcedOne) {
    // The setting holds either a time or this word, which turns the automatic check off.
    settings.SetString(kLastUpdateCheckKey, L"never");
    frame->CheckForUpdate(false);
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(Stored(), "never");
    frame->CheckForUpdate(true);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], "https://updates.example.org/download/json.php");
    // The forced check writes its time over "never", which also brings the automatic check back
    // once that time is old enough.
    EXPECT_NE(Stored(), "never");
    EXPECT_FALSE(IsUpdateCheckDue(Stored(), UpdateCheckTimeText(std::time(nullptr))));
    // The time stored a moment ago holds this check back, so the count stays at one.
    frame->CheckForUpdate(false);
    EXPECT_EQ(requests.size(), 1u) << "checked a moment ago";
}

TEST_F(UpdateCheckFrameTest, WithoutAHostNothingIsSentOrStored) {
    settings.SetString(L"General/UpdateHost", L"");
    frame->CheckForUpdate(true);
    EXPECT_TRUE(requests.empty());
    // A check that could not be sent leaves no time behind, so it does not delay the next one.
    EXPECT_EQ(Stored(), "");
}

TEST_F(UpdateCheckFrameTest, RepliesAreKeptAndOnlyANewerOfferAsksTheAuthor) {
    frame->CheckForUpdate(false);
    ASSERT_TRUE(pending);
    const std::string none = "{\"UpdateInfo\":0,\"Packages\":[]}";
    // The kept callback is called three times in this test, each call standing for another reply
    // of the server.
    pending(none);
    EXPECT_EQ(UpdateServerReply(), none);
    EXPECT_EQ(OpenDialog(), nullptr);
    pending("<html>busy</html>");
    EXPECT_EQ(UpdateServerReply(), none) << "a reply that does not parse keeps the last one";
    EXPECT_EQ(OpenDialog(), nullptr);
    const std::string offer = "{\"UpdateInfo\":1,\"Linux\":{\"date\":\"9999-01-01T00:00:00Z\",\"version\":\"9\","
                              "\"changes\":\"All new\",\"file\":\"x/tesedit\",\"hash\":\"" +
                              std::string(40, '0') + "\"}}";
    // The date in the year 9999 makes the offer newer than the running build. The hash only needs
    // its length of 40 digits, as nothing is downloaded here.
    pending(offer);
    Dialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(FindButton(dialog, "Update"), nullptr);
    ASSERT_NE(FindButton(dialog, "Later"), nullptr);
    Button* never = FindButton(dialog, "Never ask again");
    ASSERT_NE(never, nullptr);
    // Read before the button runs, to show that "never" comes from the button and not from the
    // check itself.
    const std::string checked = Stored();
    for (const auto& handler : never->clickHandlers)
        handler();
    EXPECT_EQ(Stored(), "never");
    EXPECT_NE(checked, "never");
}

// "Update" against a loopback service: the build, its hash and its
// signature fetched, the program replaced only when the signature verifies
// against the configured key.
class SelfUpdateFrameTest : public UpdateCheckFrameTest {
protected:
    // The first folder is what the server hands out; the second plays the author's machine, with
    // the program in bin and the downloads in tmp.
    ScratchDir service;
    ScratchDir place;
    // Made in SetUp, once the folder it serves is filled. Declared after the folders, it is
    // destroyed before them.
    std::optional<LoopbackServer> server;
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    // Sign signs these bytes in memory and SetUp writes the same bytes to the served file; the two
    // must stay equal or no signature would verify.
    const std::string newProgram = "#!/bin/sh\nexit 0\n";

    void SetUp() override {
        UpdateCheckFrameTest::SetUp();
        // Removes the recorder set by the base fixture, so that checks and downloads really go to
        // the loopback server.
        SetUpdateRequester(nullptr);
        ASSERT_EQ(sodium_init() < 0, false);
        crypto_sign_keypair(publicKey, secretKey);
        std::filesystem::create_directories(service / "builds");
        std::filesystem::create_directories(place / "bin");
        std::filesystem::create_directories(place / "tmp");
        service.Write("builds/tesedit", newProgram);
        place.Write("bin/tesedit", "the running editor");
        // The downloads then land in the scratch folder, where the tests can look for leftovers.
        setenv("TMPDIR", (place / "tmp").c_str(), 1);
        // The install replaces the scratch file and not the test program that is running.
        ExecutablePathOverride() = place / "bin/tesedit";
        server.emplace(service.Path());
        ASSERT_TRUE(server->IsReady());
        settings.SetString(wxString::FromCStr(kUpdateHostKey), wxString::FromCStr(server->Host().c_str()));
        // Two hex digits for each byte and the closing zero: 65 characters for a key of 32 bytes.
        char hex[2 * crypto_sign_PUBLICKEYBYTES + 1];
        sodium_bin2hex(hex, sizeof hex, publicKey, sizeof publicKey);
        settings.SetString(wxString::FromCStr(kUpdateKeySetting), wxString::FromCStr(hex));
    }
    void TearDown() override {
        ExecutablePathOverride().clear();
        unsetenv("TMPDIR");
        // A successful update leaves a quit request in the queue; it is taken out before the base
        // shuts SDL down.
        SDL_FlushEvent(SDL_QUIT);
        UpdateCheckFrameTest::TearDown();
    }
    // Writes the raw signature beside the build, under the build's name with ".sig" added. The key
    // is a parameter so that a test can sign with one that does not match the configured key.
    void Sign(const unsigned char* key) {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(newProgram.data()),
                             newProgram.size(), key);
        service.Write("builds/tesedit.sig", std::string(reinterpret_cast<char*>(signature), sizeof signature));
    }
    std::string Offer(const std::string& hash) const {
        return "{\"UpdateInfo\":1,\"Linux\":{\"date\":\"9999-01-01T00:00:00Z\",\"version\":\"9\",\"changes\":\"new\","
               "\"file\":\"builds/tesedit\",\"hash\":\"" + hash + "\"}}";
    }
    std::string ProgramHash() {
        std::string hex;
        EXPECT_TRUE(FileSha1Hex(service / "builds/tesedit", hex));
        return hex;
    }
    // Drives the download dialogs as their drawing would and answers the
    // offer with "Update"; gives the texts of the message boxes left.
    std::vector<std::string> RunUpdate(const std::string& reply) {
        // The reply has to be in the served folder before the check starts, because the check asks
        // for it at once.
        service.Write("json.txt", reply);
        frame->CheckForUpdate(true);
        // A transfer that never ends stops the loop after 30 seconds instead of hanging the run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        std::vector<std::string> errors;
        while (std::chrono::steady_clock::now() < end) {
            bool busy = false;
            // Works on a copy, as an update step or a button handler may close dialogs and open
            // others. New ones are seen in the next pass.
            for (Component* overlay : std::vector<Component*>(frame->GetRoot()->GetOverlays())) {
                if (auto* download = dynamic_cast<DownloadDialog*>(overlay)) {
                    download->Update();
                    busy = true;
                } else if (auto* offer = dynamic_cast<OptionDialog*>(overlay)) {
                    Button* update = FindButton(offer, "Update");
                    if (update == nullptr) return {"no Update button"};
                    for (const auto& handler : update->clickHandlers)
                        handler();
                    busy = true;
                }
            }
            // A pass that finds neither a download nor an offer means the update has ended, with
            // or without success.
            if (!busy) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // It is the boxes' titles that are collected, and the boxes stay open; a caller that runs
        // a second update has to close them first.
        for (Component* overlay : frame->GetRoot()->GetOverlays())
            if (auto* box = dynamic_cast<MessageDialog*>(overlay)) errors.push_back(box->GetTitle());
        return errors;
    }
    bool QuitAsked() {
        // Pumping brings pending system events into the queue. SDL_HasEvent only looks, so the
        // request stays there until TearDown flushes it.
        SDL_PumpEvents();
        return SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
    }
};

TEST_F(SelfUpdateFrameTest, ASignedBuildTakesTheProgramsPlace) {
    Sign(secretKey);
    EXPECT_TRUE(RunUpdate(Offer(ProgramHash())).empty());
    EXPECT_EQ(place.Read("bin/tesedit"), newProgram);
    // The replaced program is kept beside the new one under the name with ".old" added.
    EXPECT_EQ(place.Read("bin/tesedit.old"), "the running editor");
    struct stat mode {};
    ASSERT_EQ(stat((place / "bin/tesedit").c_str(), &mode), 0);
    // The mask leaves only the permission bits; the new program must be executable like any
    // installed one.
    EXPECT_EQ(mode.st_mode & 0777, 0755u);
    EXPECT_FALSE(place.Exists("tmp/tesedit"));
    EXPECT_FALSE(place.Exists("tmp/tesedit.sig"));
    EXPECT_TRUE(QuitAsked());
}

TEST_F(SelfUpdateFrameTest, AForgedOrBrokenBuildChangesNothing) {
    unsigned char otherPublic[crypto_sign_PUBLICKEYBYTES];
    unsigned char otherSecret[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(otherPublic, otherSecret);
    struct Case {
        const char* what;
        bool forged;
        bool wrongHash;
    };
    // Each case has one thing wrong: the first has the right hash but another key's signature, the
    // second the right signature but a hash of 40 letters that is not the build's.
    for (const Case& c : {Case{"signed with another key", true, false}, Case{"a hash that does not match", false, true}}) {
        SCOPED_TRACE(c.what);
        Sign(c.forged ? otherSecret : secretKey);
        const std::vector<std::string> errors = RunUpdate(Offer(c.wrongHash ? std::string(40, 'a') : ProgramHash()));
        EXPECT_EQ(errors, std::vector<std::string>{"Error"});
        EXPECT_EQ(place.Read("bin/tesedit"), "the running editor");
        EXPECT_FALSE(place.Exists("bin/tesedit.old"));
        EXPECT_FALSE(place.Exists("tmp/tesedit"));
        EXPECT_FALSE(place.Exists("tmp/tesedit.sig"));
        EXPECT_FALSE(QuitAsked());
        // The next case expects exactly one "Error", so the box of this one must not be left open.
        for (Component* overlay : std::vector<Component*>(frame->GetRoot()->GetOverlays()))
            if (auto* box = dynamic_cast<MessageDialog*>(overlay)) box->Close(0);
    }
}

TEST_F(SelfUpdateFrameTest, WithoutAKeyTheDownloadPageOpensAndNothingIsInstalled) {
    settings.SetString(wxString::FromCStr(kUpdateKeySetting), wxString::FromCStr(""));
    Sign(secretKey);
    // A desktop opener that notes what it was asked to open.
    std::filesystem::create_directories(place / "opener");
    // The script writes its first argument to a file; echo adds the newline that the expected text
    // below ends with.
    place.Write("opener/xdg-open", "#!/bin/sh\necho \"$1\" > '" + (place / "opened.txt") + "'\n");
    std::filesystem::permissions(place / "opener/xdg-open", std::filesystem::perms(0755));
    const char* path = std::getenv("PATH");
    // Copied into a string, because the pointer from getenv may no longer hold after setenv.
    const std::string kept = path != nullptr ? path : "";
    // With only this folder in PATH, no real desktop opener can be found. The script still works:
    // its shell is named by full path and echo is built into it.
    setenv("PATH", (place / "opener").c_str(), 1);
    const std::vector<std::string> errors = RunUpdate(Offer(ProgramHash()));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The opener may still be running when RunUpdate returns, so its file is awaited for up to 10
    // seconds.
    while (!place.Exists("opened.txt") && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    setenv("PATH", kept.c_str(), 1);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(place.Read("opened.txt"), "http://" + server->Host() + "/download/\n");
    EXPECT_EQ(place.Read("bin/tesedit"), "the running editor");
    EXPECT_FALSE(place.Exists("bin/tesedit.old"));
    EXPECT_FALSE(place.Exists("tmp/tesedit"));
    EXPECT_FALSE(QuitAsked());
}

TEST(SelfUpdateParts, TheFileNameIsItsLastComponentAndNeverADirectory) {
    EXPECT_EQ(UpdateFileName("x/y/tesedit"), "tesedit");
    EXPECT_EQ(UpdateFileName("tesedit"), "tesedit");
    // An empty result means refused: "x/" has nothing after its last slash, and "." and ".." name
    // directories.
    for (const char* refused : {"", ".", "..", "x/..", "x/", "../"})
        EXPECT_EQ(UpdateFileName(refused), "") << refused;
    // The folder may end with a slash or not; either way exactly one stands between it and the
    // name.
    EXPECT_EQ(UpdateTargetPath("/tmp/", "a/b/tesedit"), "/tmp/tesedit");
    EXPECT_EQ(UpdateTargetPath("/tmp", "tesedit"), "/tmp/tesedit");
    // A refused name gives an empty path and not the folder itself.
    EXPECT_EQ(UpdateTargetPath("/tmp/", "a/.."), "");
}

TEST(SelfUpdateParts, TheSignatureMustVerifyAgainstTheKey) {
    ASSERT_GE(sodium_init(), 0);
    ScratchDir dir;
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    const std::string program = "program bytes";
    dir.Write("p", program);
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(program.data()), program.size(), sk);
    dir.Write("p.sig", std::string(reinterpret_cast<char*>(signature), sizeof signature));
    char hex[2 * crypto_sign_PUBLICKEYBYTES + 1];
    sodium_bin2hex(hex, sizeof hex, pk, sizeof pk);
    EXPECT_TRUE(VerifyUpdateSignature(dir / "p", dir / "p.sig", hex));
    dir.Write("q", program + "!");
    // The file is the signed one with a single byte added, so the signature no longer fits it.
    EXPECT_FALSE(VerifyUpdateSignature(dir / "q", dir / "p.sig", hex));
    dir.Write("short.sig", "abc");
    // Three bytes where a signature has 64.
    EXPECT_FALSE(VerifyUpdateSignature(dir / "p", dir / "short.sig", hex));
    // Dropping two digits leaves a key that is one byte short.
    EXPECT_FALSE(VerifyUpdateSignature(dir / "p", dir / "p.sig", std::string(hex).substr(2)));
    // The length is right for a key, but the characters are no hex digits.
    EXPECT_FALSE(VerifyUpdateSignature(dir / "p", dir / "p.sig", std::string(64, 'z')));
    EXPECT_FALSE(VerifyUpdateSignature(dir / "missing", dir / "p.sig", hex));
}

TEST(SelfUpdateParts, AnInstallThatCannotFinishLeavesTheProgram) {
    ScratchDir dir;
    dir.Write("new", "new");
    dir.Write("tesedit", "running");
    // Something in the way of the copy beside the program.
    std::filesystem::create_directories(dir / "tesedit.new/inside");
    // The folder in the way is not empty, so neither a file nor a plain remove can take its place,
    // and the install has to give up before it touches the program.
    EXPECT_FALSE(InstallUpdateFile(dir / "new", dir / "tesedit"));
    EXPECT_EQ(dir.Read("tesedit"), "running");
    EXPECT_FALSE(dir.Exists("tesedit.old"));
    std::filesystem::remove_all(dir / "tesedit.new");
    // Here the way is free and the source is absent, the other reason to fail early.
    EXPECT_FALSE(InstallUpdateFile(dir / "missing", dir / "tesedit"));
    EXPECT_EQ(dir.Read("tesedit"), "running");
    // The same call succeeds once both obstacles are gone, which shows that they caused the two
    // failures above.
    EXPECT_TRUE(InstallUpdateFile(dir / "new", dir / "tesedit"));
    EXPECT_EQ(dir.Read("tesedit"), "new");
    EXPECT_EQ(dir.Read("tesedit.old"), "running");
}

} // namespace
