// The game's part of the Lua library: the `system` table's values, switches
// and guards, the audio containers' method defaults, and the timed callbacks
// the main loop runs.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/control/ConfigFile.h"
#include "game/control/GameLuaLibrary.h"
#include "game/control/PlayerState.h"
#include "game/control/TCursorControl.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/control/tests/LuaEval.h"
#include "game/objects/ObjectConstruction.h"
#include "game/objects/TObject.h"
#include "game/scenes/TDialogDisplay.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaFrameCalls.h"
#include "lua/LuaHooks.h"
#include "lua/LuaRunners.h"
#include "lua/LuaState.h"
#include "lua/NetworkDownloads.h"
#include "lua/tests/LocalHttpServer.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "render/tests/PictureFiles.h"
#include "sound/TSoundFFMPEG.h"
#include "text/FXTag.h"
#include "text/TextMarkup.h"
#include "sound/TMoviePlayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using controltest::TestClock;

// Runs each test against a real Lua state opened on the control's game, with the game library
// registered in it. The state lives strictly inside the control's lifetime: it is set up after the
// base fixture has built the control and closed before the base fixture takes it down. Lua
// callbacks record what they did in the global table `calls`, and the C++ side reads it back as
// text through Eval.
class GameLuaLibrary : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        ASSERT_TRUE(SetupLuaEnvironment(control->GetGame(), L"", L""));
        RegisterGameLuaLibrary(EngineLuaState());
        ASSERT_TRUE(RunLuaString("calls = {}"));
    }
    void TearDown() override {
        CloseLuaState();
        GameControlTest::TearDown();
    }
    std::string Eval(const std::string& expression) { return controltest::EvalLua(expression); }
    // The error a chunk raises, or "(none)".
    std::string ErrorOf(const std::string& chunk) {
        // On success pcall returns only `true`, because the wrapped chunk has no `return`, so
        // select(2, ...) yields nothing and the `or` turns that into '(none)'. On an error the
        // second result is the message itself.
        return Eval("select(2, pcall(function() " + chunk + " end)) or '(none)'");
    }
    void Frame(uint64_t frameTime) {
        // The clock moves first, so the pass that follows already sees the new time. Frame(0) runs
        // one pass without any time going by.
        TestClock::now += frameTime;
        control->MainLoop();
    }
};

TEST_F(GameLuaLibrary, SystemReadsItsFixedValuesAndStoresNothing) {
    EXPECT_EQ(Eval("system.build"), "1251");
    EXPECT_EQ(Eval("system.version"), "5.3.7");
    // The assignment must succeed without an error even though the value is dropped, which the
    // next line shows.
    ASSERT_TRUE(RunLuaString("system.unknownKey = 5"));
    EXPECT_EQ(Eval("tostring(system.unknownKey)"), "nil");
    // `next` looks at raw entries only, so nil here means that values such as system.build are
    // answered by the metatable and not stored in the table.
    EXPECT_EQ(Eval("tostring(next(system))"), "nil") << "the table itself stays empty";
    EXPECT_EQ(Eval("tostring(system.__index == getmetatable(system).__index)"), "true");
    EXPECT_EQ(Eval("tostring(system[3])"), "nil");
}

TEST_F(GameLuaLibrary, NumbersWithoutAnIntegralValueCountAsZero) {
    // The position starts at 3 so that the later 0 tells the cases apart: 2.5 is neither cut to 2
    // nor ignored, which would leave 3.
    ASSERT_TRUE(RunLuaString("system.dialogScrollPosition = 3"));
    EXPECT_EQ(control->GetDialogDisplay().GetScrollPosition(), 3);
    ASSERT_TRUE(RunLuaString("system.dialogScrollPosition = 2.5"));
    EXPECT_EQ(control->GetDialogDisplay().GetScrollPosition(), 0);
    EXPECT_EQ(Eval("system.dialogScrollPosition"), "0");
}

TEST_F(GameLuaLibrary, CursorTakesEngineObjectsOnly) {
    const TTesObjRef before = control->GetCursorControl()->GetCurrentCursor();
    // A plain number is passed over without an error and the cursor stays; a sprite, further down,
    // raises one.
    ASSERT_TRUE(RunLuaString("system.cursor = 5"));
    EXPECT_EQ(control->GetCursorControl()->GetCurrentCursor(), before);
    EXPECT_NE(ErrorOf("system.cursor = createSprite('s')").find("TessarlineObject expected"), std::string::npos);
}

// Scripts read the mode as 0 windowed, 1 desktop full screen, 2 a display
// mode of its own, and write it in the same numbering.
TEST_F(GameLuaLibrary, WindowModeIsWrittenInTheNumberingItIsReadIn) {
    // SDL needs a video driver to make even a hidden window, so on a machine without one the test
    // is skipped and does not fail.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("mode", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    graphics->SetWindow(window);
    EXPECT_EQ(Eval("system.windowMode"), "0");
    ASSERT_TRUE(RunLuaString("system.windowMode = 1"));
    // SDL_WINDOW_FULLSCREEN_DESKTOP is made of two bits, one of them shared with
    // SDL_WINDOW_FULLSCREEN. Comparing the masked flags with the whole constant makes sure that it
    // is desktop full screen; a test for non-zero would also accept a display mode of its own.
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP, uint32_t(SDL_WINDOW_FULLSCREEN_DESKTOP));
    EXPECT_EQ(Eval("system.windowMode"), "1");
    ASSERT_TRUE(RunLuaString("system.windowMode = system.windowMode"));
    EXPECT_EQ(Eval("system.windowMode"), "1") << "a value read and written back changes nothing";
    ASSERT_TRUE(RunLuaString("system.windowMode = 0"));
    EXPECT_EQ(Eval("system.windowMode"), "0");
    // The renderer side has to let go of the window before it is destroyed, or it would keep a
    // pointer to a dead window.
    graphics->SetWindow(nullptr);
    SDL_DestroyWindow(window);
    // Video stays on, as for the GL tests: SDL's mouse state outlives a quit,
    // and later tests' cursor calls would find it freed.
}

TEST_F(GameLuaLibrary, PauseSwitchesReachTheGameControl) {
    TTesObjRef object = playertest::MakeObject(*control->GetGame(), eObjects, "Lamp");
    // A current object is linked beforehand so that its clearing by pauseEngineUpdate can be seen
    // at all.
    Game().SetLink(xn::GameCurrentObject, object, false);
    ASSERT_TRUE(RunLuaString("system.pauseMainLoops = true system.pauseOnFocusLost = false"));
    EXPECT_TRUE(control->pauseMainLoops);
    EXPECT_FALSE(control->pauseOnFocusLost);
    // Writing this switch has a side effect the others are not checked for: it drops the game's
    // current object, here even though the value written is false.
    ASSERT_TRUE(RunLuaString("system.pauseEngineUpdate = false"));
    EXPECT_FALSE(control->pauseEngineUpdate);
    EXPECT_TRUE(Game().GetLink(xn::GameCurrentObject).IsEmpty()) << "cleared whatever the value";
    ASSERT_TRUE(RunLuaString("system.moviePauseAllowed = false"));
    EXPECT_FALSE(IsMoviePauseAllowed());
    // This switch is reached through free functions and not through the control, so the test turns
    // it on again itself.
    SetMoviePauseAllowed(true);
}

TEST_F(GameLuaLibrary, SystemFunctionsAnswerWithoutDevices) {
    EXPECT_EQ(Eval("system.controllerCount()"), "0") << "no pad is open";
    EXPECT_EQ(Eval("type(system.getDisplayModes())"), "table");
    EXPECT_EQ(Eval("type(system.systemInfo().cpuCores)"), "number");
    // select('#', ...) counts results, so "0" means the function returned nothing at all. A
    // returned nil would count as 1.
    EXPECT_EQ(Eval("select('#', system.controllerGuid(99))"), "0");
    EXPECT_EQ(Eval("select('#', system.readFile('no/such/file.txt'))"), "0");
    // math.type separates Lua's integers from its floats, so a value pushed as 0.0 would answer
    // "float" and fail here.
    for (const char* key : {"savegamesCount", "selectedSavegame", "savegamesScrollPos", "frameTime", "vramUsed"})
        EXPECT_EQ(Eval(std::string("math.type(system.") + key + ")"), "integer") << key;
}

TEST_F(GameLuaLibrary, ReadFileTakesGamePathsInEitherSpelling) {
    std::filesystem::create_directories(work / "notes");
    // The length is given because the text holds a zero byte: 5 + 1 + 5 = 11. Built from the
    // literal alone, the string would end after "hello".
    work.Write("notes/readme.txt", std::string("hello\0world", 11));
    std::filesystem::current_path(work.Path()); // the game's folder; TearDown goes back
    EXPECT_EQ(Eval("#system.readFile('tespath:notes/readme.txt')"), "11") << "binary safe";
    // The four backslashes become two in the Lua source and one in the Lua string, so the second
    // path is notes\readme.txt, without the prefix and with the other separator. Both spellings
    // must give the same bytes.
    EXPECT_EQ(Eval("tostring(system.readFile('tespath:notes/readme.txt') == system.readFile('notes\\\\readme.txt'))"),
              "true");
}

TEST_F(GameLuaLibrary, SetPausedLogsTargetsItCannotPause) {
    const TTesObjRef scene = playertest::MakeObject(*control->GetGame(), eScenes, "Hall");
    SetLuaGlobalObject("hall", scene);
    // Neither a scene object nor a table that is no engine object raises a Lua error, so a script
    // making such a call runs on.
    EXPECT_EQ(ErrorOf("system.setPaused(hall, true)"), "(none)");
    EXPECT_EQ(ErrorOf("system.setPaused({}, true)"), "(none)");
}

TEST_F(GameLuaLibrary, AudioContainerMethodsReachTheSoundSystemWithTheirDefaults) {
    ASSERT_NE(LuaHooks().audioControl, nullptr) << "registered with the system table";
    struct Call {
        int32_t operation, curve, ms;
    };
    // Static because the lambda below must convert to a plain function pointer and therefore
    // cannot capture anything. Being static, the list also survives a repeated run of the test,
    // hence the clear.
    static std::vector<Call> calls;
    calls.clear();
    // The registered hook is kept so that it can be put back once the recording is over.
    auto* const registered = LuaHooks().audioControl;
    LuaHooks().audioControl = [](const TTesObjRef&, int32_t operation, int32_t curve, int32_t ms) {
        calls.push_back({operation, curve, ms});
    };
    SetLuaGlobalObject("bus", playertest::MakeObject(*control->GetGame(), eAudioBusses, "Music"));
    SetLuaGlobalObject("hall", playertest::MakeObject(*control->GetGame(), eScenes, "Hall"));
    ASSERT_TRUE(RunLuaString("bus:stop() bus:start() bus:stopAll(2, 300)"));
    // A scene is refused with an error before the hook is reached, which is why the count below
    // stays at three.
    EXPECT_NE(ErrorOf("hall:stop()").find("expected audio container object"), std::string::npos);
    LuaHooks().audioControl = registered;
    // The size is asserted first, since the checks after it index the list directly.
    ASSERT_EQ(calls.size(), 3u);
    // stop() without arguments arrives as operation 1 with curve 1 over 50 ms. start() arrives as
    // operation 0 with both values 0, and stopAll(2, 300) as operation 2 with its two arguments
    // passed on unchanged.
    EXPECT_EQ((std::vector<int32_t>{calls[0].operation, calls[0].curve, calls[0].ms}),
              (std::vector<int32_t>{1, 1, 50}));
    EXPECT_EQ((std::vector<int32_t>{calls[1].operation, calls[1].curve, calls[1].ms}),
              (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ((std::vector<int32_t>{calls[2].operation, calls[2].curve, calls[2].ms}),
              (std::vector<int32_t>{2, 2, 300}));
}

// The settings a script changes and reads back, with what configSet answers.
TEST_F(GameLuaLibrary, ConfigSetChangesWhatConfigGetReads) {
    // Two of the cases below set the log level, so the former one is kept and put back after the
    // loop.
    const int32_t logLevel = GetLogLevel();
    struct Case {
        const char* set; // the arguments of configSet
        const char* answer; // what configSet returns, "(none)" for nothing
        const char* key;
        const char* read; // configGet afterwards
    };
    // The cases run in order on one state, and later ones build on earlier ones: 'loud' reads back
    // "Error" because the case before it set that level. The answer column is the value handed in,
    // not the one stored: 101 is answered with "101" while the volume stays at 100.
    const Case cases[] = {
        {"'MusicVolume', 40", "40", "MusicVolume", "40"},
        {"'GlobalVolume', 0", "0", "GlobalVolume", "0"},
        {"'SoundVolume', 101", "101", "SoundVolume", "100"}, // out of range: kept
        {"'SpeechVolume', -5", "-5", "SpeechVolume", "100"},
        {"'Intro', false", "false", "Intro", "false"},
        {"'UseTextureCompression', true", "(none)", "UseTextureCompression", "true"},
        {"'LogLevel', 'error'", "error", "LogLevel", "Error"},
        {"'LogLevel', 'loud'", "loud", "LogLevel", "Error"}, // no level: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        // The wrapper takes the results as varargs to tell no result, shown as '(none)', from a
        // returned value. The inner parentheses cut the list to its first value, and tostring
        // makes booleans comparable as text.
        EXPECT_EQ(Eval(std::string("(function(...) return select('#', ...) == 0 and '(none)' or tostring((...)) "
                                   "end)(system.configSet(") + c.set + "))"),
                  c.answer);
        EXPECT_EQ(Eval(std::string("tostring(system.configGet('") + c.key + "'))"), c.read);
    }
    SetLogLevel(logLevel);
    // Read only: a change of these marks them for the writer for the rest of
    // the process (the settings file's tests change them in a child).
    EXPECT_EQ(Eval("tostring(system.configGet('Fullscreen'))"), "false") << "no window";
    EXPECT_EQ(Eval("system.configGet('Resolution')"), "320x240");
    EXPECT_EQ(Eval("system.configGet('Language')"), "");
    // The first case has reached the sound system itself and not just the settings. GlobalVolume
    // 0, set after it, leaves the music volume's own value at 40.
    EXPECT_EQ(control->GetSound()->GetMusicVolume(), 40);
    EXPECT_FALSE(PlayerState().gameSettings.Intro);
    // The player state is shared by the whole process. Without this reset Intro would stay false
    // and the next test, which expects it true, would fail.
    PlayerState().gameSettings = TPlayerSettings();
}

TEST_F(GameLuaLibrary, ConfigKeysAreExactAndValuesTyped) {
    LogCapture log;
    EXPECT_EQ(Eval("select('#', system.configGet('musicvolume'))"), "0") << "keys keep their case";
    EXPECT_EQ(Eval("select('#', system.configSet('Password', 'x'))"), "0") << "not a script's setting";
    EXPECT_NE(log.Text().find("configGet: unknown setting 'musicvolume'"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("configSet: unknown setting 'Password'"), std::string::npos) << log.Text();
    // Lua reads the escape as a zero byte, so the key is six bytes long. A comparison that stopped
    // at the zero would take it for 'Intro' and answer.
    EXPECT_EQ(Eval("select('#', system.configGet('Intro\\0'))"), "0") << "the whole key counts";
    EXPECT_NE(ErrorOf("system.configSet('Intro', 'no')").find("boolean expected"), std::string::npos);
    EXPECT_NE(ErrorOf("system.configSet('MusicVolume', 'loud')").find("number expected"), std::string::npos);
    // A fraction is an error here, whereas system.dialogScrollPosition takes 2.5 as 0.
    EXPECT_NE(ErrorOf("system.configSet('MusicVolume', 2.5)").find("number has no integer representation"),
              std::string::npos);
    EXPECT_NE(ErrorOf("system.configSet('Language', {})").find("string expected"), std::string::npos);
    EXPECT_NE(ErrorOf("system.configGet()").find("bad argument #1"), std::string::npos);
    // None of the refused calls may have changed anything: Intro and the music volume still have
    // the values they started with.
    EXPECT_TRUE(PlayerState().gameSettings.Intro);
    EXPECT_EQ(control->GetSound()->GetMusicVolume(), 100);
}

TEST_F(GameLuaLibrary, APrefixTextGoesBeforeEveryLaidOutText) {
    ASSERT_TRUE(RunLuaString("system.prefixText = 'Ann: '"));
    TTextMarkup markup;
    wxString text(L"Hello<br/>there");
    // The text is rewritten in place: the prefix goes in front and the line break tag becomes a
    // newline.
    ParseTextMarkup(markup, text, -1, nullptr);
    EXPECT_EQ(text.ToUtf8(), "Ann: Hello\nthere");
    // Lua readily converts numbers to strings, so this shows that the type itself is checked: the
    // write raises no error, and the former prefix stays.
    ASSERT_TRUE(RunLuaString("system.prefixText = 5")) << "a number is no prefix";
    EXPECT_EQ(GetTextMarkupPrefix().ToUtf8(), "Ann: ");
    ASSERT_TRUE(RunLuaString("system.prefixText = ''"));
    EXPECT_TRUE(GetTextMarkupPrefix().IsEmpty());
}

TEST_F(GameLuaLibrary, CallbackTweenRisesToOneThenStops) {
    ASSERT_TRUE(RunLuaString("startCallbackTween(1000, function(v) calls[#calls + 1] = v end)"));
    Frame(0);
    // Six frames of 250 make 1500, past the tween's 1000. The function is called at 0, 250, 500,
    // 750 and 1000, which makes five, and the frames at 1250 and 1500 add nothing.
    for (int i = 0; i < 6; ++i)
        Frame(250);
    EXPECT_EQ(Eval("#calls"), "5") << "0 at the start, four frames up to the end, none after";
    // The ".0" is how Lua prints a float: the last value is exactly one, not merely close to it.
    EXPECT_EQ(Eval("calls[#calls]"), "1.0");
    // Only the rising order is checked, so the shape of the curve between 0 and 1 is left open.
    EXPECT_EQ(Eval("tostring(calls[1] < calls[2] and calls[2] < calls[3])"), "true");
}

TEST_F(GameLuaLibrary, LoopingTweenStopsAtItsFirstError) {
    ASSERT_TRUE(RunLuaString("n = 0 startCallbackTween(100, function() n = n + 1 if n == 3 then error('x') end end,"
                             " 17, true)"));
    // Six passes come to 240, well beyond the tween's 100, so only looping would keep it alive
    // that long. The third call raises the error, and n staying at 3 shows that the later passes
    // did not call the function again.
    for (int i = 0; i < 6; ++i)
        Frame(40);
    EXPECT_EQ(Eval("n"), "3");
}

TEST_F(GameLuaLibrary, TimedCallbackArgumentErrors) {
    // The messages are compared whole, so they must come without the chunk name and line that
    // Lua's own error() would put in front.
    EXPECT_EQ(ErrorOf("startCallbackTween(1000, 5)"), "function expected at #2");
    EXPECT_EQ(ErrorOf("setDelay(10, {})"), "param 2 should be string or function");
    // The call answers with the duration it was given.
    EXPECT_EQ(Eval("startCallbackTween(250, function() end)"), "250");
}

TEST_F(GameLuaLibrary, DelaysRunInTheNextPassInInsertionOrder) {
    // The third delay is Lua source in a string and not a function; both kinds are accepted and
    // share one order.
    ASSERT_TRUE(RunLuaString("setDelay(0, function() calls[#calls + 1] = 'a' end)\n"
                             "setDelay(0, function() calls[#calls + 1] = 'b' end)\n"
                             "setDelay(50, \"calls[#calls + 1] = 'text'\")"));
    // A delay of 0 does not run inside setDelay itself but waits for the next pass of the main
    // loop.
    EXPECT_EQ(Eval("#calls"), "0");
    Frame(0);
    EXPECT_EQ(Eval("table.concat(calls, ',')"), "a,b");
    // At 49 the delay of 50 is still one short; the following frame brings the time to exactly 50,
    // which is enough to run it.
    Frame(49);
    EXPECT_EQ(Eval("#calls"), "2");
    Frame(1);
    EXPECT_EQ(Eval("table.concat(calls, ',')"), "a,b,text");
}

TEST_F(GameLuaLibrary, TweensAndDelaysWaitWhileTheEngineUpdateIsPaused) {
    ASSERT_TRUE(RunLuaString("setDelay(0, function() calls[#calls + 1] = 'late' end)"));
    control->pauseEngineUpdate = true;
    // The delay is due at once and 100 goes by, yet nothing may run while the update is paused.
    Frame(100);
    EXPECT_EQ(Eval("#calls"), "0");
    control->pauseEngineUpdate = false;
    // The waiting delay is not lost: it runs once in the first pass after the pause.
    Frame(16);
    EXPECT_EQ(Eval("#calls"), "1");
}

// A movie whose file cannot play: open until the first draw ends it.
TEST_F(GameLuaLibrary, AMovieTakesItsColourAndAnswersNothingOnceEnded) {
    // Opening does not fail for a missing file. The script gets a movie object that can be
    // coloured and paused until a draw tries to play it.
    ASSERT_TRUE(RunLuaString("movie = movieOpen('tespath:no/such/clip.mp4')\n"
                             "movie.color = {255, 0, 0}"));
    ASSERT_FALSE(MoviePlayers().empty());
    // The newest player is the last in the list. The pointer is used only before the first draw,
    // since that draw ends the movie.
    const TMoviePlayer* player = MoviePlayers().back();
    ASSERT_NE(player->GetColor(), nullptr);
    // Red lies in the lowest byte, so {255, 0, 0} packs to 0xff with the other bytes 0.
    EXPECT_EQ(*player->GetColor(), 0x000000ffu) << "red, and the missing alpha reads 0";
    EXPECT_EQ(player->GetPath(), "no/such/clip.mp4");
    // pause returns the movie itself, so calls on it can be chained.
    EXPECT_EQ(Eval("tostring(movie:pause() == movie)"), "true");
    EXPECT_EQ(Eval("openedVideos()[#openedVideos()].video"), "no/such/clip.mp4");
    EXPECT_NE(Eval("openedVideos()[#openedVideos()].callstack").find("stack traceback"), std::string::npos);
    // The first draw answers false because it finds that the file cannot play. After that the
    // movie has ended, and the same call returns no value at all.
    EXPECT_EQ(Eval("tostring(movie:draw())"), "false") << "the file does not play";
    for (const char* call : {"movie:draw()", "movie:pause()", "movie:getTime()"})
        EXPECT_EQ(Eval("select('#', " + std::string(call) + ")"), "0") << call;
    // Finishing a movie that has already ended, even twice, must not raise an error.
    ASSERT_TRUE(RunLuaString("movie:finish() movie:finish()"));
    EXPECT_EQ(Eval("select('#', movie:getTime())"), "0");
    // An ended movie answers nothing, but a receiver that never was a movie is an error.
    EXPECT_NE(ErrorOf("movie.draw({})").find("invalid object"), std::string::npos);
}

TEST_F(GameLuaLibrary, PlayObjectMovieOnACharacterDoesNothing) {
    SetLuaGlobalObject("hero", playertest::MakeObject(*control->GetGame(), eCharacters, "Hero"));
    // The size is compared with the one before the call and not with 0, so players left from
    // elsewhere do not matter.
    const size_t before = MoviePlayers().size();
    EXPECT_EQ(ErrorOf("playObjectMovie(hero, 'clip.mp4', false, 1, {x = 0, y = 0}, false)"), "(none)");
    EXPECT_EQ(MoviePlayers().size(), before);
}

// The game control's part for one running object of the test's own.
struct OneObjectHost : TObjectHost {
    void ShowText(const TTesObjRef&, const TTesObjRef&, int32_t, const TTesObjRef&, const wxPoint&, bool) override {}
    bool VideoPlaybackEnabled() const override { return true; }
    // Answers the entity of the one object in `running` and -1 for every other object, or for all
    // of them while `running` is null.
    int32_t GetEntityOfObject(const TTesObjRef& object) const override {
        return running != nullptr && running->GetDataObject() == object ? int32_t(running->GetEntity()) : -1;
    }
    // Not owned. The test points it at a TObject on its stack and has to set it to null before
    // that object goes.
    const TObject* running = nullptr;
};

// A movie started on an object in place of another keeps one registry
// reference to its own finish function, and the one it replaced holds none.
TEST_F(GameLuaLibrary, AReplacedObjectMovieReleasesItsFinishFunction) {
    struct Case {
        const char* name;
        const char* second; // the call after playObjectMovie(crate, 'a.mp4', ..., first)
        int first;          // references to the first function left
        int replacement;    // and to the second one
    };
    // An empty path starts no movie, so the one already running keeps its function (1) and the
    // second function is never referenced (0). In the other two cases the first movie is replaced
    // and its reference must be gone.
    const Case cases[] = {
        {"a movie with a function", "playObjectMovie(crate, 'b.mp4', false, 1, {x = 0, y = 0}, false, second)", 0, 1},
        {"a movie without one", "playObjectMovie(crate, 'b.mp4', false, 1, {x = 0, y = 0}, false)", 0, 0},
        {"no movie (empty path)", "playObjectMovie(crate, '', false, 1, {x = 0, y = 0}, false, second)", 1, 0},
    };
    // The real host is kept, as the local one set in its place dies with this test.
    TObjectHost* const gameHost = GetObjectHost();
    OneObjectHost host;
    SetObjectHost(&host);
    // references() counts how often a function stands directly in the Lua registry. The globals
    // `first` and `second` do not add to it, because they live in the globals table, which is a
    // single entry of the registry.
    ASSERT_TRUE(RunLuaString(R"(
        first = function() end
        second = function() end
        function references(f)
            local count = 0
            for _, value in pairs(debug.getregistry()) do
                if rawequal(value, f) then count = count + 1 end
            end
            return count
        end)"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own crate, and the counts hold only if nothing stays from the round
        // before: the first case ends with one reference to `second`, the next expects none.
        const TTesObjRef data = playertest::MakeObject(*control->GetGame(), eObjects, "Crate");
        TObject object(data);
        host.running = &object;
        SetLuaGlobalObject("crate", data);
        ASSERT_TRUE(RunLuaString("playObjectMovie(crate, 'a.mp4', false, 1, {x = 0, y = 0}, false, first)"));
        ASSERT_EQ(Eval("references(first)"), "1");
        ASSERT_TRUE(RunLuaString(c.second));
        EXPECT_EQ(Eval("references(first)"), std::to_string(c.first));
        EXPECT_EQ(Eval("references(second)"), std::to_string(c.replacement));
        // Cleared before `object` goes out of scope at the end of the round, or the host would
        // look at a destroyed object.
        host.running = nullptr;
    }
    SetObjectHost(gameHost);
}

TEST_F(GameLuaLibrary, DownloadsGoOnWhileTheGameIsPaused) {
    LocalHttpServer server;
    control->pauseEngineUpdate = true;
    control->pauseMainLoops = true;
    // -1 stands for "no answer yet". The callback writes to this local by reference, so the loop
    // below waits for it.
    int64_t received = -1;
    DownloadMemory(server.Url("/ok/200000"), [&received](const TDownloadResult& r) { received = r.size; });
    // The limit uses the real clock, because the test clock moves only by what Frame adds. The
    // short sleep in the loop gives the transfer real time to go on.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (received < 0 && std::chrono::steady_clock::now() < limit) {
        Frame(16);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Running into the limit leaves -1, so a stuck download fails here and does not hang the test.
    EXPECT_EQ(received, 200000);
}

// Scripts read a sprite's picture through the renderer: before, nothing
// answered and every sprite said -1 by -1, whatever its picture.
TEST_F(GameLuaLibrary, SpritesGiveTheSizeAndFirstPartOfTheirPicture) {
    work.Write("wide.png", GradientPng(64, 32));
    const std::string path = work / "wide.png";
    // `m` names a file that does not exist; making the sprite must work all the same, and only its
    // size tells.
    ASSERT_TRUE(
        RunLuaString(("s = createSprite('" + path + "') m = createSprite('" + path + ".missing')").c_str()));
    // Joined as text, integers give "64,32". Floats would read "64.0,32.0" and fail.
    EXPECT_EQ(Eval("s:getSize().x .. ',' .. s:getSize().y"), "64,32");
    EXPECT_EQ(Eval("s:getSize().x .. ',' .. s:getSize().y"), "64,32") << "asked again, from the sprite cache";
    ASSERT_TRUE(RunLuaString("r = s:getInnerRect()"));
    EXPECT_EQ(Eval("r.x .. ',' .. r.y .. ',' .. r.width .. ',' .. r.height"), "0,0,64,32");
    // Only the size is picked out of the sprite's text form, so the rest of the wording may
    // change.
    EXPECT_EQ(Eval("tostring(s):match('width %d+, height %d+')"), "width 64, height 32");
    EXPECT_EQ(Eval("m:getSize().x .. ',' .. m:getSize().y"), "-1,-1");
    // Without a picture there is no rectangle to return, so the call gives no value at all, while
    // getSize still answers with -1 for both sides.
    EXPECT_EQ(Eval("select('#', m:getInnerRect())"), "0");
}

} // namespace
