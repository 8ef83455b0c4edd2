#pragma once

// The Audio page on a copy of the demo: opened at a fixed size under the
// root, closed again before the project goes; buses found by name.

#include "../../workspaces/tests/DemoProjectTest.h"

#include "audioeditor/AudioWorkspace.h"
#include "data/schema/GameTables.h"
#include "window/DockManager.h"

#include <gtest/gtest.h>

class AudioPageTest : public DemoProjectTest {
protected:
    AudioPageParts parts;

    TTesObjRef Bus(const char* name) const {
        TTesObjRef found;
        data->FindObjectByName(found, eAudioBusses, wxString::FromStdString(name));
        return found;
    }

    void Open() {
        DockManager* page = CreateAudioWorkspace(search, &parts);
        root->AddChild(page);
        page->SetRect({0, 0, 1500, 800});
        page->UpdateSize();
    }

    void Close() {
        if (parts.page == nullptr) return;
        root->RemoveChild(parts.page);
        delete parts.page;
        parts = AudioPageParts();
        DispatchLinkEvents();
    }

    void TearDown() override {
        Close();
        DemoProjectTest::TearDown();
    }
};
