/*
 * Checks that an environment variable decides whether message boxes are shown, and that with the
 * box turned off its title and text go to standard error. Both tests change the process's own
 * environment, so they share a fixture that unsets the variable afterwards.
 */
#include "platform/MessageBox.h"
#include "platform/wxString.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The variable is the process's: each case sets it and the test leaves it unset.
struct MessageBoxSetting : testing::Test {
    void TearDown() override { unsetenv(kNoMessageBoxVariable); }
};

TEST_F(MessageBoxSetting, AnyValueButEmptyOrZeroTurnsTheBoxOff) {
    struct Case {
        const char* value; // null: not set
        bool shown;
    };
    for (const Case c :
         {Case{nullptr, true}, Case{"", true}, Case{"0", true}, Case{"1", false}, Case{"yes", false}}) {
        SCOPED_TRACE(c.value == nullptr ? "<unset>" : c.value);
        if (c.value == nullptr)
            unsetenv(kNoMessageBoxVariable);
        else
            setenv(kNoMessageBoxVariable, c.value, 1);
        EXPECT_EQ(MessageBoxesEnabled(), c.shown);
    }
}

TEST_F(MessageBoxSetting, WithoutTheBoxTitleAndTextGoToStandardError) {
    setenv(kNoMessageBoxVariable, "1", 1);
    testing::internal::CaptureStderr();
    // Title and text are joined by a colon and a blank; the text's inner line break stays and ä
    // becomes the bytes C3 A4.
    ShowMessageBox(wxString(L"Init failed"), wxString(L"Two\nlines \u00e4"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Init failed: Two\nlines \xc3\xa4\n");
}

} // namespace
