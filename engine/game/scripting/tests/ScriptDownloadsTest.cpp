// Scripts' downloads over the game's transfers, against a server on this
// machine: the function value is called once the transfer has ended, a
// download into memory with the body as a text and nothing more; a file
// goes only into the download folder.

#include "data/schema/GameTables.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "game/scripting/GameBehaviourAttachment.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "lua/NetworkDownloads.h"
#include "lua/tests/LocalHttpServer.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptNetwork.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/tests/LogCapture.h"

#include "ScriptTestMode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

const char* const kDownloadProbes = R"(
class FetchProbe : ObjectBehaviour {
    string url;
    FetchProbe(Object obj, int ID, string url) : ObjectBehaviour(null, ID) { this.url = url; }
    override void Update(float delta) {
        Network.DownloadMemory(url, (string body) { Debug.Print("body of ${body.Len()|d} [" + body + "]"); });
        Network.DownloadMemory(url, null);
    }
}
class StoreProbe : ObjectBehaviour {
    string url;
    StoreProbe(Object obj, int ID, string url) : ObjectBehaviour(null, ID) { this.url = url; }
    override void Update(float delta) {
        Network.DownloadFile(url, "got/ten.bin", () { Debug.Print("stored"); });
        Network.DownloadFile(url, "../outside.bin", () { Debug.Print("stored outside"); });
        Network.DownloadFile(url, "/tmp/absolute.bin", () { Debug.Print("stored absolute"); });
    }
}
)";

class ScriptDownloads : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(StartScriptsInTheRunsMode());
        ASSERT_TRUE(CompileGameScriptBatch({}, kDownloadProbes)) << log.Text();
        RunGameScriptConstructors();
        PublishScriptBehaviourClasses();
        object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
        char pattern[] = "/tmp/script-downloads-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        std::filesystem::create_directories(folder + "/inside/got");
        SetDownloadFolder(folder + "/inside/");
        RegisterScriptDownloads();
    }
    void TearDown() override {
        WaitForTransfers();
        SetScriptDownloads({});
        SetDownloadFolder("");
        std::filesystem::remove_all(folder);
        ScriptClassTable().clear();
        SetScriptInterpretation(0);
    }
    // One Update of a probe given the address.
    void Run(const char* probe, const std::string& url) {
        const TScriptClass* made = FindScriptClass(probe);
        ASSERT_NE(made, nullptr) << probe;
        ObjectBehaviour* behaviour = made->constructFromSettings(object, 3, "{\"url\": \"" + url + "\"}", {});
        ASSERT_NE(behaviour, nullptr) << log.Text();
        behaviour->Update(0.1f);
        behaviour->Release();
    }
    void WaitForTransfers() {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (RunningDownloadCount() > 0 && std::chrono::steady_clock::now() < limit) {
            PumpNetworkDownloads();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    bool Logged(const std::string& line) { return log.Text().find(line) != std::string::npos; }

    LocalHttpServer server;
    LogCapture log;
    TTessarlineGame root;
    TTesObjRef object;
    std::string folder;
};

// The body comes as the text it is; a download without a function runs
// all the same and calls nothing.
TEST_F(ScriptDownloads, AMemoryDownloadCallsItsFunctionWithTheBody) {
    Run("FetchProbe", server.Url("/ok/10"));
    EXPECT_FALSE(Logged("body of")) << "nothing is called before the transfer ends";
    WaitForTransfers();
    EXPECT_TRUE(Logged("body of 10 [")) << log.Text();
}

// A failed transfer ends too: its function is called with no body, and the
// failure is in the log.
TEST_F(ScriptDownloads, AFailedDownloadStillCallsItsFunction) {
    Run("FetchProbe", server.Url("/missing"));
    WaitForTransfers();
    EXPECT_TRUE(Logged("body of 0 []")) << log.Text();
    EXPECT_TRUE(Logged("failed")) << log.Text();
}

// The file goes into the download folder; a path out of it, or an absolute
// one, is refused with its reason and its function is never called.
TEST_F(ScriptDownloads, AFileDownloadStaysInsideTheDownloadFolder) {
    Run("StoreProbe", server.Url("/ok/10"));
    WaitForTransfers();
    EXPECT_TRUE(Logged("stored\n") || Logged("stored\r")) << log.Text();
    EXPECT_FALSE(Logged("stored outside"));
    EXPECT_FALSE(Logged("stored absolute"));
    EXPECT_TRUE(Logged("Download refused")) << log.Text();
    std::ifstream stored(folder + "/inside/got/ten.bin", std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    EXPECT_EQ(body.size(), 10u);
    EXPECT_FALSE(std::filesystem::exists(folder + "/outside.bin"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/absolute.bin"));
}

} // namespace
