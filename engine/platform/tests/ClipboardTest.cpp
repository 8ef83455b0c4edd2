/*
 * Sends text through TClipboard and back on SDL's dummy video driver, which the fixture starts
 * before each test and stops afterwards.
 */
#include "platform/Clipboard.h"

#include "platform/wxString.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// The clipboard lives in the windowing library's video part; the dummy
// driver keeps it inside the process, so no display is needed.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // GTEST_SKIP returns from here, but TearDown still runs; started_ then stays false and
        // keeps it from quitting a subsystem that never started.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video subsystem: " << SDL_GetError();
        started_ = true;
    }
    void TearDown() override {
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool started_ = false;
};

TEST_F(ClipboardTest, TextGoesInAndOutAsUtf8) {
    TClipboard clipboard;
    // The last character, U+1F600, decodes to the surrogate pair D83D DE00, so the round trip
    // covers more than single units.
    wxString text = wxString::FromCStr("copied \xC3\xA9 \xF0\x9F\x98\x80");
    ASSERT_TRUE(clipboard.Open());
    clipboard.Clear();
    EXPECT_TRUE(clipboard.SetText(text));
    wxString back;
    EXPECT_TRUE(clipboard.IsSupported(1));
    EXPECT_TRUE(clipboard.GetText(back));
    clipboard.Close();
    EXPECT_EQ(back, text);
}

TEST_F(ClipboardTest, EmptyTextClearsTheClipboard) {
    TClipboard clipboard;
    clipboard.SetText(wxString::FromCStr("something"));
    EXPECT_TRUE(clipboard.SetText(wxString()));
    // Filled beforehand, so a GetText that returned true without writing would fail the emptiness
    // check.
    wxString back = wxString::FromCStr("old");
    EXPECT_TRUE(clipboard.GetText(back));
    EXPECT_TRUE(back.IsEmpty());
}

} // namespace
