// A platform's player package against the package service's list: the
// states from the local file, the installed date and the listed date, and
// the download that replaces the package only when its SHA-1 matches;
// against a loopback service the test starts.

#include "build/PlayerPackages.h"
#include "datalayer/EditorData.h"
#include "http/DownloadDialog.h"
#include "http/ServiceAddress.h"
#include "http/tests/LoopbackServer.h"
#include "platform/TConfigFile.h"
#include "platform/tests/ScratchDir.h"
#include "ui/toolkit/BaseContainer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

namespace {

// The same file name is used on both sides: in the local package folder and under "platforms/" on
// the service.
constexpr const char* kPackage = "tesplayer_linux.zip";

// Gives the digest in small hex letters. If the file cannot be read, the test is marked as failed
// but goes on with whatever is in the string.
std::string Sha1Of(const ScratchDir& dir, const std::string& name) {
    std::string hex;
    EXPECT_TRUE(FileSha1Hex(dir / name, hex));
    return hex;
}

// Keeps each test apart from the user's real data: packages and settings live in one scratch
// folder, the files the service offers in another. The settings pointer and the platform list are
// global, so they are set up before and cleared after each test.
class PlayerPackagesTest : public ::testing::Test {
protected:
    ScratchDir home;
    ScratchDir service;
    std::unique_ptr<TConfigFile> settings;
    // Stays empty until a test starts the service, so tests that need no download run without a
    // server.
    std::optional<LoopbackServer> server;
    BaseContainer root;

    void SetUp() override {
        // Moves the user data folder into the scratch folder. It has to happen before the package
        // folder is first asked for.
        setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
        settings = std::make_unique<TConfigFile>(wxString::FromCStr((home / "teseditor.ini").c_str()), true);
        SetEditorSettings(settings.get());
        ServerPlatformList().clear();
    }
    void TearDown() override {
        // The global pointer does not own the settings object, so it is reset before the fixture
        // destroys that object.
        SetEditorSettings(nullptr);
        ServerPlatformList().clear();
    }

    // The name is appended directly, so the package folder's path has to end with a separator.
    std::string LocalPackage() const { return PlayerPackageFolder().ToUtf8() + kPackage; }
    void PutLocalPackage(const std::string& bytes) const {
        std::filesystem::create_directories(PlayerPackageFolder().ToUtf8());
        FILE* file = std::fopen(LocalPackage().c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    std::string ReadLocalPackage() const {
        std::ifstream in(LocalPackage(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void SetInstalled(const std::string& date) {
        settings->SetString(wxString::FromCStr("Platform/LinuxVersion"), wxString::FromCStr(date.c_str()));
    }
    // Gives an empty string when no date has been stored, since the value then stays as it was
    // created.
    std::string Installed() const {
        wxString value;
        settings->GetString(wxString::FromCStr("Platform/LinuxVersion"), value);
        return value.ToUtf8();
    }
    // Writes the list as the service would send it. The Windows entry comes first with a later
    // date and another hash, so a lookup that takes the first entry instead of the one by name is
    // noticed.
    static void List(const std::string& date, const std::string& hash) {
        ServerPlatformList() = "{\"Platforms\":[{\"name\":\"Windows\",\"date\":\"2030-1-1\",\"hash\":\"x\"},"
                               "{\"name\":\"Linux\",\"date\":\"" +
                               date + "\",\"hash\":\"" + hash + "\"}]}";
    }
    void StartService() {
        // Serves the scratch folder on a loopback port, and the host setting then sends the
        // download there. An ASSERT in a helper leaves only the helper; the test itself continues.
        server.emplace(service.Path());
        ASSERT_TRUE(server->IsReady());
        settings->SetString(wxString::FromCStr(kUpdateHostKey), wxString::FromCStr(server->Host().c_str()));
    }
    // Runs the check to its end as the dialog's drawing would.
    std::optional<bool> RunCheckUpdate() {
        // Three outcomes: true or false from the callback, or empty when the time ran out.
        // Comparing with an optional tells a failed check from one that never ended.
        std::optional<bool> result;
        // The callback may already have run when this returns without a dialog, and the loop is
        // then skipped. It writes to a local by reference, so it must not be called after this
        // function has returned.
        DownloadDialog* dialog = CheckUpdate("Linux", kPackage, [&](bool usable) { result = usable; });
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The result is tested before each further update, so the dialog is not touched again once
        // it has reported. The limit of 20 seconds keeps a stuck download from hanging the test
        // run.
        while (dialog != nullptr && !result && std::chrono::steady_clock::now() < end) {
            dialog->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return result;
    }
};

// Goes through the combinations of local file, installed date and listed date. Dates are compared
// as numbers, not as text: 2024-5-10 is newer than 2024-5-3, although "1" sorts before "3".
TEST_F(PlayerPackagesTest, TheStatesFromTheFileTheInstalledDateAndTheList) {
    struct Case {
        bool file;
        std::string installed;
        std::string listed; // "" for no list
        // The state expected from the full check, the one that is given places for path, hash and
        // date.
        PackageState full;
    };
    const Case cases[] = {
        {true, "2024-5-3", "", PackageAvailable},
        {false, "2024-5-3", "", PackageNotAvailable},
        {true, "2024-5-3", "2024-5-10", PackageOutOfDate},
        {true, "2024-5-3", "2024-5-3", PackageAvailable},
        {true, "2024-5-3", "2023-12-31", PackageAvailable},
        {true, "2024-5-3", "2025-1-1", PackageOutOfDate},
        // copied in by hand: downloaded once
        {true, "", "2024-5-3", PackageWillDownload},
        {false, "2024-5-3", "2024-5-3", PackageWillDownload},
        {false, "", "2024-5-3", PackageWillDownload},
        // a listed date that is no date: the local file decides
        {true, "2024-5-3", "soon", PackageAvailable},
        {false, "2024-5-3", "soon", PackageWillDownload},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed + " over " + c.installed + (c.file ? " with the file" : ""));
        // Each case starts without the file; removing one that is not there is no error.
        std::filesystem::remove(LocalPackage());
        if (c.file) PutLocalPackage("old");
        SetInstalled(c.installed);
        ServerPlatformList().clear();
        if (!c.listed.empty()) List(c.listed, "abc");
        std::string path, hash, date;
        EXPECT_EQ(CheckPlatformPackage("Linux", kPackage, &path, &hash, &date), c.full);
        // The path is filled in for every case, even with no list and no local file.
        EXPECT_EQ(path, LocalPackage());
        if (!c.listed.empty()) {
            EXPECT_EQ(hash, "abc");
            EXPECT_EQ(date, c.listed);
        }
        // The quick check never gives 1 or 2.
        EXPECT_EQ(CheckPlatformPackage("Linux", kPackage), c.file ? PackageAvailable : PackageNotAvailable);
    }
}

// Broken JSON, an array at the top, an object where the array belongs, and an entry without the
// name "Linux": all count as having no list, so the existing file is simply available.
TEST_F(PlayerPackagesTest, AListThatIsNoListLeavesTheLocalFileToDecide) {
    PutLocalPackage("old");
    SetInstalled("2024-5-3");
    std::string path;
    for (const char* text :
         {"not json", "[]", "{\"Platforms\":{}}", "{\"Platforms\":[{\"name\":\"linux\"}]}"}) {
        ServerPlatformList() = text;
        EXPECT_EQ(CheckPlatformPackage("Linux", kPackage, &path), PackageAvailable) << text;
    }
}

TEST_F(PlayerPackagesTest, AMissingPackageIsDownloadedCheckedAndItsDateStored) {
    std::filesystem::create_directories(service / "platforms");
    service.Write("platforms/tesplayer_linux.zip", "the new player");
    StartService();
    // The listed hash is taken from the very file the service offers, so the download matches.
    List("2026-1-2", Sha1Of(service, "platforms/tesplayer_linux.zip"));
    EXPECT_EQ(RunCheckUpdate(), std::optional<bool>(true));
    EXPECT_EQ(ReadLocalPackage(), "the new player");
    EXPECT_EQ(Installed(), "2026-1-2");
    // The download goes to a name of its own and is moved into place after the check, so no such
    // file may remain.
    EXPECT_FALSE(std::filesystem::exists(LocalPackage() + ".download"));
    // Now current: nothing more to fetch.
    std::string path;
    // Passing the path asks for the full check, which compares the stored date with the list.
    // Without it only the file's presence would be tested.
    EXPECT_EQ(CheckPlatformPackage("Linux", kPackage, &path), PackageAvailable);
}

// The package and its date must survive a download whose hash does not fit. If the new date were
// stored anyway, the next check would take the old package for current.
TEST_F(PlayerPackagesTest, AFailedOrMismatchingDownloadKeepsTheWorkingPackage) {
    std::filesystem::create_directories(service / "platforms");
    service.Write("platforms/tesplayer_linux.zip", "a forged player");
    StartService();
    struct Case {
        std::string hash;
        std::string file;
    };
    const Case cases[] = {
        {"0000000000000000000000000000000000000000", "platforms/tesplayer_linux.zip"},
        // an upper-case digest never matches
        {"", "upper"},
    };
    for (const Case& c : cases) {
        PutLocalPackage("the working player");
        SetInstalled("2024-5-3");
        std::string hash = c.hash;
        // The digest for this case can only be computed while the test runs, so the word "upper"
        // in the table stands in for it. It is the right digest in capital letters and must still
        // be refused.
        if (c.file == "upper") {
            hash = Sha1Of(service, "platforms/tesplayer_linux.zip");
            for (char& ch : hash)
                ch = char(std::toupper(static_cast<unsigned char>(ch)));
        }
        List("2026-1-2", hash);
        // Makes sure that the case really leads to a download; with any state that needs none, the
        // checks below would prove nothing.
        EXPECT_EQ(CheckPlatformPackage("Linux", kPackage, &hash), PackageOutOfDate);
        EXPECT_EQ(RunCheckUpdate(), std::optional<bool>(false));
        EXPECT_EQ(ReadLocalPackage(), "the working player");
        EXPECT_EQ(Installed(), "2024-5-3");
        EXPECT_FALSE(std::filesystem::exists(LocalPackage() + ".download"));
    }
}

// The list names a package that the service does not have. The failed request must leave neither a
// package file nor an installed date behind.
TEST_F(PlayerPackagesTest, AServiceWithoutThePackageFailsAndChangesNothing) {
    StartService();
    List("2026-1-2", "");
    EXPECT_EQ(RunCheckUpdate(), std::optional<bool>(false));
    EXPECT_FALSE(std::filesystem::exists(LocalPackage()));
    EXPECT_EQ(Installed(), "");
}

// Without a list the answer depends only on whether the local file exists. No service is started
// here, so the result has to come without a download.
TEST_F(PlayerPackagesTest, NoListNoDownload) {
    PutLocalPackage("kept");
    EXPECT_EQ(RunCheckUpdate(), std::optional<bool>(true));
    std::filesystem::remove(LocalPackage());
    EXPECT_EQ(RunCheckUpdate(), std::optional<bool>(false));
}

TEST(ServiceAddress, LoopbackOverHttpAnyOtherHostOverHttps) {
    EXPECT_EQ(ServiceUrl("127.0.0.1:8080", "/download/json.php"), "http://127.0.0.1:8080/download/json.php");
    EXPECT_EQ(ServiceUrl("127.0.0.1", "/download/download.php"), "http://127.0.0.1/download/download.php");
    EXPECT_EQ(ServiceUrl("updates.example.org", "/download/json.php"),
              "https://updates.example.org/download/json.php");
    EXPECT_EQ(ServiceUrl("127.0.0.1.example.org", "/x"), "https://127.0.0.1.example.org/x");
    EXPECT_EQ(ServiceUrl("", "/x"), "");
    // A host setting with a path, a question mark or a user part could change where the address
    // points, so it gives an empty address, as an empty host does.
    EXPECT_EQ(ServiceUrl("evil.org/path?", "/x"), "");
    EXPECT_EQ(ServiceUrl("user@evil.org", "/x"), "");
}

} // namespace
