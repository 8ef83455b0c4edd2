// The worker and the UI thread under ThreadSanitizer: a load and a save of
// the demo run behind their dialog while the test's own loop plays the UI
// thread, a frame after another: it reads the progress the reader writes,
// delivers the posted events and keeps off the data root while the job holds
// it, as the editor's key and command handling does.

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/LoadSaveProgress.h"
#include "files/ProjectFiles.h"
#include "jobs/DlgLoadSaveProgress.h"
#include "platform/TUtf8String.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/PostedEvents.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(LoadSaveThreads, FramesAndEventsGoOnWhileTheWorkerLoadsAndSaves) {
    InstallProjectFormatHooks();
    const fs::path folder = fs::temp_directory_path() / ("h-jobthreads-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path demo = fs::path(TES_SOURCE_DIR) / "data" / "demo" / "game.ked";
    TTessarlineGame root;
    struct Job {
        std::string path;
        bool load;
    };
    for (const Job& job : {Job{demo.string(), true}, Job{(folder / "copy.ked").string(), false},
                           Job{(folder / "copy.ked").string(), true}}) {
        BaseContainer base;
        std::atomic<bool> busy{true};
        std::vector<char> results;
        auto* dialog = new DlgLoadSaveProgress;
        dialog->Start(&root, wxString::FromStdString(job.path), job.load, [&](bool) { busy = false; });
        dialog->ShowModal(&base, [&](char result) { results.push_back(result); });
        float seen = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (results.empty() && std::chrono::steady_clock::now() < until) {
            seen = std::max(seen, LoadSaveFraction.load());
            // The editor touches the root only once the worker let go of it.
            if (!busy) {
                DispatchPostedEvents();
                EXPECT_FALSE(root.GetGameObject().IsNull());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        EXPECT_EQ(results, std::vector<char>{1}) << job.path;
        EXPECT_LE(seen, 1.0f);
    }
    EXPECT_STREQ(root.GetGameObject().GetString(xn::GameGameName).c_str(), "Tessarline Demo");
    fs::remove_all(folder);
}

} // namespace
