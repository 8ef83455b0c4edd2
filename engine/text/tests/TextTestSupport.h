#pragma once

// What the text tests share: the DejaVu fonts that Debian installs, a
// recording back end set as the global one (the text code's shared device
// objects are released before it goes), and fonts loaded at a size.

#include "RecordingGraphics.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "text/FaceCache.h"
#include "text/TFreetypeFont.h"
#include "text/TextDrawHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace texttest {

inline const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const char* kSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
inline const char* kMono = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

inline bool FontsPresent() {
    return std::filesystem::exists(kSans) && std::filesystem::exists(kSerif);
}

inline std::unique_ptr<TFreetypeFont> LoadFont(const char* path, float size, bool border = false,
                                               float borderSize = 0, bool shadow = false) {
    auto font = std::make_unique<TFreetypeFont>();
    EXPECT_TRUE(font->Load(wxString::FromCStr(path), 0xff0000ffu, border, 0xff00ff00u, shadow, size,
                           borderSize, wxPoint(2, 3), 0x80000000u))
        << path;
    return font;
}

// A recording back end as the global one for the test's life.
class RecordingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontsPresent()) GTEST_SKIP() << "DejaVu fonts are not installed";
        graphics.SetBackBufferSize(640, 480);
        SetGraphicsSubSystem(&graphics);
    }
    void TearDown() override {
        ReleaseTextDeviceObjects();
        if (GetGraphicsSubSystem() == &graphics) SetGraphicsSubSystem(nullptr);
    }

    TGraphicsSubSystemRecording graphics;
};

// No back end at all: measuring and glyph tables need none.
class NoDeviceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontsPresent()) GTEST_SKIP() << "DejaVu fonts are not installed";
        SetGraphicsSubSystem(nullptr);
    }
    void TearDown() override { ReleaseTextDeviceObjects(); }
};

} // namespace texttest
