// The desktop's chooser itself on the test's own virtual display, driven with
// xdotool as an author would: find it by its title, then Return, Escape or
// Ctrl+L and a typed path.

#include "filedialog/nfd_gtk.h"
#include "platform/tests/TestDeadline.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool HaveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    pclose(pipe);
    return out;
}

// What the driver saw of the dialog and does to it, on a thread of its own
// while the chooser's modal loop runs. It looks for the chooser and closes
// one its steps left open until the chooser's call has returned: a chooser
// that shows late on a loaded machine fails its test instead of hanging it
// in the modal loop.
struct ChooserDriver {
    ChooserDriver(std::string title, std::vector<std::string> steps)
        : title(std::move(title)), steps(std::move(steps)) {}

    std::string title;
    // xdotool commands, one a run: "type" takes all that follows it as text.
    std::vector<std::string> steps;
    unsigned long window = 0;
    unsigned long transientFor = 0;
    struct {
        int x = 0, y = 0, width = 0, height = 0;
    } place;
    std::thread thread;
    std::atomic<bool> returned{false};

    void Start() {
        thread = std::thread([this] {
            window = FindShown();
            if (window == 0) return;
            ReadTransientHint();
            const std::string id = std::to_string(window);
            ReadPlace();
            // The chooser fills its list after it shows; keys before that can be lost.
            WaitUntilStill();
            Run("timeout 10 xdotool windowfocus --sync " + id);
            RunSteps();
            FinishOrClose(id);
        });
    }
    // Each step's effect (an entry shown, a path completed) is drawn before
    // the next step's keys go.
    void RunSteps() {
        for (const std::string& step : steps) {
            Run("timeout 20 xdotool " + step);
            WaitUntilStill();
        }
    }
    // The chooser's place on the screen, without a window manager the same
    // until it closes.
    void ReadPlace() {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) return;
        XWindowAttributes attributes{};
        Window child = 0;
        if (XGetWindowAttributes(display, window, &attributes) != 0 &&
            XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &place.x, &place.y,
                                  &child)) {
            place.width = attributes.width;
            place.height = attributes.height;
        }
        XCloseDisplay(display);
    }
    // What the screen shows where the chooser is; read from the root window,
    // which stays when the chooser closes (its own would then be an X error).
    std::string Picture(Display* display) const {
        const int screenWidth = DisplayWidth(display, DefaultScreen(display));
        const int screenHeight = DisplayHeight(display, DefaultScreen(display));
        const int x = std::max(place.x, 0), y = std::max(place.y, 0);
        const int width = std::min(place.width, screenWidth - x),
                  height = std::min(place.height, screenHeight - y);
        if (width <= 0 || height <= 0) return {};
        XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, unsigned(width),
                                  unsigned(height), AllPlanes, ZPixmap);
        if (image == nullptr) return {};
        std::string bytes(image->data, size_t(image->bytes_per_line) * size_t(image->height));
        XDestroyImage(image);
        return bytes;
    }
    // Until the chooser's picture has held still for a while (a text cursor
    // blinks slower than that), or it closed, or the time has passed: then
    // the keys go anyway and the steps' repeats make up for lost ones.
    void WaitUntilStill() {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) return;
        const auto until = testdeadline::DeadlineIn(10000);
        std::string last = Picture(display);
        auto since = std::chrono::steady_clock::now();
        while (!returned && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            std::string now = Picture(display);
            if (now != last) {
                last = std::move(now);
                since = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - since >= std::chrono::milliseconds(250)) {
                break;
            }
        }
        XCloseDisplay(display);
    }
    // The chooser's window, searched for until it shows; 0 when its call
    // returned without one.
    unsigned long FindShown() {
        const std::string search = "timeout 2 xdotool search --sync --onlyvisible --name '^" + title + "$'";
        const auto began = std::chrono::steady_clock::now();
        while (!returned) {
            const unsigned long found =
                std::strtoul(Run(search + " 2>/dev/null | head -n1").c_str(), nullptr, 10);
            if (found == 0) continue;
            // How long a chooser takes to show is what a slow run's log needs.
            const auto waited = std::chrono::steady_clock::now() - began;
            std::fprintf(stderr, "chooser '%s' shown after %ld ms\n", title.c_str(),
                         long(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count()));
            return found;
        }
        return 0;
    }
    // Polled until the call returns or the time, stretched by the machine's
    // factor, has passed.
    bool ReturnedWithin(int ms) {
        const auto until = testdeadline::DeadlineIn(ms);
        while (!returned && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return returned;
    }
    // On a loaded machine the chooser may take keys before its widgets are
    // ready for them and lose them: steps it did not act on are given again,
    // twice at most. A chooser still open then gets an Escape every few
    // seconds.
    void FinishOrClose(const std::string& id) {
        for (int again = 0; again < 2 && !ReturnedWithin(3000); ++again) {
            Run("timeout 10 xdotool windowfocus --sync " + id);
            RunSteps();
        }
        while (!ReturnedWithin(3000))
            if (!Run("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null").empty())
                Run("timeout 10 xdotool windowfocus --sync " + id + " key Escape");
    }
    void ReadTransientHint() {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) return;
        Window parent = 0;
        if (XGetTransientForHint(display, window, &parent)) transientFor = parent;
        XCloseDisplay(display);
    }
    // Once the chooser's call has returned.
    void Join() {
        returned = true;
        thread.join();
    }
};

class NfdGtkChooser : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("NO_AT_BRIDGE", "1", 1);
        setenv("GDK_BACKEND", "x11", 1);
        // The chooser keeps its settings in memory: a test has no desktop bus.
        setenv("GSETTINGS_BACKEND", "memory", 1);
        // Its list of recent files goes to a folder of the tests, not the
        // user's; GTK may write it as late as the process's end, so it stays.
        setenv("XDG_DATA_HOME", (fs::temp_directory_path() / "tes-chooser-data").c_str(), 1);
    }
    void SetUp() override {
        if (!HaveXdotool()) GTEST_SKIP() << "xdotool is not installed: the chooser cannot be driven";
        dir = fs::temp_directory_path() / ("tes-chooser-" + std::to_string(getpid()));
        fs::create_directories(dir / "gfx");
        std::ofstream(dir / "gfx" / "a.png") << "png";
        std::ofstream(dir / "gfx" / "b.png") << "png";
    }
    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(NfdGtkChooser, ReturnAcceptsTheFileJoinedFromStartFolderAndName) {
    // The start folder without its closing "/": the chooser still selects a file inside it.
    ChooserDriver driver("Pick a picture", {"key Return"});
    driver.Start();
    char* path = nullptr;
    const nfd_result result =
        nfd_open_dialog("png", (dir / "gfx").c_str(), "a.png", "Pick a picture", nullptr, &path);
    driver.Join();
    ASSERT_NE(driver.window, 0u) << "the chooser did not show";
    ASSERT_EQ(result, NFD_OKAY) << nfd_get_error();
    EXPECT_EQ(std::string(path), (dir / "gfx" / "a.png").string());
    nfd_free(path);
}

TEST_F(NfdGtkChooser, ATypedPathIsChosenAndEscapeCancels) {
    const std::string typed = (dir / "gfx" / "b.png").string();
    // Ctrl+A: given again, the path replaces what a first try left in the entry.
    ChooserDriver accept("Typed", {"key ctrl+l", "key ctrl+a", "type --delay 20 '" + typed + "'", "key Return"});
    accept.Start();
    char* path = nullptr;
    // In a folder: without one the chooser opens on its recent files, whose
    // list drops keys until it is loaded (GTK says a widget was not realized).
    const nfd_result accepted = nfd_open_dialog("png", dir.c_str(), nullptr, "Typed", nullptr, &path);
    accept.Join();
    ASSERT_EQ(accepted, NFD_OKAY) << nfd_get_error();
    EXPECT_EQ(std::string(path), typed);
    nfd_free(path);

    // Without a title of its caller's the chooser is named for what it does.
    ChooserDriver untitled("Open File", {"key Escape"});
    untitled.Start();
    path = nullptr;
    EXPECT_EQ(nfd_open_dialog("png", dir.c_str(), nullptr, nullptr, nullptr, &path), NFD_CANCEL);
    untitled.Join();
    EXPECT_NE(untitled.window, 0u) << "the untitled chooser found by its name";

    ChooserDriver cancel("Open Files", {"key Escape"});
    cancel.Start();
    nfd_path_set set;
    EXPECT_EQ(nfd_open_dialog_multiple("png", dir.c_str(), nullptr, nullptr, &set), NFD_CANCEL);
    cancel.Join();
    EXPECT_NE(cancel.window, 0u);
}

TEST_F(NfdGtkChooser, SaveProposesTheNameInTheStartFolder) {
    ChooserDriver driver("Save File", {"key Return"});
    driver.Start();
    char* path = nullptr;
    const nfd_result result = nfd_save_dialog("tes", (dir / "gfx").c_str(), "game.tes", nullptr, &path);
    driver.Join();
    ASSERT_EQ(result, NFD_OKAY) << nfd_get_error();
    EXPECT_EQ(std::string(path), (dir / "gfx" / "game.tes").string());
    nfd_free(path);
}

TEST_F(NfdGtkChooser, TheDialogIsTransientForTheEditorsWindow) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("editor", 0, 0, 320, 200, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    const unsigned long editor = NfdX11WindowOf(window);
    EXPECT_NE(editor, 0u);

    ChooserDriver driver("Select folder", {"key Escape"});
    driver.Start();
    char* path = nullptr;
    EXPECT_EQ(nfd_pick_folder(dir.c_str(), window, &path), NFD_CANCEL);
    driver.Join();
    EXPECT_EQ(driver.transientFor, editor);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The top-level window of that name on the display; 0 when none shows.
Window TopLevelNamed(Display* display, const std::string& name) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* title = nullptr;
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, children[i], &attributes) == 0 ||
            attributes.map_state != IsViewable)
            continue;
        if (XFetchName(display, children[i], &title) != 0 && title != nullptr && name == title)
            found = children[i];
        if (title != nullptr) XFree(title);
    }
    if (children != nullptr) XFree(children);
    return found;
}

// On a display without a window manager (as the tests' own) the chooser
// lies inside the screen and has the keyboard by itself: its default size was
// taller than a 768-pixel screen, and keys went to the window behind it. The
// Escape typed through the X server's keyboard reaches it and cancels it.
TEST(NfdGtkBareDisplay, TheChooserFitsTheScreenAndHasTheKeys) {
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    struct Seen {
        bool shown = false, focused = false;
        int x = 0, y = 0, width = 0, height = 0, screenWidth = 0, screenHeight = 0;
    } seen;
    // Until the chooser's call returns, the driver looks for it and then
    // closes it: shown late, it fails the test instead of hanging it.
    std::atomic<bool> returned{false};
    std::thread driver([&seen, &returned] {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) return;
        seen.screenWidth = DisplayWidth(display, DefaultScreen(display));
        seen.screenHeight = DisplayHeight(display, DefaultScreen(display));
        Window chooser = 0;
        while (chooser == 0 && !returned) {
            chooser = TopLevelNamed(display, "Fitted");
            if (chooser == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        seen.shown = chooser != 0;
        // It is fitted and focused just after it maps.
        for (int i = 0; chooser != 0 && i < 200; ++i) {
            Window focus = 0, child = 0;
            int revert = 0;
            XGetInputFocus(display, &focus, &revert);
            XWindowAttributes attributes{};
            XGetWindowAttributes(display, chooser, &attributes);
            XTranslateCoordinates(display, chooser, DefaultRootWindow(display), 0, 0, &seen.x, &seen.y,
                                  &child);
            seen.width = attributes.width;
            seen.height = attributes.height;
            seen.focused = focus == chooser;
            if (seen.focused && seen.y + seen.height <= seen.screenHeight) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The chooser fills its list after it shows; keys before that can be lost.
        for (int i = 0; chooser != 0 && !returned; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (TopLevelNamed(display, "Fitted") == 0) continue;
            // Not focused, the keys would reach nothing: the test fails, the chooser still closes.
            if (i == 6) XSetInputFocus(display, chooser, RevertToParent, CurrentTime);
            const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
            XTestFakeKeyEvent(display, escape, True, CurrentTime);
            XTestFakeKeyEvent(display, escape, False, CurrentTime);
            XSync(display, False);
        }
        XCloseDisplay(display);
    });
    const fs::path dir = fs::temp_directory_path();
    char* path = nullptr;
    const nfd_result result = nfd_open_dialog(nullptr, dir.c_str(), nullptr, "Fitted", nullptr, &path);
    returned = true;
    driver.join();
    ASSERT_TRUE(seen.shown) << "the chooser did not show";
    EXPECT_EQ(result, NFD_CANCEL);
    EXPECT_TRUE(seen.focused) << "the chooser has the keyboard";
    EXPECT_GE(seen.x, 0);
    EXPECT_GE(seen.y, 0);
    EXPECT_LE(seen.x + seen.width, seen.screenWidth) << seen.width << " wide";
    EXPECT_LE(seen.y + seen.height, seen.screenHeight) << seen.height << " high on " << seen.screenHeight;
}

// 0 when "%g" writes what it should: "0.5" after a chooser, "0,5" after the
// locale is taken from the environment.
int ChooseUnderCommaLocale(const fs::path& locales, bool chooser) {
    setenv("LOCPATH", locales.c_str(), 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    bool cancelled = true;
    if (chooser) {
        ChooserDriver driver("Locale", {"key Escape"});
        driver.Start();
        char* path = nullptr;
        cancelled = nfd_open_dialog(nullptr, nullptr, nullptr, "Locale", nullptr, &path) == NFD_CANCEL;
        driver.Join();
    } else {
        setlocale(LC_ALL, "");
    }
    char text[32];
    snprintf(text, sizeof text, "%g", 0.5);
    return cancelled && std::string(text) == (chooser ? "0.5" : "0,5") ? 0 : 1;
}

// GTK would set the process locale from the environment on its first start;
// under a decimal-comma locale every "%g" of the editor's commands then
// writes "0,5". A fresh process, so that this start is GTK's first.
TEST(NfdGtkLocale, AChooserLeavesTheNumberFormatAlone) {
    if (!HaveXdotool()) GTEST_SKIP() << "xdotool is not installed: the chooser cannot be driven";
    // The death tests' children run this test again from its start: they
    // find the parent's locale through the environment.
    if (getenv("TES_TEST_LOCALES") == nullptr)
        setenv("TES_TEST_LOCALES", (fs::temp_directory_path() / ("tes-locales-" + std::to_string(getpid()))).c_str(), 1);
    const fs::path locales = getenv("TES_TEST_LOCALES");
    fs::create_directories(locales);
    const std::string made = "localedef -i de_DE -f UTF-8 '" + (locales / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
    if (!fs::exists(locales / "de_DE.UTF-8") && std::system(made.c_str()) != 0) {
        fs::remove_all(locales);
        GTEST_SKIP() << "localedef cannot make the comma locale de_DE.UTF-8";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(_exit(ChooseUnderCommaLocale(locales, true)), ::testing::ExitedWithCode(0), "");
    // The locale itself works: set from the environment it writes the comma.
    EXPECT_EXIT(_exit(ChooseUnderCommaLocale(locales, false)), ::testing::ExitedWithCode(0), "");
    fs::remove_all(locales);
}

} // namespace
