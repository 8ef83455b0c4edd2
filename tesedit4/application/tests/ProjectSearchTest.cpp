// The search's query forms and its result tree over a small project: words
// in names and fields, Text objects named "Id:...", sprite lists, links to
// an object, Lua definitions and uses, owners as groups, and a scan that a
// newer query cancels.

#include "SearchFixture.h"

#include "application/LuaIndexThread.h"
#include "data/store/FieldValue.h"
#include "data/store/StoreHooks.h"
#include "data/store/TEventHandlerInterface.h"
#include "data/store/TSprite.h"
#include "data/store/TTessarlineObject.h"
#include "lua/ObjectReferences.h"

#include <atomic>
#include <filesystem>
#include <fstream>

namespace {

using Hits = std::vector<std::string>;

// Builds small projects through the fixture, runs queries on them and compares the hits, in order,
// as strings. Each string holds the object's name, the field of the hit (-2 for the name itself)
// and a number: the position in a sprite list, the line for Lua queries, otherwise -1. Plain words
// and the ref:, ldef: and lref: forms all go through RunProjectSearch. The Lua tests also fill two
// indexes, lua and globals, through HandleLuaIndexRequest; a changed script is seen by ldef: and
// lref: only after such a request.
class ProjectSearchTest : public SearchFixture {
protected:
    Hits Find(const std::string& query) { return Describe(RunProjectSearch(query, Sources())); }
    static std::string Field(int32_t id) { return std::to_string(id); }
};

TEST_F(ProjectSearchTest, EveryWordMustOccurInOneTextInAnyCaseAndOrder) {
    Make(eScenes, "Garden Gate");
    Make(eScenes, "gate of the GARDEN");
    Make(eScenes, "Garden only");
    Script("Opener", "-- the GATE to the garden");
    // "Garden only" is absent because it lacks the second word. The script matches in its text and
    // not in its name, so its hit carries the script field instead of -2.
    EXPECT_EQ(Find("garden gate"), (Hits{"Garden Gate/-2/-1", "gate of the GARDEN/-2/-1",
                                         "Opener/" + Field(xn::ScriptScript) + "/-1"}));
}

TEST_F(ProjectSearchTest, EmptyWordsFromSpacesFindNothing) {
    Make(eScenes, "Garden Gate");
    // Each space separates words, so "garden  gate" holds an empty word between the two real ones.
    // An empty word never occurs in a text, and one missing word fails the whole query, even
    // though "Garden Gate" has the other two.
    for (const char* query : {" ", "  ", "garden  gate", " garden", "garden "})
        EXPECT_TRUE(Find(query).empty()) << '"' << query << '"';
}

// Needs no project, so it runs without the fixture. In the "Tür" rows the T folds but ü and Ü are
// different bytes, so "tür" matches and "TÜR" does not.
TEST(ProjectSearchWords, OnlyAsciiLettersFoldAndEveryWordMustBeWhole) {
    struct Case {
        const char* text;
        std::vector<std::string> words;
        bool found;
    } cases[] = {
        {"Garden GATE", {"gate", "GARDEN"}, true},
        {"garden", {"garden", "gate"}, false},
        {"gar", {"garden"}, false},        // a text ending inside the word
        {"ggarden", {"garden"}, true},     // a false start before the match
        {"Tür", {"tÜr"}, false},           // bytes outside ASCII as they are
        {"Tür", {"TÜR"}, false},
        {"Tür", {"tür"}, true},
        {"[gate]", {"[GATE]"}, true},
        {"a_b", {"A_B"}, true},
        {"garden", {""}, false},           // an empty word never occurs
        {"", {"garden"}, false},
        {"garden", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContainsEveryWord(c.text, c.words), c.found) << '"' << c.text << '"';
    // A null text is a permitted argument and counts as a text without the word.
    EXPECT_FALSE(ContainsEveryWord(nullptr, {"garden"}));
}

TEST_F(ProjectSearchTest, AScanOverManyHoldsAndTablesFindsEveryObjectOnceInTableOrder) {
    Hits expected;
    for (int i = 0; i < 130; ++i) {
        const std::string name = "Lamp scene " + std::to_string(i);
        Make(eScenes, name.c_str());
        expected.push_back(name + "/-2/-1");
    }
    for (int i = 0; i < 70; ++i) {
        const std::string name = "Lamp object " + std::to_string(i);
        Make(eObjects, name.c_str());
    }
    Hits found = Find("lamp");
    // 130 scenes and 70 objects must give exactly 200 hits, so a skipped or repeated object shows
    // here. The list is then cut to 130, which leaves the order among the objects unchecked.
    ASSERT_EQ(found.size(), 200u);
    found.resize(130);
    EXPECT_EQ(found, expected) << "the scenes first, in their order";
}

TEST_F(ProjectSearchTest, TextsNamedIdGiveNoNameHitButTheirRecordsAreSearched) {
    TTesObjRef text = Make(eTexts, "Id: garden welcome");
    text.SetRecordList(
        xn::TextTextLanguages,
        {TTextRecord{TUtf8String::FromCStr("Welcome to the garden"), TUtf8String::FromCStr("garden.ogg"), 0}},
        kSetAlways);
    TTesObjRef spoken = Make(eTexts, "greeting");
    spoken.SetRecordList(
        xn::TextTextLanguages,
        {TTextRecord{TUtf8String::FromCStr("Hello"), TUtf8String::FromCStr("garden2.ogg"), 0}}, kSetAlways);
    // The first record has the word in both of its strings and still gives one hit. The second
    // matches only through its file name, "garden2.ogg".
    EXPECT_EQ(Find("garden"), (Hits{"Id: garden welcome/" + Field(xn::TextTextLanguages) + "/-1",
                                    "greeting/" + Field(xn::TextTextLanguages) + "/-1"}));
}

TEST_F(ProjectSearchTest, MatchingSpritesOfAListGiveOneHitEachWithTheirPosition) {
    TTesObjRef animation = Make(eAnimations, "Walk");
    animation.SetSprites(xn::AnimationSprites,
                         {TSprite(L"gfx/step1.png"), TSprite(L"gfx/other.png"), TSprite(L"gfx/STEP2.png")},
                         kSetAlways);
    // Positions count in the whole sprite list, not among the matches: "STEP2" is the second match
    // but has position 2, because the sprite between them keeps its place.
    EXPECT_EQ(Find("step"), (Hits{"Walk/" + Field(xn::AnimationSprites) + "/0",
                                  "Walk/" + Field(xn::AnimationSprites) + "/2"}));
}

TEST_F(ProjectSearchTest, ReferenceQueryFindsLinkFieldsAndListElements) {
    TTesObjRef scene = Make(eScenes, "Hall");
    TTesObjRef door = Make(eObjects, "Door", scene, xn::SceneObjects);
    TTesObjRef open = Make(eAnimations, "Open", door, xn::ObjectAnimations);
    // Door now refers to the animation twice: through the list Make put it in and through this
    // single link. Each reference gives its own hit, and Window, which refers to nothing, gives
    // none.
    ASSERT_TRUE(door.SetLink(xn::ObjectAnimation, open, false));
    Make(eObjects, "Window", scene, xn::SceneObjects);
    const std::string query = "ref:" + FormatIdPairUtf8(open.GetRef());
    EXPECT_EQ(Find(query), (Hits{"Door/" + Field(xn::ObjectAnimation) + "/-1",
                                 "Door/" + Field(xn::ObjectAnimations) + "/-1"}));
}

TEST_F(ProjectSearchTest, UnresolvedReferencesAndUnknownLuaNamesFindNothing) {
    Make(eScenes, "Hall");
    // In turn: a well-formed id pair with no object behind it, text that is no id pair, and a
    // definition and a use of names no script contains.
    for (const char* query : {"ref:(4,999)", "ref:(nonsense", "ldef:nowhere", "lref:nowhere.at.all"})
        EXPECT_TRUE(Find(query).empty()) << query;
}

TEST_F(ProjectSearchTest, HitsSitUnderTheirOwnersAndSceneHitsAtTheTop) {
    TTesObjRef hall = Make(eScenes, "Hall lamp");
    Make(eObjects, "Lamp", hall, xn::SceneObjects);
    Make(eActions, "Lamp on", root.GetGameObject(), xn::GameActions);
    SearchResults tree;
    BuildSearchTree(tree, RunProjectSearch("lamp", Sources()));
    // Three hits become two top nodes, since the hit of the object in the hall moves below the
    // hall's own.
    ASSERT_EQ(tree.size(), 2u);
    // The scene's name hit is the node its object's hit goes under.
    EXPECT_EQ(tree[0]->object, hall);
    EXPECT_EQ(tree[0]->field, -2);
    ASSERT_EQ(tree[0]->children.size(), 1u);
    EXPECT_STREQ(tree[0]->children[0]->object.GetName().c_str(), "Lamp");
    // An action of the game object is listed under a group for the game.
    EXPECT_EQ(tree[1]->object, root.GetGameObject());
    // Field -1 marks a node that is there only to group its children; the game object did not
    // match "lamp" itself.
    EXPECT_EQ(tree[1]->field, -1);
    ASSERT_EQ(tree[1]->children.size(), 1u);
    EXPECT_STREQ(tree[1]->children[0]->object.GetName().c_str(), "Lamp on");
}

TEST_F(ProjectSearchTest, ACancelledScanEndsAfterTheCurrentObject) {
    for (int i = 0; i < 50; ++i)
        Make(eScenes, ("Room " + std::to_string(i)).c_str());
    std::atomic<bool> newer{true};
    // The flag is set before the scan starts, but the object in progress may still be finished, so
    // one hit is allowed.
    EXPECT_LE(RunProjectSearch("room", Sources(&newer)).size(), 1u);
    // Lets go of what the cancelled scan still holds, so that nothing is carried over into the
    // next test.
    ReleaseDeferredSearchHandles();
}

// A cancelled scan keeps the handles it took at its start until the search
// thread lets go of them: an object deleted meanwhile lives until then (its
// script listener's reference goes with it). A finished scan holds nothing.
TEST_F(ProjectSearchTest, ACancelledScanLetsGoOfItsHandlesLaterAndAFinishedOneAtOnce) {
    // Static so that the hook lambdas can count without a capture. It keeps its value if the test
    // is repeated in one process, hence the reset below.
    static int released = 0;
    released = 0;
    // The hooks are shared state, so they are put back at the end. The checks here are all EXPECT,
    // so a failing one still reaches that line.
    const TStoreHooks saved = StoreHooks();
    StoreHooks().scriptObjectAddRef = [](void*) {};
    StoreHooks().scriptObjectRelease = [](void*) { ++released; };
    struct Quiet : TEventHandlerInterface {
        void HandleEvent(int32_t, TTessarlineObject*) override {}
    } listener;
    const auto scanThenDelete = [&](const std::atomic<bool>* cancelled) {
        for (int i = 0; i < 50; ++i)
            Make(eScenes, ("Room " + std::to_string(i)).c_str());
        TTesObjRef last = Make(eScenes, "Room last");
        last->AddListener(&listener, true);
        SearchResults hits = RunProjectSearch("room", Sources(cancelled));
        // The hits hold handles to the objects too. With them gone, only handles kept by the scan
        // can delay the listener's release past the deletion.
        ReleaseSearchResults(hits);
        last.DeleteObject();
    };
    std::atomic<bool> newer{true};
    scanThenDelete(&newer);
    EXPECT_EQ(released, 0);
    ReleaseDeferredSearchHandles();
    EXPECT_EQ(released, 1);
    scanThenDelete(nullptr);
    // No call for deferred handles comes before this: the finished scan kept none, so the deletion
    // alone takes the count from 1 to 2.
    EXPECT_EQ(released, 2);
    StoreHooks() = saved;
}

class LuaSearchTest : public ProjectSearchTest {
protected:
    // Empty until Module is called, which tells TearDown whether there is a folder to delete.
    std::filesystem::path folder;

    void TearDown() override {
        if (!folder.empty()) std::filesystem::remove_all(folder);
    }
    // The id (-2, -2) asks for a full rebuild from the project; the id of an object updates that
    // object's source only.
    void Rebuild() { HandleLuaIndexRequest(root, TObjectId(-2, -2), lua, globals); }
    // Returns the path without ".lua", the form used both in require and as the name in the
    // expected hits. The process id keeps parallel runs apart.
    std::string Module(const char* name, const char* text) {
        folder = std::filesystem::temp_directory_path() / ("h-luasearch-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream((folder / name).string() + ".lua") << text;
        return (folder / name).string();
    }
};

TEST_F(LuaSearchTest, DefinitionsListTheirObjectsAndLinesUsesOnlyObjects) {
    const std::string module = Module("drawing", "function fileDraw()\nend\n");
    Script("Main", ("require(\"" + module + "\")<br/>function demoDraw()<br/>end").c_str());
    TTesObjRef action = Make(eActions, "Start", root.GetGameObject(), xn::GameActions);
    LuaPart(action, "demoDraw()<br/>fileDraw()");
    Rebuild();
    const std::string script = Field(xn::ScriptScript);
    const std::string part = Field(xn::ActionPartString);
    EXPECT_EQ(Find("ldef:demoDraw"), (Hits{"Main/" + script + "/2"}));
    // The definition counts as a use as well. The action part has no name, so its hit starts with
    // the slash.
    EXPECT_EQ(Find("lref:demoDraw"), (Hits{"Main/" + script + "/2", "/" + part + "/1"}));
    // A Lua file lists its definitions by name; its uses are not listed.
    EXPECT_EQ(Find("ldef:fileDraw"), (Hits{module + "/-1/1"}));
    EXPECT_EQ(Find("lref:fileDraw"), (Hits{"/" + part + "/2"}));
}

TEST_F(LuaSearchTest, EveryPrefixOfADottedNameGetsTheOccurrence) {
    Script("Config", "game.ui.scale = 2");
    Rebuild();
    // The one lock in globals is held while either index is read directly.
    std::lock_guard<std::mutex> hold(globals.lock);
    for (const char* name : {"game", "game.ui", "game.ui.scale"}) {
        const LuaSymbol* symbol = lua.FindLuaSymbol(name);
        ASSERT_NE(symbol, nullptr) << name;
        ASSERT_EQ(symbol->occurrences.size(), 1u) << name;
        EXPECT_EQ(symbol->occurrences[0]->line, 1);
    }
    EXPECT_EQ(lua.FindLuaSymbol("game.ui.other"), nullptr);
    // Script completion reads the same pass's names.
    ASSERT_NE(globals.Find("game"), nullptr);
    EXPECT_NE(globals.Find("game")->members.count("ui"), 0u);
}

TEST_F(LuaSearchTest, TwoScriptsDefiningANameGiveTwoDefinitionsInSourceOrder) {
    Script("First", "function shared() end");
    Script("Second", "x = 1<br/>function shared() end");
    Rebuild();
    const std::string script = Field(xn::ScriptScript);
    EXPECT_EQ(Find("ldef:shared"), (Hits{"First/" + script + "/1", "Second/" + script + "/2"}));
}

TEST_F(LuaSearchTest, AnEditReplacesTheOldTextsNamesAndADeletionDropsThem) {
    TTesObjRef script = Script("Main", "function oldName() end");
    Rebuild();
    ASSERT_EQ(Find("ldef:oldName").size(), 1u);
    // Changing the text leaves the index as it was; the request that follows swaps the old names
    // for the new.
    script.SetStringUtf8(xn::ScriptScript, TUtf8String::FromCStr("function newName() end"), kSetAlways);
    HandleLuaIndexRequest(root, script.GetRef(), lua, globals);
    EXPECT_TRUE(Find("ldef:oldName").empty());
    EXPECT_EQ(Find("ldef:newName").size(), 1u);
    {
        // The inner scope ends the lock before the next index request, since a std::mutex must not
        // be locked twice by one thread.
        std::lock_guard<std::mutex> hold(globals.lock);
        EXPECT_EQ(globals.Find("oldName"), nullptr);
        EXPECT_NE(globals.Find("newName"), nullptr);
    }
    // Taken before the removal, because the handle is cleared below and the request must still
    // name the deleted object.
    const TObjectId id = script.GetRef();
    ASSERT_TRUE(root.RemoveObject(script));
    script = TTesObjRef();
    HandleLuaIndexRequest(root, id, lua, globals);
    EXPECT_TRUE(Find("ldef:newName").empty());
    std::lock_guard<std::mutex> hold(globals.lock);
    // The source keeps its entry after the deletion; only its names are gone.
    EXPECT_NE(lua.FindSource(LuaSourceName(id)), -1);
}

TEST_F(LuaSearchTest, PartsOfOtherCommandsAreIndexedOnlyWhenTheyChange) {
    TTesObjRef action = Make(eActions, "Start", root.GetGameObject(), xn::GameActions);
    // With 12 as its command, the part is passed over by the full rebuild, but a request naming
    // the part itself indexes its text.
    TTesObjRef part = LuaPart(action, "function partDefined() end", 12);
    Rebuild();
    EXPECT_TRUE(Find("ldef:partDefined").empty());
    HandleLuaIndexRequest(root, part.GetRef(), lua, globals);
    EXPECT_EQ(Find("ldef:partDefined").size(), 1u);
    // Requests of other tables are no index's business.
    HandleLuaIndexRequest(root, action.GetRef(), lua, globals);
    EXPECT_EQ(Find("ldef:partDefined").size(), 1u);
}

TEST_F(LuaSearchTest, ARequiredFileIsFollowedByTheFullRebuildOnly) {
    const std::string module = Module("helpers", "function helper() end");
    TTesObjRef script = Script("Main", "x = 1");
    Rebuild();
    script.SetStringUtf8(xn::ScriptScript, TUtf8String::FromCStr(("require(\"" + module + "\")").c_str()),
                         kSetAlways);
    HandleLuaIndexRequest(root, script.GetRef(), lua, globals);
    // The request indexed the script's new text without opening the file it requires.
    EXPECT_TRUE(Find("ldef:helper").empty());
    Rebuild();
    EXPECT_EQ(Find("ldef:helper"), (Hits{module + "/-1/1"}));
}

} // namespace
