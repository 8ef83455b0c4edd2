// The game build against the composed-file writer alone on the same files
// with the project entry stored as the build stores it (saved, read back,
// added), and the picture conversion's worker pool against one thread converting
// the same pictures.

#include "PairedBench.h"

#include "build/GameBuild.h"
#include "build/PictureConversion.h"
#include "build/PlatformExporter.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TSprite.h"
#include "data/store/TTesObjRef.h"
#include "files/ContainerPasswords.h"
#include "files/ProjectFiles.h"
#include "files/TComposedFile.h"
#include "files/TMemoryBuffer.h"
#include "platform/TFileStream.h"
#include "platform/tests/ScratchDir.h"
#include "platform/wxThread.h"
#include "render/pictures/TPictureIO.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// The length goes along with the bytes, which are read as UTF-8, so the text is not measured by
// looking for a terminator.
wxString Wx(const std::string& text) {
    return wxString::FromUtf8(text.data(), text.size());
}

// The working folder is the project's while a benchmark runs.
class InFolder {
public:
    // The old folder is stored in the initialiser, before the body changes it. The working folder
    // belongs to the whole process, so relative names resolve against the new one on other threads
    // too.
    explicit InFolder(const std::string& folder) : before(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before); }

private:
    std::filesystem::path before;
};

// Gives one relative name per index, files/f7.ogg for 7. The files on disk, the scenes' music
// fields and the baseline's AddFile calls all take it from here, so they have to keep agreeing.
std::string FileName(int i) {
    return "files/f" + std::to_string(i) + ".ogg";
}

// Scenes with one sound file each and three objects each: 2,000 objects.
void FillProject(TTessarlineGame& root, int files) {
    TTesObjRef game = root.GetGameObject();
    game.SetStrings(
        xn::GameBuildRules,
        {TUtf8String::FromCStr("\\eScenes;<Main.tes>"), TUtf8String::FromCStr("\\eGame;<Main.tes>")},
        kSetQuiet);
    for (int i = 0; i < files; ++i) {
        // Each pass adds one scene and its three objects, so 500 files give 500 * 4 = 2,000
        // objects.
        TTesObjRef scene = root.CreateObject(eScenes, game, xn::GameSceneLinks, true);
        scene.SetStringWx(xn::SceneBackgroundMusic, Wx(FileName(i)), kSetQuiet);
        for (int k = 0; k < 3; ++k)
            root.CreateObject(eObjects, scene, xn::SceneObjects, true);
    }
}

void BM_BuildGameDataAgainstComposedWriter(benchmark::State& state) {
    const int files = QuickSize(500, 20);
    ScratchDir dir;
    std::filesystem::create_directories(dir / "files");
    // At 4,096 bytes a file, 500 files come to 2,048,000 bytes of content for either side to
    // store.
    const std::string bytes(4096, 'x');
    for (int i = 0; i < files; ++i)
        std::ofstream(dir / FileName(i), std::ios::binary) << bytes;
    // Declared after dir, so it is destroyed first and the old working folder is back before the
    // scratch folder goes. It has to be in place before the timed runs, which name the sound files
    // relative to the project.
    InFolder in(dir.Path());
    InstallProjectFormatHooks();
    TTessarlineGame saved;
    FillProject(saved, files);
    SaveProject(&saved, Wx(dir / "game.ked"), nullptr);
    // Stays null until the build side's setup step fills it, so BuildGameData relies on that step
    // having run.
    std::unique_ptr<TTessarlineGame> root;
    // The baseline saves the same project, loaded as the build's is.
    auto plainRoot = std::make_unique<TTessarlineGame>();
    // Loaded once and used for every baseline run, as that side only saves it.
    LoadProject(plainRoot.get(), Wx(dir / "game.ked"), wxString(), 0, 2, nullptr, nullptr, nullptr);
    std::filesystem::create_directories(dir / "plain");
    // The copy has a folder of its own, so the baseline's saves never overwrite game.ked, which
    // the build side's setup keeps loading.
    const wxString projectCopy = Wx(dir / "plain/game.kxx");
    TesPlatformExporter exporter;
    const BuildSettingsList settings;
    for (auto _ : state)
        ComparePaired(state, "build / composed writer",
                      {"BuildGameData",
                       [&] {
                           // A new context for each run, so nothing gathered by one build is
                           // carried into the next.
                           BuildContext context;
                           return BuildGameData(context, root.get(), Wx(dir / "out/Game.tes"), &exporter,
                                                wxString(), &settings, {}, false, false, nullptr);
                       },
                       [&] {
                           // The project is loaded afresh, so a build starts from what is on disk
                           // and not from objects an earlier build has worked on. The loading is
                           // setup and stays out of the build's time.
                           root = std::make_unique<TTessarlineGame>();
                           LoadProject(root.get(), Wx(dir / "game.ked"), wxString(), 0, 2, nullptr, nullptr,
                                       nullptr);
                       }},
                      {"ComposedAddFile + Write", [&] {
                           // Container and path map are local to the run. Each run therefore adds
                           // its files to an empty index, never to entries left by the run before.
                           TComposedFile container;
                           FileEntryMap paths;
                           container.ResetIndexForPath(1, Wx(dir / "plain/Game.tes"), true, false);
                           // Both add calls take this string, but nothing here reads it
                           // afterwards.
                           wxString entry;
                           for (int i = 0; i < files; ++i)
                               if (!container.AddFile(Wx(FileName(i)), entry, paths, 0)) return false;
                           // The project entry by the build's own steps: saved,
                           // read back, added.
                           if (!SaveProject(plainRoot.get(), projectCopy, nullptr)) return false;
                           const std::string project = ReadFileToString(projectCopy.ToUtf8().c_str());
                           // An empty read fails the run, so a container without project data is
                           // not timed as a success.
                           if (project.empty()) return false;
                           TMemoryBuffer buffer;
                           buffer.Append(project.data(), project.size());
                           if (!container.AddBuffer(&buffer, wxString(L"game.kxx"), entry, 0)) return false;
                           // The list holds a plain pointer to the one container, which lives on
                           // this stack frame until Write has returned.
                           std::vector<TComposedFile*> parts{&container};
                           return container.Write(true, container.GetPath(), GetGameDataPassword(), nullptr,
                                                  nullptr, &parts);
                       }});
    state.SetLabel("goal: at most 1.5");
}
// One iteration is enough, because ComparePaired does its own repeated runs of the two sides.
BENCHMARK(BM_BuildGameDataAgainstComposedWriter)->Iterations(1)->Unit(benchmark::kMillisecond);

void WritePicture(const std::string& path, int32_t side, uint8_t seed) {
    TPictureIO picture;
    picture.SetSize(side, side);
    picture.Allocate(false);
    // Pixels lie 3 bytes apart. With seed 3, pixel 300 starts at byte 900 and gets 900 mod 256 =
    // 132, then 300 >> 8 = 1, then 3. The cast to 64 bits comes before the multiplication, so a
    // large side does not overflow.
    for (int64_t i = 0; i < int64_t(side) * side; ++i)
        picture.WritePixel(picture.GetPixelData() + 3 * i, uint8_t(i * seed), uint8_t(i >> 8), seed, 255);
    picture.SaveImage(Wx(path), false);
}

void BM_PicturePoolAgainstOneThread(benchmark::State& state) {
    const int count = QuickSize(200, 6);
    ScratchDir dir;
    std::filesystem::create_directories(dir / "pics");
    // Seeds run from 1 to count, so the pictures differ from each other. They stay distinct up to
    // 255 pictures; the 256th would wrap to seed 0.
    for (int i = 0; i < count; ++i)
        WritePicture(dir / ("pics/p" + std::to_string(i) + ".png"), 512, uint8_t(i + 1));
    InFolder in(dir.Path());
    // Both sides write the same names under tmp. Emptying it before each run means the pool's file
    // check cannot be met by pictures the other side left. Removing a folder that is not there is
    // no error.
    const auto clear = [&] { std::filesystem::remove_all(dir / "tmp"); };
    for (auto _ : state)
        ComparePaired(state, "pool / one thread",
                      {"ConvertPicture pool",
                       [&] {
                           TComposedFile container;
                           FileEntryMap entries;
                           container.ResetIndexForPath(1, Wx(dir / "out/a.ks"), true, false);
                           for (int i = 0; i < count; ++i) {
                               TSprite sprite(Wx("pics/p" + std::to_string(i) + ".png"));
                               ConvertPicture(sprite, container, entries, true, false, 1.0f, 1.0f);
                           }
                           // Has to stay inside the timed run and ahead of the file check. Without
                           // it the time would cover handing out the work but not finishing it,
                           // and files could still be missing.
                           WaitForPictureConversions();
                           // Success is read from the disk: pics/p0.png must have become
                           // tmp/pics/p0_png.webp, and so on for each picture.
                           for (int i = 0; i < count; ++i)
                               if (!std::filesystem::exists(dir / ("tmp/pics/p" + std::to_string(i) + "_png.webp")))
                                   return false;
                           return true;
                       },
                       clear},
                      {"one thread",
                       [&] {
                           // The clear step removed the whole tmp tree, and this side calls the
                           // file conversion directly, so it makes the folder itself.
                           std::filesystem::create_directories(dir / "tmp/pics");
                           for (int i = 0; i < count; ++i) {
                               const std::string name = "p" + std::to_string(i);
                               if (!ConvertPictureFile(Wx("pics/" + name + ".png"),
                                                       Wx("tmp/pics/" + name + "_png.webp"), 1.0f, 1.0f))
                                   return false;
                           }
                           return true;
                       },
                       clear});
    // One processor is left out of the count and at most 3 workers are assumed. With 8 processors
    // the goal is 1.2 / 3, shown as 0.40; with one processor workers is 0, the max makes it 1, and
    // the goal is 1.20.
    const int workers = std::min(3, GetUsableProcessorCount() - 1);
    state.SetLabel("goal: at most " + std::to_string(1.2 / std::max(1, workers)).substr(0, 4));
}
BENCHMARK(BM_PicturePoolAgainstOneThread)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
