// The right-press menus of the real main frame: a workspace button offers
// to reset its layout and rebuilds the page it shows; an object under the
// pointer gets its name, the widget's own entries and the common ones, and
// the press goes no further; an empty place gets the widget's entries and
// the press goes on. The Lua paths the menu copies.

#include "application/MainFrame.h"
#include "application/ObjectContextMenus.h"
#include "application/WorkspaceLayouts.h"
#include "application/WorkspacePages.h"
#include "PictureTestHost.h"
#include "commands/CopyPasteCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "platform/TConfigFile.h"
#include "render/pictures/TPictureHost.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiScale.h"
#include "window/Menu.h"
#include "window/ObjectAtPoint.h"
#include "window/ObjectMenuSource.h"
#include "window/TesWindow.h"
#include "window/Toolbar.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A page that shows one object over its upper half and nothing below.
class ObjectPage : public Component, public ObjectAtPointSource, public ObjectMenuSource {
public:
    ObjectPage() : Component("") {}
    TTesObjRef shown;
    // The object the common entries should work on when it is not the one under the pointer. Left
    // empty, the pointed object stays in use.
    TTesObjRef actsOn;
    int rightPresses = 0;
    // Counts the presses that get through to the page, which is how the tests tell whether the
    // frame kept one for itself. Returning false leaves the event unused.
    bool HandleEvent(Event* event) override {
        if (event->type == kEventRightDown) ++rightPresses;
        return false;
    }
    // Only the height decides: a page at screen y 100 with height 400 answers for rootY below 300,
    // and 300 itself already counts as empty. The two outputs are set only when the result is
    // true.
    bool ObjectAtPoint(float, float rootY, TTesObjRef& object, UiRect& rect) override {
        int32_t x = 0;
        int32_t y = 0;
        LocalToScreen(x, y, false);
        if (rootY >= float(y) + height / 2) return false;
        object = shown;
        rect = {float(x), float(y), width, height / 2};
        return true;
    }
    // The object comes in by reference, so assigning to it redirects the common entries without
    // changing the heading.
    void AddObjectMenuEntries(Menu& menu, TTesObjRef& object) override {
        menu.Add("own", "");
        if (!actsOn.IsEmpty()) object = actsOn;
    }
    void AddEmptyPlaceMenuEntries(Menu& menu) override { menu.Add("empty", ""); }
};

// Runs the real frame on an SDL window, with its workspace pages replaced by ObjectPage and the
// clipboard by a string. The globals set here point into the fixture, so TearDown has to undo them
// before the members are destroyed.
class MainFrameContextMenuTest : public ::testing::Test {
protected:
    TMainFrame* frame = nullptr;
    TConfigFile settings = TConfigFile::ParseText("", 0, false);
    std::unique_ptr<TTessarlineGame> data = std::make_unique<TTessarlineGame>();
    PictureTestHost host;
    // The page the factory made last; a rebuild changes it, so read it after the last workspace
    // switch. The fixture does not delete it.
    ObjectPage* page = nullptr;
    // Counts factory calls. Compare it with an earlier value, because building the frame's
    // interface already adds to it.
    int built = 0;
    wxString clipboard;

    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        host.Install();
        SetUiScale(1.0f);
        SetEditorSettings(&settings);
        SetTessarline(data.get());
        SetClipboardText({[this](const wxString& text) { clipboard = text; return true; },
                          [this](wxString& text) { text = clipboard; return true; }});
        SetWorkspacePageFactory([this](int32_t, ShowObjectsFunction&) -> Component* {
            ++built;
            page = new ObjectPage;
            return page;
        });
        // The current workspace is global and outlives a frame, so it is set before each new one;
        // otherwise the choice of an earlier test would carry over.
        CurrentWorkspace() = -2;
        frame = new TMainFrame;
        ASSERT_TRUE(frame->IsOpen()) << SDL_GetError();
        frame->InitUserInterface();
        // A fixed size, whatever the window got, gives the page and buttons room for the presses.
        frame->GetRoot()->SetSize(1920, 1080);
    }

    // The frame goes first, while the settings, project and page factory it was built with are
    // still installed. The GL context follows, and its global is cleared so that the next frame
    // does not meet a deleted one. SDL_Quit comes after everything that uses SDL.
    void TearDown() override {
        frame->ReleaseContent();
        delete frame;
        SDL_GL_DeleteContext(MainGlContext());
        MainGlContext() = nullptr;
        RootPartName() = "skin0";
        SetWorkspacePageFactory(nullptr);
        SetClipboardText({});
        SetTessarline(nullptr);
        SetEditorSettings(nullptr);
        SetPictureHost(nullptr);
        WorkspaceLayouts().Clear();
        SDL_Quit();
    }

    bool RightPress(float x, float y) {
        // Buttons reach the widget the pointer hovers.
        Event move(kEventMove, nullptr);
        move.x = int32_t(x);
        move.y = int32_t(y);
        frame->ProcessFrameEvent(move);
        Event press(kEventRightDown, nullptr);
        press.x = int32_t(x);
        press.y = int32_t(y);
        return frame->ProcessFrameEvent(press);
    }

    // The centre of the page's upper (object) or lower (empty) half.
    std::pair<float, float> PagePoint(bool upper) const {
        int32_t x = 0;
        int32_t y = 0;
        page->LocalToScreen(x, y, false);
        // A quarter and three quarters of the way down stay well clear of the dividing line at
        // half: with a height of 400 these are 100 and 300 against 200.
        return {float(x) + page->width / 2, float(y) + page->height * (upper ? 0.25f : 0.75f)};
    }

    // Without an open menu the list is empty, so a comparison fails in an ordinary way instead of
    // following a null pointer.
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        if (frame->GetContextMenu() == nullptr) return titles;
        for (const MenuEntry& entry : frame->GetContextMenu()->GetEntries())
            titles.push_back(entry.item->GetTitle());
        return titles;
    }

    // Needs an open menu, and does nothing if no entry has the title. The handlers run from a
    // copy, so one that changes the entry's own list does not disturb the loop.
    void Run(const std::string& title) {
        for (const MenuEntry& entry : frame->GetContextMenu()->GetEntries())
            if (entry.item->GetTitle() == title)
                for (const auto& handler : std::vector<std::function<void()>>(entry.handlers))
                    handler();
    }

    // Links the character to the game object itself, which makes it a top-level object for
    // LuaPathOf.
    TTesObjRef AddCharacter(const std::string& name) {
        TTesObjRef character = data->CreateObject(eCharacters, data->GetGameObject(), xn::GameCharacterLinks, true);
        character.SetName(TUtf8String::FromCStr(name.c_str()));
        return character;
    }
};

TEST_F(MainFrameContextMenuTest, AWorkspaceButtonResetsItsLayoutAndRebuildsTheShownPage) {
    frame->SwitchWorkspace(4);
    // Taken after the switch, so that only the rebuild caused by the menu entry is counted.
    const int built4 = built;
    WorkspaceLayouts().Set(4, "{}");
    Toolbar* bar = frame->GetWorkspaceBar();
    Bitmap* button = bar->GetTool(frame->WorkspaceButton(4));
    ASSERT_NE(button, nullptr);
    int32_t x = 0;
    int32_t y = 0;
    button->LocalToScreen(x, y, false);
    RightPress(float(x) + button->width / 2, float(y) + button->height / 2);
    // Built through tr and the button's own tooltip, so the comparison holds whatever texts are
    // loaded.
    const std::string entry = ::tr("#ResetWorkspace") + ": " + button->GetTooltipText();
    ASSERT_EQ(Titles(), std::vector<std::string>{entry});
    Run(entry);
    EXPECT_EQ(WorkspaceLayouts().Find(4), nullptr);
    EXPECT_EQ(built, built4 + 1) << "the shown workspace is built again";
}

TEST_F(MainFrameContextMenuTest, AnObjectGetsItsNameTheWidgetsAndTheCommonEntries) {
    // Two different objects show which one each entry uses: the heading names the pointed one,
    // while the copied id and path belong to the current one.
    TTesObjRef pointed = AddCharacter("Pointed");
    TTesObjRef current = AddCharacter("na me");
    page->shown = pointed;
    page->actsOn = current;
    const auto [x, y] = PagePoint(true);
    RightPress(x, y);
    EXPECT_EQ(page->rightPresses, 0) << "the press is used";
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Pointed", "own", ::tr("#FindReferences"), ::tr("#FindDefinition"),
                                                  ::tr("#CopyObjectId"), ::tr("#CopyLuaPath")}));
    EXPECT_FALSE(frame->GetContextMenu()->GetEntries()[0].item->IsEnabled());
    Run(::tr("#CopyObjectId"));
    EXPECT_EQ(clipboard.ToUtf8(), "(0," + std::to_string(current.GetRef().objectId) + ")");
    Run(::tr("#CopyLuaPath"));
    EXPECT_EQ(clipboard.ToUtf8(), LuaPathOf(current));
}

TEST_F(MainFrameContextMenuTest, AnEmptyPlaceGetsTheWidgetsEntriesAndThePressGoesOn) {
    // In the lower half ObjectAtPoint answers false, so the menu has neither a heading nor the
    // common entries.
    const auto [x, y] = PagePoint(false);
    RightPress(x, y);
    EXPECT_EQ(page->rightPresses, 1);
    EXPECT_EQ(Titles(), std::vector<std::string>{"empty"});
}

TEST_F(MainFrameContextMenuTest, LuaPathsNameOwnersAndBracketOddNames) {
    // A plain identifier follows a dot. A space, a quote or a leading digit puts the name in
    // brackets and quotes, and quotes inside it get a backslash.
    TTesObjRef plain = AddCharacter("Hero");
    TTesObjRef spaced = AddCharacter("na me");
    TTesObjRef quoted = AddCharacter("say \"hi\"");
    TTesObjRef digit = AddCharacter("2nd");
    TTesObjRef outfit = data->CreateObject(eOutfits, plain, xn::CharacterOutfits, true);
    outfit.SetName(TUtf8String::FromCStr("Coat"));
    const std::string table = data->GetTableNameWx(eCharacters).ToUtf8();
    EXPECT_EQ(LuaPathOf(plain), table + ".Hero");
    EXPECT_EQ(LuaPathOf(spaced), table + "[\"na me\"]");
    EXPECT_EQ(LuaPathOf(quoted), table + "[\"say \\\"hi\\\"\"]");
    EXPECT_EQ(LuaPathOf(digit), table + "[\"2nd\"]");
    // The field as scripts name it, without the owner's singular name.
    EXPECT_EQ(LuaPathOf(outfit), table + ".Hero.Outfits.Coat");
    // Hangs directly on the game object like the characters, yet its path starts from the game and
    // not from a table of its own.
    TTesObjRef action = data->CreateObject(eActions, data->GetGameObject(), xn::GameActions, true);
    action.SetName(TUtf8String::FromCStr("Walk"));
    EXPECT_EQ(LuaPathOf(action), "game.Actions.Walk") << "an action keeps the game in front";
}

} // namespace
