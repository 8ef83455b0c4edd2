// The integrity check's findings and repairs over small projects built in
// memory, with the files they name in a scratch folder, and its dialog's
// lines, labels, buttons, copy keys and Escape.

#include "build/BuildProgress.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TEventHandlerInterface.h"
#include "data/store/TTable.h"
#include "datalayer/EditorData.h"
#include "files/ProjectFiles.h"
#include "datalayer/LinkNotifications.h"
#include "jobs/DlgIntegrityCheck.h"
#include "jobs/IntegrityChecker.h"
#include "platform/tests/ScratchDir.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/PostedEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

TUtf8String U(const std::string& text) {
    return TUtf8String::FromCStr(text.c_str());
}

// Runs the checker on the calling thread, without the dialog, and gives its lines in the order
// they were reported. With both flags off it only reports; clear empties paths to missing files,
// and remove deletes orphans.
std::vector<std::string> Check(TTessarline& root, bool clear = false, bool remove = false) {
    std::vector<std::string> lines;
    IntegrityChecker checker(&root, [&](const wxString& line) { lines.push_back(line.ToUtf8()); });
    checker.SetRepairs(clear, remove);
    checker.Run();
    return lines;
}

// A scratch folder as the working directory, where the projects' relative
// paths point; "present.png" exists there.
class IntegrityFiles : public ::testing::Test {
protected:
    ScratchDir home;
    // Kept so that TearDown can leave the scratch folder. That happens before the members are
    // destroyed, so the folder is no longer the working directory when it goes.
    fs::path before;

    void SetUp() override {
        before = fs::current_path();
        fs::current_path(home.Path());
        // The three letters are no picture. The tests need a file that exists under this name; its
        // content plays no part in them.
        home.Write("present.png", "png");
    }
    void TearDown() override { fs::current_path(before); }
};

// The game as a fresh project has it, with a scene the game starts in and
// a character it starts with, so that both are linked.
struct TProject {
    // The members are initialised in the order of their declaration, and each of the next three
    // uses those before it: the game needs the root, the scene and the character need both. They
    // must not be reordered.
    TTessarlineGame root;
    TTesObjRef game = root.GetGameObject();
    TTesObjRef scene = root.CreateObject(eScenes, game, xn::GameSceneLinks, true);
    TTesObjRef character = root.CreateObject(eCharacters, game, xn::GameCharacterLinks, true);

    TProject() {
        scene.SetName(U("Garden"));
        // Without these two links a project with no damage would not come out with the closing
        // line alone.
        game.SetLink(xn::GameFirstScene, scene, false);
        game.SetLink(xn::GameFirstCharacter, character, false);
    }
    // The object a case made last, for its look afterwards.
    TTesObjRef last;

    // Complete objects bring what a new one has (a scene its name text);
    // the orphans come bare, so that nothing hangs in them.
    TTesObjRef Add(int32_t table, const TTesObjRef& parent, int32_t field, const char* name, bool complete = true) {
        // An empty parent with field -1 makes an orphan; any other call hangs the object in a
        // field of its parent.
        TTesObjRef made = root.CreateObject(table, parent, field, complete);
        made.SetName(U(name));
        return made;
    }
    TTesObjRef Script(const std::string& text) {
        TTesObjRef script = Add(eScripts, game, xn::GameScriptLinks, "Start");
        script.SetStringUtf8(xn::ScriptScript, U(text), kSetQuiet);
        return script;
    }
    // The action hangs in the game's list and the part in the action, so neither adds a line about
    // parents. What a case then sees comes from the command and the string.
    TTesObjRef ActionPart(int32_t command, const std::string& text) {
        TTesObjRef action = Add(eActions, game, xn::GameActions, "Act");
        TTesObjRef part = Add(eActionParts, action, xn::ActionActionParts, "Part");
        part.SetInt(xn::ActionPartCommand, command, kSetQuiet);
        part.SetStringUtf8(xn::ActionPartString, U(text), kSetQuiet);
        return part;
    }
    // Hangs an animation in an object of the scene and gives it one sprite for each path, an empty
    // path included. It is remembered in last, as the look after the check needs it again.
    TTesObjRef Animation(const std::vector<std::string>& paths) {
        TTesObjRef object = Add(eObjects, scene, xn::SceneObjects, "Tree");
        TTesObjRef animation = Add(eAnimations, object, xn::ObjectAnimations, "Sway");
        TSpriteList sprites;
        for (const std::string& path : paths) sprites.emplace_back(wxString::FromStdString(path));
        animation.SetSprites(xn::AnimationSprites, sprites, kSetQuiet);
        return last = animation;
    }
    // The name text of the character, with one record per language id.
    TTesObjRef Text(const std::vector<std::pair<int32_t, std::string>>& records) {
        // Uses the text the character already has as its name and replaces its records. A text
        // made here would need a parent first, or it would add a line of its own.
        TTesObjRef text = character.GetLink(xn::CharacterName);
        TRecordList list;
        for (const auto& [language, sound] : records) list.push_back({U("Hello"), U(sound), language});
        text.SetRecordList(xn::TextTextLanguages, list, kSetQuiet);
        return text;
    }
    // Gives the id of the game's first language, for records that must count as valid, or -1 if
    // the game has none.
    int32_t Language() {
        TObjectVector languages;
        game.GetLinks(xn::GameLanguages, 0, languages);
        return languages.empty() ? -1 : languages.front()->GetObjectId();
    }
};

// Builds a finding the way the checker words it, such as "object 'Lost' (id: 7) in table Scenes
// (id: 101)" followed by what, which brings its own leading blank or colon. It reads the object's
// name and id at once, so it must be called before a repair deletes the object.
std::string ObjectLine(const TTesObjRef& object, const char* table, int32_t classId, const std::string& what) {
    return "object '" + std::string(object.GetName().c_str()) + "' (id: " + std::to_string(object->GetObjectId()) +
           ") in table " + table + " (id: " + std::to_string(classId) + ")" + what;
}

// The class id that findings print after the table's name. It is not the table's number: lines
// about ids speak of "table 4" for the same scenes.
constexpr int32_t kScenesClass = 101;
constexpr int32_t kTextsClass = 115;
constexpr const char* kNoParent = " does not have a valid parent";

// One damaged project with what the check must say about it. The name also becomes the test's
// name, so two cases must still differ when everything but letters and digits is replaced.
struct CheckCase {
    const char* name;
    bool clear;
    bool remove;
    // Builds the damage; gives the lines expected, in order.
    std::function<std::vector<std::string>(TProject&)> build;
    // Looks at the data after the check; may be empty.
    std::function<void(TProject&)> after;
};

const CheckCase kCheckCases[] = {
    {"a clean project gives the closing line only",
     false,
     false,
     [](TProject&) { return std::vector<std::string>{"Check finished"}; },
     {}},
    {"running objects hang in no parent and get no line",
     false,
     false,
     [](TProject& p) {
         // These three have no parent either, yet the closing line is the only one expected. A
         // bare scene made the same way gets two lines in the next case.
         p.root.CreateObject(eActiveTexts, TTesObjRef(), -1, true);
         p.root.CreateObject(eActiveActions, TTesObjRef(), -1, true);
         p.root.CreateObject(eActiveAnimations, TTesObjRef(), -1, true);
         return std::vector<std::string>{"Check finished"};
     },
     {}},
    {"an orphan nothing links to gets a parent and a link line", false, false,
     [](TProject& p) {
         // Without the repair the scene stays, and so does the hold on its name text, which
         // therefore gets no line. After the run there are two scenes: Garden and Lost.
         TTesObjRef lost = p.Add(eScenes, TTesObjRef(), -1, "Lost", false);
         return std::vector<std::string>{ObjectLine(lost, "Scenes", kScenesClass, " does not have a valid parent"),
                                         ObjectLine(lost, "Scenes", kScenesClass, " is not linked anywhere"),
                                         "Check finished"};
     },
     [](TProject& p) { EXPECT_EQ(p.root.GetObjectCount(eScenes), 2); }},
    {"a deleted orphan is gone before the link check", false, true,
     [](TProject& p) {
         TTesObjRef lost = p.Add(eScenes, TTesObjRef(), -1, "Lost", false);
         // Its name text is examined later and hangs in nothing then.
         return std::vector<std::string>{ObjectLine(lost, "Scenes", kScenesClass, " does not have a valid parent"),
                                         ObjectLine(lost.GetLink(xn::SceneName), "Texts", kTextsClass, kNoParent),
                                         "2 objects deleted", "Check finished"};
     },
     [](TProject& p) { EXPECT_EQ(p.root.GetObjectCount(eScenes), 1); }},
    {"a later child of a deleted orphan goes in the same run", false, true,
     [](TProject& p) {
         // Deleting the scene takes the parent from the tree, and deleting the tree takes it from
         // the tree's text. The lines follow the tables, scenes before objects before texts, so
         // one run catches the whole chain: scene, object and two texts make four.
         TTesObjRef lost = p.Add(eScenes, TTesObjRef(), -1, "Lost", false);
         TTesObjRef tree = p.Add(eObjects, lost, xn::SceneObjects, "Tree", false);
         return std::vector<std::string>{ObjectLine(lost, "Scenes", kScenesClass, kNoParent),
                                         ObjectLine(tree, "Objects", 107, kNoParent),
                                         ObjectLine(lost.GetLink(xn::SceneName), "Texts", kTextsClass, kNoParent),
                                         ObjectLine(tree.GetLink(xn::ObjectName), "Texts", kTextsClass, kNoParent),
                                         "4 objects deleted", "Check finished"};
     },
     [](TProject& p) { EXPECT_EQ(p.root.GetObjectCount(eObjects), 0); }},
    {"an orphan a field still links to is kept", false, true,
     [](TProject& p) {
         TTesObjRef tree = p.Add(eObjects, p.scene, xn::SceneObjects, "Tree", false);
         TTesObjRef sprite = p.Add(eSprites, TTesObjRef(), -1, "Bark", false);
         // The sprite has no parent, but this field shows it. Deleting it would leave the tree
         // with a dead link, so it gets a second line instead, and no count of deleted objects
         // appears.
         tree.SetLink(xn::ObjectSprite, sprite, false);
         p.last = sprite;
         const int32_t sprites = sprite.GetRoot()->GetTable(eSprites)->GetClassId();
         return std::vector<std::string>{ObjectLine(sprite, "Sprites", sprites, kNoParent),
                                         ObjectLine(sprite, "Sprites", sprites, " is still linked and is not deleted"),
                                         "Check finished"};
     },
     [](TProject& p) { EXPECT_EQ(p.root.GetObjectCount(eSprites), 1); }},
    {"an object of id -1 gets the id and the parent line", false, false,
     [](TProject& p) {
         TTesObjRef broken = p.Add(eScenes, p.game, xn::GameSceneLinks, "Broken", false);
         p.game.SetLink(xn::GameFirstScene, broken, false);
         // Fetched before the header is overwritten, because the expected line needs the text's
         // own id and name.
         const TTesObjRef text = broken.GetLink(xn::SceneName);
         // The id is broken after the links were made. The lists and the first-scene link still
         // hold the old id, so the scene counts as without parent and as unlinked, and its text
         // loses its parent too.
         broken->InitHeader(-1, broken->GetSortIndex(), -1, U("Broken"));
         return std::vector<std::string>{
             "object '-1' 'Broken' in table 4 has id -1",
             "object 'Broken' (id: -1) in table Scenes (id: 101) does not have a valid parent",
             ObjectLine(text, "Texts", kTextsClass, kNoParent),
             "object 'Broken' (id: -1) in table Scenes (id: 101) is not linked anywhere", "Check finished"};
     },
     [](TProject& p) {
         // Gives the scene an id of its own again before the project is destroyed. It was made
         // last and kept its sort index, so it is the last one in the list.
         TObjectVector scenes;
         p.root.GetObjects(eScenes, scenes, false);
         scenes.back()->InitHeader(p.scene->GetObjectId() + 1, scenes.back()->GetSortIndex(), -1, U("Broken"));
     }},
    {"a cursor the game's list holds is linked",
     false,
     false,
     [](TProject& p) {
         // The game's list alone is enough to count as a link; no other field refers to this
         // cursor.
         p.Add(eCursors, p.game, xn::GameCursors, "Arrow");
         return std::vector<std::string>{"Check finished"};
     },
     {}},
    {"a cursor nothing holds is not linked anywhere",
     false,
     false,
     [](TProject& p) {
         TTesObjRef loose = p.Add(eCursors, TTesObjRef(), -1, "Loose", false);
         const int32_t cursors = loose.GetRoot()->GetTable(eCursors)->GetClassId();
         return std::vector<std::string>{ObjectLine(loose, "Cursors", cursors, kNoParent),
                                         ObjectLine(loose, "Cursors", cursors, " is not linked anywhere"),
                                         "Check finished"};
     },
     {}},
    {"an id used twice in one table gives one line", false, false,
     [](TProject& p) {
         // Both scenes now carry Garden's id, but the finding comes once and names the second
         // holder. For an id of 3 it reads: double id '3' 'Twin' in table 4.
         TTesObjRef twin = p.Add(eScenes, p.game, xn::GameSceneLinks, "Twin");
         twin->InitHeader(p.scene->GetObjectId(), twin->GetSortIndex(), -1, U("Twin"));
         return std::vector<std::string>{"double id '" + std::to_string(p.scene->GetObjectId()) +
                                             "' 'Twin' in table 4",
                                         "Check finished"};
     },
     [](TProject& p) {
         TObjectVector scenes;
         p.root.GetObjects(eScenes, scenes, false);
         scenes.back()->InitHeader(p.scene->GetObjectId() + 1, scenes.back()->GetSortIndex(), -1, U("Twin"));
     }},
    {"a link to no object names its field", false, false,
     [](TProject& p) {
         TTesObjRef part = p.ActionPart(0, "");
         // Writes the target into the stored value, past SetLink, which takes an existing object.
         // The table is real and object 999 is not in it.
         TLink* link = AsLinkValue(part->GetValue(xn::ActionPartLink, kTypeLink));
         link->target = TObjectId{eScenes, 999};
         return std::vector<std::string>{
             ObjectLine(part, "ActionParts", part.GetRoot()->GetTable(eActionParts)->GetClassId(),
                        ": link to invalid object in field 'ActionPartLink'"),
             "Check finished"};
     },
     [](TProject& p) {
         // Sets the link back to no target, so the dead one is gone before the project is
         // destroyed.
         TObjectVector parts;
         p.root.GetObjects(eActionParts, parts, false);
         AsLinkValue(parts.front()->GetValue(xn::ActionPartLink, kTypeLink))->target = TObjectId{-1, -1};
     }},
    {"script references end at their delimiter or the text's end",
     false,
     false,
     [](TProject& p) {
         // Four references, two lines. The first stands at the start with no quote before it and
         // is passed over. The second ends at its double quote. The third is a file that exists.
         // The last has no closing quote and runs to the end of the text, and its backslash is
         // reported as a slash.
         p.Script("tespath:first.png load(\"tespath:gone/a.png\") x('tespath:present.png') y 'tespath:open\\end");
         return std::vector<std::string>{"file missing 'gone/a.png'", "file missing 'open/end'", "Check finished"};
     },
     {}},
    {"an action part's string is searched only for command 138",
     false,
     false,
     [](TProject& p) {
         // The two parts differ in the command and the file name only, so the single line shows
         // that the command decides whether the string is searched.
         p.ActionPart(138, "\"tespath:sounds/gone.ogg\"");
         p.ActionPart(137, "\"tespath:sounds/other.ogg\"");
         return std::vector<std::string>{"file missing 'sounds/gone.ogg'", "Check finished"};
     },
     {}},
    {"a missing path is cleared, a present one stays", true, false,
     [](TProject& p) {
         // The path holds two backslashes in a row, and the finding shows one slash in their
         // place.
         p.scene.SetStringWx(xn::SceneBackgroundMusic, wxString(L"music\\\\gone.ogg"), kSetQuiet);
         return std::vector<std::string>{"file missing 'music/gone.ogg'", "Check finished"};
     },
     [](TProject& p) { EXPECT_FALSE(p.scene.GetString(xn::SceneBackgroundMusic).HasText()); }},
    {"a missing path without the repair stays", false, false,
     [](TProject& p) {
         p.scene.SetStringWx(xn::SceneBackgroundMusic, wxString(L"music/gone.ogg"), kSetQuiet);
         return std::vector<std::string>{"file missing 'music/gone.ogg'", "Check finished"};
     },
     [](TProject& p) {
         EXPECT_STREQ(p.scene.GetString(xn::SceneBackgroundMusic).c_str(), "music/gone.ogg");
     }},
    {"a cleared sprite list keeps its length", true, false,
     [](TProject& p) {
         // The entries at 1 and 3 are missing files and the one at 2 is empty, which gives no
         // line.
         p.Animation({"present.png", "gone1.png", "", "gone2.png"});
         return std::vector<std::string>{"file missing 'gone1.png'", "file missing 'gone2.png'", "Check finished"};
     },
     [](TProject& p) {
         TSpriteList sprites;
         p.last.GetSprites(xn::AnimationSprites, sprites);
         // The repair empties an entry and does not erase it. Erasing would move the later sprites
         // to other positions in the animation.
         ASSERT_EQ(sprites.size(), 4u);
         EXPECT_STREQ(sprites[0].path.c_str(), "present.png");
         EXPECT_FALSE(sprites[1].path.HasText());
         EXPECT_FALSE(sprites[3].path.HasText());
     }},
    {"a cleared path list keeps its length", true, false,
     [](TProject& p) {
         // Remembered in last, because the look afterwards reads the list from the same outfit.
         p.last = p.character.GetLink(xn::CharacterCurrentOutfit);
         p.last.SetPaths(xn::OutfitModelTextures, {U("gone/skin.png"), U("present.png")}, kSetQuiet);
         return std::vector<std::string>{"file missing 'gone/skin.png'", "Check finished"};
     },
     [](TProject& p) {
         TStringList paths;
         p.last.GetPaths(xn::OutfitModelTextures, paths);
         ASSERT_EQ(paths.size(), 2u);
         EXPECT_FALSE(paths[0].HasText());
         EXPECT_STREQ(paths[1].c_str(), "present.png");
     }},
    {"a text's missing sound is emptied in its record", true, false,
     [](TProject& p) {
         // Both records use a language the game has, so the sound file is the only thing that can
         // give a line, and only the first one is missing.
         p.Text({{p.Language(), "speech/gone.ogg"}, {p.Language(), "present.png"}});
         return std::vector<std::string>{"file missing 'speech/gone.ogg'", "Check finished"};
     },
     [](TProject& p) {
         const TRecordList* records = nullptr;
         ASSERT_EQ(p.character.GetLink(xn::CharacterName).GetRecordListRef(xn::TextTextLanguages, records), 2);
         EXPECT_FALSE((*records)[0].sound.HasText());
         EXPECT_STREQ((*records)[1].sound.c_str(), "present.png");
     }},
    {"a record of a language the game lost is named",
     false,
     false,
     [](TProject& p) {
         // The empty sounds name no file, so they add nothing. The line starts with the text's id
         // and name and has a wording of its own, which is why ObjectLine is not used.
         TTesObjRef text = p.Text({{p.Language(), ""}, {4711, ""}});
         return std::vector<std::string>{std::to_string(text->GetObjectId()) + " '" + text.GetName().c_str() +
                                             "' links to dead language 4711",
                                         "Check finished"};
     },
     {}},
};

class IntegrityCases : public IntegrityFiles, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(IntegrityCases, FindsAndRepairs) {
    const CheckCase& c = GetParam();
    TProject project;
    // The lines are worked out after the damage is done and before the check runs. Asking for them
    // later would read names and ids of objects the repair may have deleted.
    const std::vector<std::string> expected = c.build(project);
    EXPECT_EQ(Check(project.root, c.clear, c.remove), expected) << c.name;
    if (c.after) c.after(project);
}

INSTANTIATE_TEST_SUITE_P(Checks, IntegrityCases, ::testing::ValuesIn(kCheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) {
                             std::string name;
                             // Test names allow letters, digits and underscores, so "a clean
                             // project" becomes "a_clean_project". The cast is needed because
                             // isalnum is undefined for negative char values.
                             for (const char* at = info.param.name; *at != '\0'; ++at)
                                 name += std::isalnum(static_cast<unsigned char>(*at)) ? *at : '_';
                             return name;
                         });

// The demo's pictures, shown by its objects, and its texts, which its
// scripts find by name, all hang in a parent: no repair may take them.
TEST(IntegrityDemo, TheDemoHasNoOrphans) {
    // There is no fixture here to install the hooks, so both demo tests do it before they load.
    InstallProjectFormatHooks();
    TTessarlineGame root;
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
    ASSERT_TRUE(LoadProject(&root, wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
    // The check runs without repairs and from the ordinary working directory. Lines of another
    // kind, such as missing files, are let through; a line about a missing parent fails the test.
    for (const std::string& line : Check(root))
        EXPECT_EQ(line.find(kNoParent), std::string::npos) << line;
}

// What the player uses hangs in the game's lists, through links that own
// what they hold: the character it places, the console's font, the cursor
// it shows.
TEST(IntegrityDemo, TheDemoListsNoneOfWhatItsGameHolds) {
    InstallProjectFormatHooks();
    TTessarlineGame root;
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
    ASSERT_TRUE(LoadProject(&root, wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
    for (const std::string& line : Check(root))
        for (const char* held : {"'Cube'", "'Console'", "'Arrow'"})
            EXPECT_EQ(line.find(held), std::string::npos) << line;
}

// The dialog over a project that is the editor's open one, with the test's
// loop as the UI thread.
class IntegrityDialog : public IntegrityFiles {
protected:
    // Declared before the base, so the project outlives whatever the base still holds.
    TProject project;
    BaseContainer base;
    // A test that closes the dialog, or removes it itself, must set this to nullptr, as TearDown
    // passes it to RemoveOverlay.
    DlgIntegrityCheck* dialog = nullptr;
    std::vector<char> results;

    // Shows the dialog without starting a check. The tests call Start themselves, with the repairs
    // they want and the damage already in the project.
    void SetUp() override {
        IntegrityFiles::SetUp();
        SetTessarline(&project.root);
        base.SetSize(1280, 720);
        dialog = new DlgIntegrityCheck;
        dialog->ShowModal(&base, [this](char result) { results.push_back(result); });
    }
    void TearDown() override {
        // Comes first because taking the dialog away waits for a worker that is still running. The
        // queued events and the project can be dealt with after that.
        base.RemoveOverlay(dialog);
        DispatchPostedEvents();
        DispatchLinkEvents();
        SetTessarline(nullptr);
        IntegrityFiles::TearDown();
    }
    // Until the run has finished, as the window loop delivers events.
    void RunToEnd() {
        // Ends when the dialog has heard of the run's end, which reaches it as a posted event;
        // without the dispatch in the loop IsRunning would stay true. After 60 seconds it gives
        // up, and the checks that follow fail.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (dialog->IsRunning() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Nothing is delivered while the worker holds the data, since the handlers on this
            // thread may use the same project.
            if (!IsDataRootBusy()) DispatchPostedEvents();
        }
        DispatchPostedEvents();
    }
    void ExpectRunningButtons() {
        EXPECT_FALSE(dialog->GetOkButton()->IsEnabled());
        EXPECT_TRUE(dialog->GetCancelButton()->IsEnabled());
        EXPECT_FALSE(dialog->GetClearButton()->IsEnabled());
        EXPECT_FALSE(dialog->GetDeleteButton()->IsEnabled());
    }
    // Runs the handlers even if the button is disabled. One test needs this, to show that OK does
    // nothing during a run.
    void Click(Button* button) {
        for (const auto& handler : button->clickHandlers) handler();
    }
    // Sends a key release straight to the dialog, without the base, and gives back whether the
    // dialog took it.
    bool Key(int32_t key, bool ctrl) {
        Event up(kEventKeyUp, nullptr);
        up.key = key;
        up.ctrl = ctrl;
        return dialog->HandleEvent(&up);
    }
    // Action parts that name files which are not there.
    void MissingFiles(int count) {
        // One action holds all the parts, so the parts have a parent and a link. A run therefore
        // gives one line for each missing file plus the closing line: 3 for a count of 2.
        TTesObjRef action = project.Add(eActions, project.game, xn::GameActions, "Act");
        for (int i = 0; i < count; ++i)
            project.Add(eActionParts, action, xn::ActionActionParts, "Play")
                .SetStringWx(xn::ActionPartPath, wxString::Format(L"gone%d.ogg", i), kSetQuiet);
    }
    void ManyOrphans() {
        // Bare texts without a parent, so many that the run has plenty to do while a test cancels
        // or closes it.
        for (int i = 0; i < 20000; ++i) project.root.CreateObject(eTexts, TTesObjRef(), -1, false);
    }
};

// "m:ss:mmm " and the message.
bool IsTimedLine(const std::string& line, const std::string& message) {
    // Splits at the first blank, as the time has none and the message may have several: "0:03:250
    // Check finished" gives "0:03:250" and "Check finished". A line without a blank is no match
    // and is not cut.
    const size_t space = line.find(' ');
    return space != std::string::npos && line.substr(space + 1) == message &&
           std::regex_match(line.substr(0, space), std::regex("[0-9]+:[0-5][0-9]:[0-9]{3}"));
}

TEST_F(IntegrityDialog, ARunEndsAtAHundredPercentWithTheTimedClosingLine) {
    dialog->Start(false, false);
    // No event is delivered between Start and these checks, so the running state is still shown
    // even if the worker has already finished.
    ExpectRunningButtons();
    EXPECT_EQ(dialog->GetTotalLabel()->GetText(), "0 %");
    EXPECT_EQ(dialog->GetStepLabel()->GetText(), "     1");
    EXPECT_EQ(dialog->GetSeparatorLabel()->GetText(), "/");
    EXPECT_EQ(dialog->GetStepsLabel()->GetText(), "1     ");
    RunToEnd();
    // The project has no damage, so the log holds the closing line and nothing else.
    ASSERT_EQ(dialog->GetLogLines().size(), 1u);
    EXPECT_TRUE(IsTimedLine(dialog->GetLogLines()[0], "Check finished")) << dialog->GetLogLines()[0];
    EXPECT_EQ(dialog->GetTaskLabel()->GetText(), "Check finished");
    EXPECT_EQ(dialog->GetTotalLabel()->GetText(), "100 %");
    EXPECT_EQ(dialog->GetStepLabel()->GetText(), "");
    EXPECT_EQ(dialog->GetSeparatorLabel()->GetText(), "");
    EXPECT_EQ(dialog->GetStepsLabel()->GetText(), "");
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
    EXPECT_FALSE(dialog->GetCancelButton()->IsEnabled());
    EXPECT_TRUE(dialog->GetClearButton()->IsEnabled());
    EXPECT_TRUE(dialog->GetDeleteButton()->IsEnabled());
}

TEST_F(IntegrityDialog, OkClosesOnlyOnceTheRunHasEnded) {
    MissingFiles(2000);
    dialog->Start(false, false);
    // The handler is called although the button is disabled, so the empty results show that the
    // dialog itself refuses to close during a run.
    Click(dialog->GetOkButton());
    DispatchPostedEvents();
    EXPECT_TRUE(results.empty());
    RunToEnd();
    Click(dialog->GetOkButton());
    EXPECT_EQ(results, std::vector<char>{1});
    dialog = nullptr;
}

TEST_F(IntegrityDialog, ARepairRunStartsWithAnEmptyLogAndClearsTheFiles) {
    MissingFiles(2);
    dialog->Start(false, false);
    RunToEnd();
    ASSERT_EQ(dialog->GetLogLines().size(), 3u);
    // Selects a line so that there is something to lose: the new run must drop the selection
    // together with the log.
    dialog->GetLog()->SelectItem(1, false);
    Click(dialog->GetClearButton());
    // Checked before an event is delivered, so the log is emptied by the click itself and not by
    // the first line of the new run.
    EXPECT_TRUE(dialog->GetLogLines().empty());
    EXPECT_TRUE(dialog->GetLog()->GetSelections().empty());
    ExpectRunningButtons();
    RunToEnd();
    // The repair run names the files it clears, so it has as many lines as the first one.
    ASSERT_EQ(dialog->GetLogLines().size(), 3u);
    EXPECT_TRUE(IsTimedLine(dialog->GetLogLines()[0], "file missing 'gone0.ogg'")) << dialog->GetLogLines()[0];
    EXPECT_TRUE(IsTimedLine(dialog->GetLogLines()[2], "Check finished"));
    TObjectVector parts;
    project.root.GetObjects(eActionParts, parts, false);
    for (const TTesObjRef& part : parts) EXPECT_FALSE(part.GetString(xn::ActionPartPath).HasText());
    EXPECT_FALSE(IsDataRootBusy());
    // The second run finds nothing left to clear.
    Click(dialog->GetClearButton());
    // The paths are empty now and name no file, which leaves the closing line alone.
    RunToEnd();
    ASSERT_EQ(dialog->GetLogLines().size(), 1u);
}

// The listeners of a repaired field and the views of a deleted orphan hear
// of it on this thread once the run has ended, not from the worker.
class FieldListener : public TEventHandlerInterface {
public:
    // Keeps the fields in the order they are announced. The thread flag is only ever combined with
    // and, so a single call from another thread leaves it false for good.
    void HandleEvent(int32_t fieldId, TTessarlineObject*) override {
        fields.push_back(fieldId);
        onMainThread = onMainThread && std::this_thread::get_id() == main;
    }
    std::vector<int32_t> fields;
    // Taken when the listener is made, so it must be constructed on the thread that is to count as
    // the UI thread.
    std::thread::id main = std::this_thread::get_id();
    bool onMainThread = true;
};

TEST_F(IntegrityDialog, RepairsAreAnnouncedOnTheUiThreadAfterTheRun) {
    MissingFiles(1);
    TObjectVector parts;
    project.root.GetObjects(eActionParts, parts, false);
    FieldListener listener;
    parts.back().AddListener(&listener, false);
    // Building the project has queued notifications of its own. They are dropped here, so the
    // count after the run shows what the repair added.
    DiscardLinkNotifications();
    dialog->Start(true, false);
    // A quick worker may be done already: whoever finds the data free then
    // finds the run's end queued.
    if (!IsDataRootBusy() && dialog->IsRunning()) {
        DispatchPostedEvents();
        EXPECT_FALSE(dialog->IsRunning()) << "the data was free before the run's end was queued";
    }
    RunToEnd();
    // One file was missing and one path cleared, so the listener hears of exactly one field.
    EXPECT_EQ(listener.fields, std::vector<int32_t>{xn::ActionPartPath});
    EXPECT_TRUE(listener.onMainThread);
    EXPECT_EQ(CountQueuedNotifications(), 1u);
    // The listener lives on this function's stack and has to leave the part before the function
    // ends.
    parts.back().RemoveListener(&listener);
    DiscardLinkNotifications();
}

TEST_F(IntegrityDialog, ControlCCopiesTheSelectedLinesAndControlASelectsAll) {
    MissingFiles(2);
    dialog->Start(false, false);
    RunToEnd();
    const std::vector<std::string>& lines = dialog->GetLogLines();
    ASSERT_EQ(lines.size(), 3u);
    // The selection is given as 2 and 0, and the text still follows the order of the log, with a
    // line break after each line, the last included.
    EXPECT_EQ(SelectedLogText(lines, {2, 0}), lines[0] + "\n" + lines[2] + "\n");
    EXPECT_EQ(SelectedLogText(lines, {}), "");
    EXPECT_TRUE(Key(kKeyA, true));
    EXPECT_EQ(dialog->GetLog()->GetSelections().size(), 3u);
    EXPECT_TRUE(Key(kKeyA, true));
    EXPECT_EQ(dialog->GetLog()->GetSelections().size(), 3u) << "select-all selects, it does not toggle";
    // This is Ctrl and C, two letters after A in the key codes.
    EXPECT_TRUE(Key(kKeyA + 2, true));
    // Holds if the plain A is not taken, or if it is taken and leaves the selection as it is; what
    // it rules out is a plain A that empties the selection.
    EXPECT_FALSE(Key(kKeyA, false) && dialog->GetLog()->GetSelections().empty());
}

TEST_F(IntegrityDialog, AConfirmedCancelStopsWithoutTheClosingLine) {
    ManyOrphans();
    dialog->Start(false, false);
    dialog->OnCancelClick();
    // The question is the newest overlay; "yes" answers 1.
    auto* ask = dynamic_cast<Dialog*>(base.GetOverlays().back());
    ASSERT_NE(ask, nullptr);
    // Without a question the newest overlay would be the check dialog itself, and the cast above
    // would succeed on it. This comparison tells the two apart.
    ASSERT_NE(ask, dialog);
    ask->Close(1);
    RunToEnd();
    EXPECT_FALSE(dialog->IsRunning());
    // Findings made before the cancel may be in the log; the closing line would claim a check that
    // went through to the end.
    for (const std::string& line : dialog->GetLogLines())
        EXPECT_EQ(line.find("Check finished"), std::string::npos);
    EXPECT_TRUE(dialog->GetOkButton()->IsEnabled());
}

// Escape, as the window sends it to the dialog that holds the keys: while
// the check runs it asks as Cancel does, and Escape on the question closes
// only the question, the check running on; once the run has ended it is OK.
TEST_F(IntegrityDialog, EscapeAsksWhileTheCheckRunsAndIsOkOnceItHasEnded) {
    // Sends the key down and up through the base and not to the dialog, so the base decides which
    // overlay gets them. That is how the second Escape reaches the question and not the dialog
    // under it.
    const auto escape = [this] {
        for (const int32_t type : {kEventKeyDown, kEventKeyUp}) {
            Event key(type, nullptr);
            key.key = kKeyEscape;
            base.ProcessEvent(&key);
        }
    };
    ManyOrphans();
    dialog->Start(false, false);
    escape();
    // The check dialog is no MessageDialog, so the cast fails if Escape opened nothing.
    auto* ask = dynamic_cast<MessageDialog*>(base.GetOverlays().back());
    ASSERT_NE(ask, nullptr) << "the question of Cancel";
    EXPECT_TRUE(base.HasOverlay(dialog));
    escape();
    EXPECT_FALSE(base.HasOverlay(ask)) << "Escape answered the question";
    EXPECT_TRUE(base.HasOverlay(dialog)) << "and only the question";
    EXPECT_TRUE(results.empty());
    RunToEnd();
    ASSERT_FALSE(dialog->GetLogLines().empty());
    EXPECT_TRUE(IsTimedLine(dialog->GetLogLines().back(), "Check finished")) << "the answer No let it run";
    // The run is over, so this Escape counts as OK and gives 1, the same result as a click on the
    // button.
    escape();
    EXPECT_EQ(results, std::vector<char>{1});
    EXPECT_FALSE(base.HasOverlay(dialog));
    dialog = nullptr;
}

TEST_F(IntegrityDialog, ClosingUnderARunningCheckWaitsForTheWorker) {
    ManyOrphans();
    dialog->Start(false, true);
    // Returns only when the worker has let go of the data: the check for a free data root follows
    // with no waiting and no events in between.
    base.RemoveOverlay(dialog);
    dialog = nullptr;
    EXPECT_FALSE(IsDataRootBusy());
    // Delivers what the run has posted, now that its dialog is gone. The end of a run must not
    // depend on a dialog that is still there.
    DispatchPostedEvents();
}

} // namespace
