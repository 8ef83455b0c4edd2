// The demo project under the editor's commands with a widget root, plus
// helpers to read the queue and to find the dialogs the fields open.
#pragma once

#include "../../objectlists/tests/ObjectListFixture.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/ValidLinks.h"
#include "lua/TCommand.h"

#include <string>
#include <vector>

class FieldsTest : public ObjectListTest {
protected:
    void SetUp() override {
        ObjectListTest::SetUp();
        // The start-up enters every schema name; the rules name fields.
        RegisterXmlNames();
        for (int32_t id = 101; id <= 960; ++id) RegisterNameId(GetXmlNameString(id), id);
        const std::string path = std::string(TES_SOURCE_DIR) + "/data/editor/xml/validlinks.xml";
        ASSERT_TRUE(LoadValidLinks(path.c_str()));
    }
    void TearDown() override {
        ClearValidLinks();
        ObjectListTest::TearDown();
    }

    static int32_t NewestMark() {
        TCommandQueue* queue = CommandQueue();
        return queue->Count() == 0 ? -1 : queue->CommandAt(queue->Count() - 1)->Mark();
    }

    // The texts of the commands queued from index `from` on.
    static std::vector<std::string> CommandsFrom(size_t from) {
        std::vector<std::string> out;
        for (size_t at = from; at < Queued(); ++at) out.push_back(CommandQueue()->CommandAt(at)->CommandString().ToUtf8());
        return out;
    }

    template <typename T>
    T* Shown() const {
        for (Component* overlay : root->GetOverlays())
            if (auto* dialog = dynamic_cast<T*>(overlay)) return dialog;
        return nullptr;
    }
};
