// The runtime's natives found by the names the binding tables give them.

#include "orlin/runtime/FileNatives.h"
#include "orlin/runtime/PictureNatives.h"
#include "orlin/runtime/RegexNatives.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "orlin/runtime/RuntimeNatives.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Looks natives up by name and checks the function pointers that come back: overloads are told
// apart by the parameter list in the name, a setter by a trailing "=", and an unknown or null name
// gives null. A second test calls a native through such a pointer and follows its failure from
// failLater, through pendingFailure, to the exception thrown by raisePending.
TEST(RuntimeNatives, NamesLeadToTheirNatives) {
    EXPECT_EQ(FindRuntimeNative("Regex::Match"), reinterpret_cast<void*>(&RegexMatch));
    EXPECT_NE(FindRuntimeNative("Regex::Init"), nullptr);
    EXPECT_EQ(FindRuntimeNative("File::Seek(int)"), reinterpret_cast<void*>(&FileSeek));
    EXPECT_EQ(FindRuntimeNative("File::Seek(int,int)"), reinterpret_cast<void*>(&FileSeekFrom));
    EXPECT_EQ(FindRuntimeNative("Picture::Scale"), reinterpret_cast<void*>(&PictureGetScale));
    EXPECT_EQ(FindRuntimeNative("Picture::Scale="), reinterpret_cast<void*>(&PictureSetScale));
    EXPECT_EQ(FindRuntimeNative("Regex::Nothing"), nullptr);
    EXPECT_EQ(FindRuntimeNative(nullptr), nullptr);
}

struct PendingFailure {
    std::string message;
};
std::string pendingFailure;

// The entry raises the failure the native reported after the native has
// released what it made (the leak check sees to that).
TEST(RuntimeNatives, AFailureIsRaisedAfterTheNativeReturned) {
    TRuntimeFailures failures;
    failures.failLater = [](const char* message) { pendingFailure = message; };
    failures.raisePending = [] {
        // The exchange empties pendingFailure as it is thrown, so one report is raised once and a
        // later call with nothing pending returns quietly.
        if (!pendingFailure.empty()) throw PendingFailure{std::exchange(pendingFailure, {})};
    };
    SetRuntimeFailures(failures);
    auto init = reinterpret_cast<or_Regex* (*)(const std::string*, const std::string*)>(FindRuntimeNative("Regex::Init"));
    const std::string good = "a+", bad = "a(", options;
    or_Regex* regex = init(&good, &options);
    ASSERT_NE(regex, nullptr);
    ScriptObjectRelease(regex);
    try {
        init(&bad, &options);
        ADD_FAILURE() << "no failure raised";
    } catch (const PendingFailure& failure) {
        // rfind limited to position 0 is a prefix test, so whatever follows this prefix is free to
        // differ.
        EXPECT_EQ(failure.message.rfind("regex compile fail at 2", 0), 0u) << failure.message;
    }
    SetRuntimeFailures({});
}

} // namespace
