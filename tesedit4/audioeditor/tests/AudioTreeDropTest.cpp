// Drops on the Audio page's tree: the command each kind of drop sends, the
// refused ones, and a dropped sound file that becomes a Sound.

#include "AudioPageFixture.h"

#include "audioeditor/AudioTreeDrops.h"
#include "audioeditor/AudioWorkspace.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "lua/TCommandQueue.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "objectlists/TesObjTreeLink.h"
#include "objectlists/TesObjectList.h"
#include "platform/TDir.h"
#include "sound/bus/SettingsDocument.h"
#include "window/DockManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Opens the page before each test and keeps its tree control. The tests hand tree items to the
// drop functions directly, target first and dragged item second, so no mouse events are involved.
class AudioTreeDropTest : public AudioPageTest {
protected:
    // Belongs to the open page and is not valid after Close.
    TesObjTreeCtrl* tree = nullptr;

    void SetUp() override {
        AudioPageTest::SetUp();
        Open();
        tree = parts.tree->GetTreeCtrl();
    }

    TTesObjRef NewBus(const TTesObjRef& parent, const char* name) {
        TTesObjRef made = data->CreateObject(eAudioBusses, parent, xn::AudioBusLinks, true);
        made.SetInt(xn::AudioBusType, 1, kSetAlways);
        made.SetName(TUtf8String::FromCStr(name));
        return made;
    }

    // Searches depth first, from the root unless another item is given. It finds just what the
    // tree holds at that moment, so an object below a branch that was not expanded yet gives null;
    // call Shown first.
    TreeItem* ItemOf(const TTesObjRef& object, TreeItem* from = nullptr) {
        if (from == nullptr) from = tree->GetRoot();
        if (from == nullptr) return nullptr;
        if (TesObjTreeItemData* data = tree->DataOf(from); data != nullptr && data->object == object) return from;
        for (TreeItem* child : from->children)
            if (TreeItem* found = ItemOf(object, child)) return found;
        return nullptr;
    }

    // Every item of the path expanded, so the tree holds the children.
    TreeItem* Shown(const TTesObjRef& object) {
        // The rebuild comes first so that objects the test has just created can get their items.
        tree->Rebuild();
        std::vector<TTesObjRef> chain;
        // Climbs from the object to the top and inserts at the front, so the chain reads from the
        // outermost parent down. The climb ends at an empty reference or one with a negative table
        // index.
        for (TTesObjRef at = object; !at.IsEmpty() && at.GetRef().tableIndex >= 0; at = at.GetParent())
            chain.insert(chain.begin(), at);
        // Parents are expanded before their children, because a child's item may not exist until
        // its parent is open. A step without an item is passed over.
        for (const TTesObjRef& step : chain)
            if (TreeItem* item = ItemOf(step)) tree->Expand(item, false);
        return ItemOf(object);
    }

    static std::string Id(const TTesObjRef& object) { return object.IdText().ToUtf8(); }
};

// The last argument of BusTreeDropCommand is true for an insert at the target's place and false
// for a drop onto it. The expected amount is the distance between the two positions in the list.
TEST_F(AudioTreeDropTest, ReorderingAmongSiblingsCountsTheStepsBetween) {
    const TTesObjRef strip = Bus("Garden strip");
    std::vector<TTesObjRef> children;
    for (const char* name : {"One", "Two", "Three", "Four"})
        children.push_back(NewBus(strip, name));
    Shown(children[3]);
    TreeItem* second = ItemOf(children[1]);
    TreeItem* fourth = ItemOf(children[3]);
    ASSERT_TRUE(second != nullptr && fourth != nullptr);
    // Four goes from position 3 to position 1, which is two steps up. Building the command does
    // not run it, so the following expectations still start from the original order.
    EXPECT_EQ(BusTreeDropCommand(*tree, second, fourth, true)->Text().ToUtf8(),
              "changeOrder('up','" + Id(children[3]) + "',{flags=1,amount=2})");
    // One goes from position 0 to position 3, three steps down.
    EXPECT_EQ(BusTreeDropCommand(*tree, ItemOf(children[3]), ItemOf(children[0]), true)->Text().ToUtf8(),
              "changeOrder('down','" + Id(children[0]) + "',{flags=1,amount=3})");
    // Three stands at position 2, so two steps bring it to the top. This amount also relies on the
    // strip having had no children before the test.
    EXPECT_EQ(BusTreeDropCommand(*tree, ItemOf(strip), ItemOf(children[2]), true)->Text().ToUtf8(),
              "changeOrder('up','" + Id(children[2]) + "',{flags=1,amount=2})")
        << "onto its own parent: to the top";
    // The same drop as the first one, this time carried out: the order becomes One, Four, Two,
    // Three.
    OnBusTreeDrop(*tree, ItemOf(children[1]), ItemOf(children[3]), true);
    DispatchLinkEvents();
    TObjectVector order;
    strip.GetLinkedObjects(xn::AudioBusLinks, order);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[1], children[3]) << "the command ran";
}

TEST_F(AudioTreeDropTest, ADropOntoABusMovesIntoItAndAnInsertGoesBeforeTheRightItem) {
    const TTesObjRef game = data->GetGameObject();
    const TTesObjRef strip = Bus("Garden strip");
    const TTesObjRef inner = NewBus(strip, "Inner");
    // Placed under another bus than Inner, so that dropping it on the strip is a move between
    // parents and not a change of order.
    const TTesObjRef other = NewBus(Bus("Echo"), "Other");
    Shown(inner);
    Shown(other);
    const std::string links = std::to_string(xn::AudioBusLinks);
    // Without an insert the command names no object to go before; the three arguments are the
    // moved object, its new parent and the link field.
    EXPECT_EQ(BusTreeDropCommand(*tree, ItemOf(strip), ItemOf(other), false)->Text().ToUtf8(),
              "moveObject('" + Id(other) + "','" + Id(strip) + "'," + links + ")");
    // Whether the target is expanded decides the meaning of an insert, so the flag is set by hand
    // before each of the next two cases.
    tree->SetExpanded(ItemOf(strip), true);
    EXPECT_EQ(BusTreeDropCommand(*tree, ItemOf(strip), ItemOf(other), true)->Text().ToUtf8(),
              "moveObject('" + Id(other) + "','" + Id(strip) + "'," + links + ",'" + Id(inner) + "')")
        << "an open bus with children: before its first child";
    tree->SetExpanded(ItemOf(strip), false);
    // The strip is closed now, so the new parent is the game object, and the link field changes
    // with it to the game's mix list.
    EXPECT_EQ(BusTreeDropCommand(*tree, ItemOf(strip), ItemOf(other), true)->Text().ToUtf8(),
              "moveObject('" + Id(other) + "','" + Id(game) + "'," + std::to_string(xn::GameAudioMixLinks) +
                  ",'" + Id(strip) + "')")
        << "a closed bus: before it in its parent";
    // The strip is still closed, yet its own child is reordered within it instead of being moved
    // out. Inner is already first, hence the amount 0.
    EXPECT_EQ(BusTreeDropCommand(*tree, ItemOf(strip), ItemOf(inner), true)->Text().ToUtf8(),
              "changeOrder('down','" + Id(inner) + "',{flags=1,amount=0})")
        << "the first child onto its parent stays on top";
}

// A refusal shows as an empty result in place of a command.
TEST_F(AudioTreeDropTest, ARefusedDropSendsNothing) {
    Shown(Bus("Garden click"));
    EXPECT_FALSE(BusTreeDropCommand(*tree, ItemOf(Bus("Garden strip")), ItemOf(Bus("Garden click")), false))
        << "a container onto a mixer bus";
}

// Follows one sound file from the drop to the stored object, through undo and redo, and then tries
// a file outside the project and a project without a saved path.
TEST_F(AudioTreeDropTest, ADroppedFileOfTheProjectBecomesASoundAndOthersAreRefused) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo";
    std::filesystem::current_path(demo);
    // Puts the working directory back when the test's scope ends, also when a failed ASSERT
    // returns early; otherwise later tests would run inside the demo folder.
    struct Back {
        std::filesystem::path to;
        ~Back() { std::filesystem::current_path(to); }
    } back{before};
    bool saved = true;
    std::vector<std::string> messages;
    TEditorStartHooks hooks;
    // The flag is captured by reference, so clearing it further down makes the same hook report a
    // project that has no file yet.
    hooks.projectFilePath = [&saved, demo] { return saved ? wxString::FromStdString(demo + "/game.ked") : wxString(); };
    hooks.showMessage = [&messages](const std::string& text, const std::string&) { messages.push_back(text); };
    SetEditorStartHooks(hooks);

    const TTesObjRef game = data->GetGameObject();
    // The demo may hold containers of its own, so the later checks compare with this count and not
    // with fixed numbers.
    const size_t count = game.GetListCount(xn::GameAudioContainerLinks);
    const TTesObjRef door = CreateSoundFromFile(game, wxString::FromStdString(demo + "/sounds/door.ogg"));
    DispatchLinkEvents();
    ASSERT_FALSE(door.IsEmpty());
    EXPECT_EQ(std::string(door.GetName().c_str()), "door");
    EXPECT_EQ(door.GetInt(xn::AudioBusType), 3);
    EXPECT_EQ(door.GetParent(), game) << "a top-level container";
    EXPECT_EQ(game.GetListCount(xn::GameAudioContainerLinks), count + 1);
    rapidjson::Document settings;
    ASSERT_TRUE(soundengine::ParseStoredSettings(door.GetString(xn::AudioBusSettings).c_str(), settings));
    // The absolute path that was dropped is stored relative to the project's folder, behind the
    // tespath prefix.
    EXPECT_EQ(soundengine::JsonString(settings[0], "src"), "tespath:sounds/door.ogg");
    EXPECT_TRUE(messages.empty());

    // One undo step takes the whole sound away, and redo brings it back
    // whole: its kind, its file and its name came by command.
    ASSERT_TRUE(CommandQueue()->Undo());
    DispatchLinkEvents();
    EXPECT_EQ(game.GetListCount(xn::GameAudioContainerLinks), count);
    ASSERT_TRUE(CommandQueue()->Redo());
    DispatchLinkEvents();
    TObjectVector containers;
    game.GetLinkedObjects(xn::GameAudioContainerLinks, containers);
    ASSERT_EQ(containers.size(), count + 1);
    // The redone sound is looked up again in the list, where it comes last, instead of being read
    // through the earlier reference.
    const TTesObjRef redone = containers.back();
    EXPECT_EQ(std::string(redone.GetName().c_str()), "door");
    EXPECT_EQ(redone.GetInt(xn::AudioBusType), 3);
    rapidjson::Document again;
    ASSERT_TRUE(soundengine::ParseStoredSettings(redone.GetString(xn::AudioBusSettings).c_str(), again));
    EXPECT_EQ(soundengine::JsonString(again[0], "src"), "tespath:sounds/door.ogg");

    // This path does not lie in the project's folder, so nothing is made and the first message
    // appears.
    EXPECT_TRUE(CreateSoundFromFile(game, L"/elsewhere/door.ogg").IsEmpty());
    saved = false;
    EXPECT_TRUE(CreateSoundFromFile(game, wxString::FromStdString(demo + "/sounds/door.ogg")).IsEmpty());
    // Both refusals report exactly once and in this order. The expected texts go through tr as
    // well, so the check does not depend on the language.
    EXPECT_EQ(messages, (std::vector<std::string>{tr(std::string("#MsgPathIsAbsolute")),
                                                  tr(std::string("#MsgPathNotSaved"))}));
    EXPECT_EQ(game.GetListCount(xn::GameAudioContainerLinks), count + 1) << "nothing more made";
}

TEST_F(AudioTreeDropTest, AnEventGetsItsActionOnceAndIsShownInTheEditor) {
    const TTesObjRef strip = Bus("Garden strip");
    TTesObjRef event = data->CreateObject(eEvents, strip, xn::AudioBusEvents, true);
    // Taken after the event was created, so the difference below counts just what the selection
    // sends.
    const int32_t start = CommandQueue()->CurrentIndex();
    OnEventSelected(parts.eventEditor, event);
    DispatchLinkEvents();
    // Selecting an event without an action creates and links one, all in a single command.
    EXPECT_EQ(CommandQueue()->CurrentIndex(), start + 1);
    const TTesObjRef action = event.GetLink(xn::EventAction);
    ASSERT_FALSE(action.IsEmpty());
    OnEventSelected(parts.eventEditor, event);
    EXPECT_EQ(CommandQueue()->CurrentIndex(), start + 1) << "an event with an action sends nothing";
    EXPECT_EQ(event.GetLink(xn::EventAction), action);
    EXPECT_EQ(parts.eventEditor.startBus->GetObject(), event);
}

TEST_F(AudioTreeDropTest, ASearchHitOnAValueSelectsItsBusAndTheValue) {
    const TTesObjRef strip = Bus("Garden strip");
    TTesObjRef value = data->CreateObject(eValues, strip, xn::AudioBusValues, true);
    value.SetName(TUtf8String::FromCStr("Wind"));
    DispatchLinkEvents();
    // The callback that Open passed to CreateAudioWorkspace. The hit is listed from the inside
    // out: the value first, then the bus that holds it.
    search({value, strip}, nullptr, std::string());
    DispatchLinkEvents();
    // The bus is selected in the tree and the value in the list beside it.
    EXPECT_EQ(tree->GetSelectedObject(), strip);
    TTesObjRef chosen;
    EXPECT_TRUE(parts.values->GetListCtrl()->GetSelectedObject(chosen));
    EXPECT_EQ(chosen, value);
    search({TTesObjRef(data->GetGameObject())}, nullptr, std::string());
    EXPECT_EQ(tree->GetSelectedObject(), strip) << "outside the audio tables nothing changes";
}

} // namespace
