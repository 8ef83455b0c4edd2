// Every save goes through one file replacement: failing any step of it (a
// full disk at the first write, a failing sync, close or rename) is reported,
// leaves the previous version of the file in place and no temporary file.

#include "FilesTestSupport.h"
#include "ProjectTestSupport.h"

#include "files/ComposedFileFormat.h"
#include "files/ComposedFileWriter.h"
#include "files/ProjectFiles.h"
#include "files/TComposedFile.h"
#include "files/TFile.h"
#include "files/TMemoryBuffer.h"
#include "platform/FileReplacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace formattest;

namespace {

// Files a save of name left beside it other than its backup.
std::vector<std::string> Leftovers(const TempFolder& folder, const std::string& name) {
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Root())) {
        std::string file = entry.path().filename().string();
        if (file.rfind(name + ".", 0) == 0 && file != name + ".bak") left.push_back(file);
    }
    return left;
}

class SafeSave : public ::testing::Test {
protected:
    void TearDown() override { ResetFileFaults(); }

    // Saves once cleanly to learn how often each step runs, then fails each
    // of those calls in turn. Before every try the file holds `previous`.
    void FailEveryStep(const std::string& name, const std::function<bool()>& save) {
        const std::string path = folder.Path(name);
        ASSERT_TRUE(save()) << name;
        const std::string previous = ReadBytes(path);
        ResetFileFaults();
        ASSERT_TRUE(save()) << name;
        std::vector<int> counts;
        for (int s = 0; s < static_cast<int>(TFileStep::Count); ++s)
            counts.push_back(GetFileStepCount(static_cast<TFileStep>(s)));
        for (TFileStep step :
             {TFileStep::Create, TFileStep::Write, TFileStep::Sync, TFileStep::Close, TFileStep::Rename}) {
            const int total = counts[static_cast<size_t>(step)];
            ASSERT_GT(total, 0) << name;
            for (int n = 1; n <= total; ++n) {
                const std::string what =
                    name + ": step " + std::to_string(static_cast<int>(step)) + ", call " + std::to_string(n);
                WriteBytes(path, previous);
                ArmFileFault(step, n, ENOSPC);
                LogCapture log;
                EXPECT_FALSE(save()) << what;
                ResetFileFaults();
                EXPECT_TRUE(log.Contains("No space left on device")) << what << "\n" << log.Text();
                // Only the folder sync comes after the rename: the new version
                // is in place then, though the save is not reported done.
                bool renamed = step == TFileStep::Sync && n == total;
                EXPECT_EQ(ReadBytes(path) == previous, !renamed) << what;
                EXPECT_EQ(Leftovers(folder, name), std::vector<std::string>()) << what;
            }
        }
    }

    TempFolder folder;
};

TEST_F(SafeSave, ProjectSavesInEveryFormatKeepTheOldFileWhenAnyStepFails) {
    TTessarlineGame root;
    FillRoot(root, 2);
    for (const char* name : {"p.ked", "p.keb", "p.kxx"}) {
        TTessarline::SetLoadingFlag(std::string(name) == "p.kxx");
        int revision = 0;
        FailEveryStep(name, [&] {
            root.SetRevision(++revision);
            return SaveProject(&root, folder.WxPath(name), nullptr);
        });
        TTessarline::SetLoadingFlag(false);
    }
}

TEST_F(SafeSave, SavegameContainersKeepTheLastSavegameWhenAnyStepFails) {
    // A savegame's data and thumbnail, different on every save.
    int round = 0;
    FailEveryStep("savegame1.dat", [&] {
        TMemoryBuffer data, thumbnail;
        std::string text = "saved game, round " + std::to_string(++round) + std::string(5000, 'x');
        data.Append(text.data(), text.size());
        thumbnail.Append("RIFF....WEBP", 12);
        TComposedFile container;
        container.ResetIndex(-1, kComposedSavegame, true);
        wxString first, second;
        container.AddBuffer(&data, wxString(L"ktp_savedata.xml"), first, kEntryCompressed);
        container.AddBuffer(&thumbnail, wxString(L"thumb.webp"), second, 0);
        return container.Write(true, folder.WxPath("savegame1.dat"), wxString(L"pw"), nullptr, nullptr,
                               nullptr);
    });
}

} // namespace
