// A long script is checked in bounded memory: "tes_orlin check" of one
// method of a tenth and of a whole 3.5 MB of short statements, each as its
// own process, takes at most 100 bytes of peak memory per byte the second
// adds (ChildPeak.h).

#include "ChildPeak.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A class of one method: "x = 1; " as often as told.
std::string LongMethod(int statements) {
    std::string text = "class Big {\n    void M() {\n        int x = 0;\n        ";
    text.reserve(text.size() + size_t(statements) * 7 + 16);
    for (int i = 0; i < statements; ++i) text += "x = 1; ";
    return text + "\n    }\n}\n";
}

ChildRun CheckFile(const std::filesystem::path& script) {
    return RunInChild([&] {
        // The messages are not read: a clean script has none.
        const int none = open("/dev/null", O_WRONLY);
        if (none >= 0) dup2(none, STDOUT_FILENO);
        execl(TES_ORLIN_TOOL, TES_ORLIN_TOOL, "check", script.c_str(), static_cast<char*>(nullptr));
        return 127;
    });
}

TEST(CheckMemory, ALongMethodTakesAtMostAHundredBytesPerByteOfText) {
#ifdef TES_SANITIZED_TOOL
    GTEST_SKIP() << "peak memory is measured on the optimised tool (the test command's Release phase)";
#else
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tes_check_memory_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string small = LongMethod(50000), large = LongMethod(500000);
    const std::filesystem::path smallFile = folder / "small.or", largeFile = folder / "large.or";
    std::ofstream(smallFile, std::ios::binary) << small;
    std::ofstream(largeFile, std::ios::binary) << large;
    const ChildRun smallRun = CheckFile(smallFile), largeRun = CheckFile(largeFile);
    std::filesystem::remove_all(folder);
    ASSERT_EQ(smallRun.status, 0);
    ASSERT_EQ(largeRun.status, 0);
    const double perByte =
        double(largeRun.peakBytes - smallRun.peakBytes) / double(large.size() - small.size());
    RecordProperty("bytes_per_byte", std::to_string(perByte));
    EXPECT_LE(perByte, 100.0) << "peaks " << smallRun.peakBytes << " and " << largeRun.peakBytes << " bytes";
#endif
}

} // namespace
