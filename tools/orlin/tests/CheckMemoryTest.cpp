// A long script is checked in bounded memory: "tes_orlin check" of one
// method of a tenth and of a whole 3.5 MB of short statements, each as its
// own process, takes at most 100 bytes of peak memory per byte the second
// adds. The peaks are the children's own (wait4), so they mean something only
// for the optimised program the test command's Release phase runs; a
// sanitized build skips.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TES_SANITIZED_TOOL 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define TES_SANITIZED_TOOL 1
#endif

namespace {

// A class of one method: "x = 1; " as often as told.
std::string LongMethod(int statements) {
    std::string text = "class Big {\n    void M() {\n        int x = 0;\n        ";
    text.reserve(text.size() + size_t(statements) * 7 + 16);
    for (int i = 0; i < statements; ++i) text += "x = 1; ";
    return text + "\n    }\n}\n";
}

struct CheckRun {
    int status = -1;      // the exit status; -1 when it did not exit normally
    long peakBytes = 0;   // the child's peak resident memory
};

CheckRun CheckFile(const std::filesystem::path& script) {
    CheckRun run;
    const pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) {
        // The messages are not read: a clean script has none.
        const int none = open("/dev/null", O_WRONLY);
        if (none >= 0) dup2(none, STDOUT_FILENO);
        execl(TES_ORLIN_TOOL, TES_ORLIN_TOOL, "check", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) return run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakBytes = usage.ru_maxrss * 1024L;
    return run;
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
    const CheckRun smallRun = CheckFile(smallFile), largeRun = CheckFile(largeFile);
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
