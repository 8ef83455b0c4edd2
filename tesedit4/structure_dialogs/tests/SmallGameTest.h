// A root container over an empty game that a test fills with named objects.
#pragma once

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"

#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorUtilities.h"

#include <memory>

class SmallGameTest : public RootTest {
protected:
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();

    void SetUp() override {
        // The base sets up first and is torn down last, so the game is registered only while the
        // toolkit's test root is there.
        RootTest::SetUp();
        SetTessarline(game.get());
        RegisterXmlNames();
        // Both ends are included, which makes 860 ids.
        for (int32_t id = 101; id <= 960; ++id) RegisterNameId(GetXmlNameString(id), id);
    }
    void TearDown() override {
        SetTessarline(nullptr);
        RootTest::TearDown();
    }

    // An empty parent with field -1 makes an object that belongs to no other, such as a scene.
    TTesObjRef Make(int32_t table, const TTesObjRef& parent, int32_t field, const char* name) {
        TTesObjRef made = game->CreateObject(table, parent, field, true);
        made.SetName(TUtf8String::FromCStr(name));
        return made;
    }
};
