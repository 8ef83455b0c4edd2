// The runtime's natives found by the names the binding tables give them.

#include "orlin/runtime/FileNatives.h"
#include "orlin/runtime/PictureNatives.h"
#include "orlin/runtime/RegexNatives.h"
#include "orlin/runtime/RuntimeNatives.h"

#include <gtest/gtest.h>

namespace {

TEST(RuntimeNatives, NamesLeadToTheirNatives) {
    EXPECT_EQ(FindRuntimeNative("Regex::Match"), reinterpret_cast<void*>(&RegexMatch));
    EXPECT_EQ(FindRuntimeNative("File::Seek(int)"), reinterpret_cast<void*>(&FileSeek));
    EXPECT_EQ(FindRuntimeNative("File::Seek(int,int)"), reinterpret_cast<void*>(&FileSeekFrom));
    EXPECT_EQ(FindRuntimeNative("Picture::Scale"), reinterpret_cast<void*>(&PictureGetScale));
    EXPECT_EQ(FindRuntimeNative("Picture::Scale="), reinterpret_cast<void*>(&PictureSetScale));
    EXPECT_EQ(FindRuntimeNative("Regex::Nothing"), nullptr);
    EXPECT_EQ(FindRuntimeNative(nullptr), nullptr);
}

} // namespace
