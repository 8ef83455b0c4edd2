/*
 * Gives the build's tests a log for progress events and a fixture that sets up an empty game
 * project for each test. Events arrive through a posted queue, so the log's query methods empty
 * that queue before they answer. The fixture moves the whole process into its scratch folder and
 * back again, and its helpers then fill the project with files, scenes and build rules. A test
 * that wants events must connect the log itself by storing its address in
 * BuildProgressEventTarget.
 */
#pragma once

// A project in a scratch folder for the build's tests: the working folder
// is the project's (its paths are relative to it), pictures are written as
// real PNG files, and the build's events are collected from the queue.

#include "build/BuildProgress.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "platform/TFileStream.h"
#include "platform/tests/ScratchDir.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"
#include "ui/toolkit/PostedEvents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace buildtest {

// Messages() and Has() dispatch what is still queued, but the events vector does not. Code that
// reads it directly must call DispatchPostedEvents() first.
class EventLog : public EventHandler {
public:
    bool HandleEvent(Event* event) override {
        // The type is compared before the cast because the handler takes any Event; other kinds
        // are accepted and dropped.
        if (event->type == BuildJobEvent::kType)
            events.push_back(static_cast<BuildJobEvent*>(event)->progress);
        return true;
    }
    std::vector<std::string> Messages() {
        DispatchPostedEvents();
        std::vector<std::string> texts;
        for (const BuildProgressEvent& e : events)
            if (e.step == kBuildMessage) texts.push_back(e.text.ToUtf8());
        return texts;
    }
    bool Has(int32_t kind) {
        DispatchPostedEvents();
        for (const BuildProgressEvent& e : events)
            if (e.step == kind) return true;
        return false;
    }
    std::vector<BuildProgressEvent> events;
};

inline wxString Wx(const std::string& text) {
    return wxString::FromUtf8(text.data(), text.size());
}

// A PNG of one colour.
inline void WritePicture(const std::string& path, int32_t width, int32_t height, bool alpha = false) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    TPictureIO picture;
    picture.SetSize(width, height);
    ASSERT_TRUE(picture.Allocate(alpha));
    const int64_t bytes = alpha ? 4 : 3;
    // The product is formed in 64 bits, so large sizes do not overflow. Pixels lie without gaps:
    // pixel 2 starts at byte 6 with three bytes each and at byte 8 with alpha.
    for (int64_t i = 0; i < int64_t(width) * height; ++i)
        picture.WritePixel(picture.GetPixelData() + bytes * i, 200, 100, 50, 255);
    ASSERT_TRUE(picture.SaveImage(Wx(path), false));
}

inline std::string Read(const std::string& path) {
    return ReadFileToString(path.c_str());
}

class ProjectFixture : public ::testing::Test {
protected:
    ScratchDir home;
    std::filesystem::path before;
    TTessarlineGame root;
    EventLog log;

    void SetUp() override {
        before = std::filesystem::current_path();
        // The working folder belongs to the whole process, so the old one is saved first and tests
        // of this fixture cannot run side by side in one process.
        std::filesystem::current_path(home.Path());
        root.SetProjectPath(Wx(home / "game.ked"));
        // Clears events left by earlier work, so they do not turn up in this test's log.
        DispatchPostedEvents();
    }
    void TearDown() override {
        // The target goes first, so nothing new is addressed to the log. What is still queued is
        // then delivered while the log exists, as members are destroyed only after TearDown.
        BuildProgressEventTarget.store(nullptr);
        DispatchPostedEvents();
        // Leaves the scratch folder before its ScratchDir member is destroyed.
        std::filesystem::current_path(before);
    }
    TTesObjRef Game() { return root.GetGameObject(); }
    // Writes a file of the project, its folders made first.
    void Put(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(home / name).parent_path());
        home.Write(name, bytes);
    }
    // A file of the game object itself, which the main container receives.
    void AddMainFile() {
        Put("videos/intro.ogv", "intro");
        Game().SetStringWx(xn::GameIntro, Wx("videos/intro.ogv"), kSetQuiet);
    }
    // The picture is given as a path and is not written here; a test that needs the file makes it
    // with WritePicture.
    TTesObjRef AddScene(const std::string& name, const std::string& picture) {
        TTesObjRef scene = root.CreateObject(eScenes, Game(), xn::GameSceneLinks, true);
        scene.SetName(TUtf8String::FromCStr(name.c_str()));
        TSprite sprite(Wx(picture));
        scene.SetSprite(xn::SceneSprite, sprite, kSetQuiet);
        return scene;
    }
    void SetRules(const std::vector<std::string>& rules) {
        TStringList list;
        for (const std::string& rule : rules)
            list.push_back(TUtf8String::FromCStr(rule.c_str()));
        Game().SetStrings(xn::GameBuildRules, list, kSetQuiet);
    }
    // Only forms the path in "out"; neither the folder nor the file is made.
    std::string Out(const std::string& name) const { return home / ("out/" + name); }
};

} // namespace buildtest
