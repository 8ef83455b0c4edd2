/*
 * Takes the place of the screen and the game, so that what the console draws and asks for can be
 * compared as plain data. The canvas appends shapes and texts to vectors, and the host answers
 * questions from public fields and notes requests as strings in calls. The ConsoleTest fixture
 * registers both through global setters before a test and takes them away afterwards. Its helpers
 * put a line into the console, let it parse and execute, and read the answer back as UTF-8.
 */
#pragma once

// What the console's and overlays' tests share: a canvas that records what
// is drawn (text as text, with a fixed glyph width and line height), and a
// host over a small game root that notes what the commands ask of the game.

#include "../../data/schema/tests/GameDataBuilder.h"

#include "data/schema/GameTables.h"
#include "debug/ConsoleHost.h"
#include "debug/DebugCanvas.h"
#include "debug/TTextConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace consoletest {

// Fills and outlines share one list, which keeps the order in which they were drawn; the outline
// flag tells them apart.
struct DrawnRect {
    TRect rect;
    uint32_t color;
    float alpha;
    bool outline;
};
struct DrawnText {
    std::string text;
    wxPoint position;
};
struct DrawnLine {
    wxPoint from, to;
    uint32_t color;
};

// Sizes are public fields that a test may change before it draws. With the values here a text of
// four characters is 32 wide and a line is 10 high, so expected positions can be worked out by
// hand.
class RecordingCanvas : public TDebugCanvas {
public:
    int32_t width = 1280, height = 720;
    int32_t lineHeight = 10;
    int32_t glyphWidth = 8;
    // Set to 0, this acts as a canvas without fonts: the line height becomes 0 and SelectFont
    // leaves the index alone.
    int64_t fonts = 2;
    int32_t textures = 0;
    std::vector<DrawnRect> rects;
    std::vector<DrawnText> texts;
    std::vector<DrawnLine> lines;
    std::vector<std::vector<wxPoint>> polygons;
    // Grows together with polygons: entry i here is the colour of polygon i.
    std::vector<uint32_t> polygonColors;
    // Triangles leave only their colour behind; their corners are not kept.
    std::vector<uint32_t> triangleColors;
    int32_t projections = 0;
    int32_t batches = 0;

    // Forgets what was drawn but keeps the sizes and the font and texture counts, so a test can
    // compare two frames under the same settings.
    void Clear() {
        rects.clear();
        texts.clear();
        lines.clear();
        polygons.clear();
        polygonColors.clear();
        triangleColors.clear();
        projections = batches = 0;
    }
    // polygonColors is left out, since it would count each polygon twice. Projections and batches
    // are not shapes and do not count either.
    size_t DrawCount() const {
        return rects.size() + texts.size() + lines.size() + polygons.size() + triangleColors.size();
    }
    // Compares whole texts; a part of a drawn text is not found.
    bool HasText(const std::string& text) const {
        for (const DrawnText& drawn : texts)
            if (drawn.text == text) return true;
        return false;
    }
    // The pointers lead into rects, so use them before the next rectangle is drawn or Clear is
    // called: both can invalidate them.
    std::vector<const DrawnRect*> Fills(uint32_t color) const {
        std::vector<const DrawnRect*> found;
        for (const DrawnRect& drawn : rects)
            if (!drawn.outline && drawn.color == color) found.push_back(&drawn);
        return found;
    }

    int32_t ScreenWidth() override { return width; }
    int32_t ScreenHeight() override { return height; }
    void FillRect(const TRect& rect, uint32_t color, float alpha) override {
        rects.push_back({rect, color, alpha, false});
    }
    void DrawRectOutline(const TRect& rect, uint32_t color, float alpha) override {
        rects.push_back({rect, color, alpha, true});
    }
    void DrawLine(const wxPoint& from, const wxPoint& to, uint32_t color, float) override {
        lines.push_back({from, to, color});
    }
    void DrawPolygon(const std::vector<wxPoint>& points, uint32_t color, float) override {
        polygons.push_back(points);
        polygonColors.push_back(color);
    }
    void FillTriangle(const wxPoint&, const wxPoint&, const wxPoint&, uint32_t color, float) override {
        triangleColors.push_back(color);
    }
    void SetupProjection() override { ++projections; }
    void BeginLines() override { ++batches; }
    void EndLines() override {}
    int64_t FontCount() override { return fonts; }
    void SelectFont(int32_t& index) override {
        // Wraps the caller's index into the fonts there are: with 2 fonts, 5 becomes 1. The check
        // keeps the remainder from dividing by zero.
        if (fonts > 0) index = int32_t(index % fonts);
    }
    int32_t LineHeight() override { return fonts > 0 ? lineHeight : 0; }
    int32_t TextWidth(const wxString& text) override { return glyphWidth * int32_t(text.Len()); }
    void DrawText(const wxString& text, const wxPoint& position, float) override {
        texts.push_back({text.ToUtf8(), position});
    }
    // Leaves the lines as they came, so long texts reach DrawText in one piece.
    void WrapLines(std::vector<wxString>&, int32_t) override {}
    int32_t TextureCount() override { return textures; }
    // Reports that no texture was drawn and records nothing, whatever TextureCount answers.
    bool DrawTexture(int32_t, wxPoint&, uint32_t, float, float, const wxPoint&, wxString&) override { return false; }
};

// A game of a hall and a yard, two characters, two items, a condition and
// a value; the host notes the game's side of each command.
class FixtureHost : public TConsoleHost {
public:
    // Declared first, so it is destroyed after the handles below that refer to its objects.
    TTessarlineGame root;
    TTesObjRef hero, oldMan, hall, yard, door, bench, key, coin, condition, score, action, outfit;
    TTesObjRef currentCharacter;
    // Empty until a test sets it, which means that no action is running.
    TTesObjRef runningAction;
    // One string per noted request, in the order they arrived; questions leave no trace.
    std::vector<std::string> calls;
    int32_t screenWidth = 1280, screenHeight = 720;

    FixtureHost() {
        using testdata::Make;
        root.GetGameObject().SetPoint(xn::GameWindowResolution, wxPoint(1280, 720), kSetAlways);
        hero = Make(root, eCharacters, "Hero");
        oldMan = Make(root, eCharacters, "Old Man");
        hall = Make(root, eScenes, "Hall");
        yard = Make(root, eScenes, "Yard");
        door = Make(root, eObjects, "Big Door");
        bench = Make(root, eObjects, "Bench");
        key = Make(root, eObjects, "Key");
        coin = Make(root, eObjects, "Coin");
        // Key and Coin lie in the same table as Big Door and Bench; only this flag makes them
        // items.
        key.SetBool(xn::ObjectIsItem, true, kSetAlways);
        coin.SetBool(xn::ObjectIsItem, true, kSetAlways);
        door.SetPoint(xn::ObjectPosition, wxPoint(100, 200), kSetAlways);
        // Hall holds Bench and then Big Door. Key, Coin and the whole of Yard are linked to
        // nothing here.
        testdata::Link(hall, xn::SceneObjects, {bench, door});
        condition = Make(root, eConditions, "Door Open");
        score = Make(root, eValues, "Score");
        action = Make(root, eActions, "Open Door");
        // Made as a child of Hero, through the link that lists a character's outfits.
        outfit = Make(root, eOutfits, "Coat", hero, xn::CharacterOutfits);
        currentCharacter = hero;
    }

    TTessarline* GetGameRoot() override { return &root; }
    void GetScreenSize(int32_t& width, int32_t& height) override {
        width = screenWidth;
        height = screenHeight;
    }
    TTesObjRef GetCurrentCharacter() override { return currentCharacter; }
    // Unlike a scene request, this takes effect at once: the next GetCurrentCharacter returns the
    // new one.
    void SetCurrentCharacter(const TTesObjRef& character) override {
        currentCharacter = character;
        calls.push_back("current " + Name(character));
    }
    // Stays Hall even after RequestSceneChange, which is noted but not carried out.
    TTesObjRef GetActiveScene() override { return hall; }
    void RequestSceneChange(const TTesObjRef& scene) override { calls.push_back("scene " + Name(scene)); }
    void RequestSceneChangeToObject(const TTesObjRef& character, const TTesObjRef& object) override {
        calls.push_back("scene to " + Name(object) + " with " + Name(character));
    }
    void SetCharacterToObject(const TTesObjRef& character, const TTesObjRef& object) override {
        calls.push_back(Name(character) + " to " + Name(object));
    }
    TTesObjRef FindRunningActionByName(const wxString& name) override {
        // The emptiness check comes first, so that an empty handle is never asked for its name.
        // The name must match exactly.
        return !runningAction.IsEmpty() && name.ToUtf8() == runningAction.GetName().c_str() ? runningAction
                                                                                           : TTesObjRef();
    }
    TTesObjRef FindRunningActionById(int32_t id) override {
        return !runningAction.IsEmpty() && runningAction.GetRef().objectId == id ? runningAction : TTesObjRef();
    }
    void StopAction(const TTesObjRef& stopped) override { calls.push_back("stop " + Name(stopped)); }
    void ListRunningActionObjects(TObjectVector& out) override {
        if (!runningAction.IsEmpty()) out.push_back(runningAction);
    }
    void LoadGame(int32_t slot) override { calls.push_back("load bookmark " + std::to_string(slot)); }
    void SaveGame(int32_t slot) override { calls.push_back("save bookmark " + std::to_string(slot)); }
    void LoadFromSavegame(int32_t slot) override { calls.push_back("load savegame " + std::to_string(slot)); }
    // The one line added tells which value of the flag arrived.
    void DumpRunningAnimations(std::vector<wxString>& lines, bool preloadedOnly) override {
        lines.push_back(preloadedOnly ? L"preloaded only" : L"every animation");
    }
    int64_t GetRunningAnimationMemory() override { return 512; }

    static std::string Name(const TTesObjRef& object) { return object.GetName().c_str(); }
};

// A console over the fixture game and the recording canvas.
class ConsoleTest : public ::testing::Test {
protected:
    FixtureHost host;
    RecordingCanvas canvas;
    // Constructed with the fixture, so before SetUp registers the host and the canvas.
    TTextConsole console;

    void SetUp() override {
        SetConsoleHost(&host);
        SetDebugCanvas(&canvas);
    }
    // Both setters were given addresses of members that end with this test, so they are reset
    // before those members go.
    void TearDown() override {
        SetConsoleHost(nullptr);
        SetDebugCanvas(nullptr);
    }

    // Parses without executing, for tests that look at the arguments through Arg.
    void ParseLine(const std::wstring& line) {
        console.inputLine = line;
        console.Parse();
    }
    // The answer lines of one submitted command.
    std::vector<std::string> Run(const std::wstring& line) {
        ParseLine(line);
        console.Execute();
        std::vector<std::string> out;
        for (const wxString& answer : console.outputLines)
            out.push_back(answer.ToUtf8());
        return out;
    }
    // Gives the first answer line only. An empty string comes back when the command answered
    // nothing, so use Run where the number of lines matters.
    std::string Answer(const std::wstring& line) {
        const std::vector<std::string> lines = Run(line);
        return lines.empty() ? std::string() : lines.front();
    }
    std::string Arg(int slot) const { return wxString(console.arguments[slot].c_str()).ToUtf8(); }
};

} // namespace consoletest
