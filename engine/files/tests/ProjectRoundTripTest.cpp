#include "ProjectTestSupport.h"

#include "data/store/LoadSaveProgress.h"
#include "files/KbinProject.h"
#include "files/ProjectFiles.h"
#include "files/TXMLWriter.h"
#include "platform/TFileStream.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace formattest;

namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

wxString Wx(const std::string& s) {
    return wxString::FromCStr(s.c_str());
}

class ProjectRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        FillRoot(original, 2);
        original.SetProjectType(2);
        original.SetRevision(57);
    }
    void TearDown() override {
        for (const std::string& p : cleanup) {
            std::remove(p.c_str());
            std::remove((p + ".bak").c_str());
            std::remove((p + ".tmp").c_str());
        }
    }
    std::string Path(const std::string& name) {
        cleanup.push_back(TempPath(name));
        return cleanup.back();
    }
    // Saves the original, loads it into a fresh root and compares.
    void ExpectRoundTrip(const std::string& name) {
        std::string path = Path(name);
        ASSERT_TRUE(SaveProject(&original, Wx(path), nullptr)) << name;
        TTessarlineGame loaded;
        int32_t version = -1;
        ASSERT_TRUE(LoadProject(&loaded, Wx(path), wxString(), 0, 2, &version, nullptr, nullptr)) << name;
        EXPECT_EQ(version, 209);
        EXPECT_EQ(loaded.GetFileNameRef(), Wx(path)) << name;
        EXPECT_EQ(loaded.GetProjectType(), 2);
        EXPECT_EQ(loaded.GetRevision(), 57);
        CompleteAll(original);
        bool binary = name.find(".ke") != std::string::npos && name.back() != 'd';
        EXPECT_EQ(DiffRoots(original, loaded, false, true), "") << name << (binary ? " (binary)" : "");
    }

    TTessarlineGame original;
    std::vector<std::string> cleanup;
};

TEST_F(ProjectRoundTrip, XmlProjectLoadsBackFieldByField) {
    ExpectRoundTrip("rt.ked");
}

TEST_F(ProjectRoundTrip, BinaryProjectLoadsBackFieldByField) {
    ExpectRoundTrip("rt.keb");
}

TEST_F(ProjectRoundTrip, XmlThenBinaryGivesTheSameRoot) {
    std::string xml = Path("chain.ked"), kbin = Path("chain.keb");
    ASSERT_TRUE(SaveProject(&original, Wx(xml), nullptr));
    TTessarlineGame fromXml;
    ASSERT_TRUE(LoadProject(&fromXml, Wx(xml), wxString(), 0, 2, nullptr, nullptr, nullptr));
    ASSERT_TRUE(SaveProject(&fromXml, Wx(kbin), nullptr));
    TTessarlineGame fromKbin;
    ASSERT_TRUE(LoadProject(&fromKbin, Wx(kbin), wxString(), 0, 2, nullptr, nullptr, nullptr));
    CompleteAll(original);
    EXPECT_EQ(DiffRoots(original, fromKbin, false, false), "");
}

TEST_F(ProjectRoundTrip, XmlTreeStartsWithTheRootAttributesInOrder) {
    std::string path = Path("head.ked");
    ASSERT_TRUE(SaveProject(&original, Wx(path), nullptr));
    std::string text = FileText(path);
    EXPECT_EQ(
        text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                   "<TessarlineAdventure projectType=\"2\" revision=\"57\" version=\"209\">\r\n\t<Game ",
                   0),
        0u)
        << text.substr(0, 200);
    EXPECT_NE(text.find("\r\n</TessarlineAdventure>\r\n"), std::string::npos);
}

TEST_F(ProjectRoundTrip, MaskedProjectForTheBuiltGameLoadsInThePlayer) {
    std::string path = Path("game.kxx");
    ASSERT_TRUE(SaveProject(&original, Wx(path), nullptr));
    std::string bytes = FileText(path);
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x03\x00\x02\x05", 4));
    TTessarline::SetLoadingFlag(true);
    TTessarlineGame loaded;
    bool ok = LoadProject(&loaded, Wx(path), wxString(), 0, 2, nullptr, nullptr, nullptr);
    TTessarline::SetLoadingFlag(false);
    ASSERT_TRUE(ok);
    CompleteAll(original);
    EXPECT_EQ(DiffRoots(original, loaded), "");
}

TEST_F(ProjectRoundTrip, UpperCaseKxxIsThePlainVariant) {
    std::string path = Path("game.KXX");
    ASSERT_TRUE(SaveProjectKbin(&original, Wx(path), nullptr, false, nullptr));
    EXPECT_EQ(FileText(path).substr(0, 4), "KBIN");
}

TEST_F(ProjectRoundTrip, SaveKeepsThePreviousFileAsBackup) {
    for (const char* name : {"twice.ked", "twice.keb"}) {
        std::string path = Path(name);
        ASSERT_TRUE(SaveProject(&original, Wx(path), nullptr)) << name;
        std::string first = FileText(path);
        EXPECT_NE(access((path + ".bak").c_str(), F_OK), 0) << name << ": no backup for a new file";
        original.SetRevision(58);
        ASSERT_TRUE(SaveProject(&original, Wx(path), nullptr)) << name;
        EXPECT_EQ(FileText(path + ".bak"), first) << name;
        EXPECT_NE(FileText(path), first) << name;
        EXPECT_NE(access((path + ".tmp").c_str(), F_OK), 0) << name << ": temporary file left behind";
        original.SetRevision(57);
    }
}

TEST_F(ProjectRoundTrip, FailedSaveKeepsTheOldFile) {
    // A directory (with a file in it, so it cannot simply be removed) where
    // the old file must move to as backup makes the save fail at that step.
    // One at the fixed temporary name of earlier releases blocks nothing: the
    // temporary file gets a fresh name of its own.
    const struct {
        const char* name;
        const char* blocked;
        bool saves;
    } cases[] = {
        {"keep.ked", ".tmp", true},
        {"keep.keb", ".tmp", true},
        {"move.ked", ".bak", false},
        {"move.keb", ".bak", false},
    };
    for (const auto& c : cases) {
        std::string path = Path(c.name), blocker = path + c.blocked;
        ASSERT_TRUE(SaveProject(&original, Wx(path), nullptr)) << c.name;
        std::string before = FileText(path);
        ASSERT_EQ(mkdir(blocker.c_str(), 0700), 0) << c.name;
        std::ofstream(blocker + "/inside") << "x";
        original.SetRevision(58);
        EXPECT_EQ(SaveProject(&original, Wx(path), nullptr), c.saves)
            << c.name << " blocked at " << c.blocked;
        original.SetRevision(57);
        std::remove((blocker + "/inside").c_str());
        rmdir(blocker.c_str());
        EXPECT_EQ(FileText(path) == before, !c.saves) << c.name << " blocked at " << c.blocked;
    }
}

TEST_F(ProjectRoundTrip, SavingAndLoadingLeaveWorkingDirectoryAndLocaleAlone) {
    char cwdBefore[4096];
    ASSERT_NE(getcwd(cwdBefore, sizeof cwdBefore), nullptr);
    std::string localeBefore = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* name : {"cwd.ked", "cwd.keb"}) {
        std::string path = Path(name);
        ASSERT_TRUE(SaveProject(&original, Wx(path), nullptr));
        TTessarlineGame loaded;
        ASSERT_TRUE(LoadProject(&loaded, Wx(path), wxString(), 0, 2, nullptr, nullptr, nullptr));
    }
    char cwdAfter[4096];
    ASSERT_NE(getcwd(cwdAfter, sizeof cwdAfter), nullptr);
    EXPECT_STREQ(cwdAfter, cwdBefore);
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), localeBefore);
}

TEST_F(ProjectRoundTrip, XmlStringHoldsTheSameTextAsTheFile) {
    std::string path = Path("same.ked");
    ASSERT_TRUE(SaveProject(&original, Wx(path), nullptr));
    wxString text = SaveToXmlString(&original);
    EXPECT_EQ(text.ToUtf8(), FileText(path));
}

// Progress the dialogs see while saving.
struct RoundTripProgressReceiver : TProgressReceiver {
    std::vector<LoadSaveProgressEvent> events;
    void PostLoadSaveProgress(const LoadSaveProgressEvent& e) override { events.push_back(e); }
};

TEST_F(ProjectRoundTrip, XmlSavePostsOneEventPerTable) {
    RoundTripProgressReceiver receiver;
    ASSERT_TRUE(SaveProject(&original, Wx(Path("events.ked")), &receiver));
    ASSERT_EQ(receiver.events.size(), 2u + 44u);
    EXPECT_EQ(receiver.events[0].text.ToUtf8(), "ProgressSave");
    EXPECT_EQ(receiver.events[1].tableIndex, -1);
    EXPECT_EQ(receiver.events[2].tableIndex, 21);
    EXPECT_TRUE(receiver.events[2].formatted);
}

} // namespace
