#pragma once

// The editor's fixture with action-part definitions loaded from a small
// definitions text, languages and a text object, for panels and their
// field controls.

#include "../../window/tests/EditorFixture.h"

#include "datalayer/EditorLanguages.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/TDefinitionNode.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"

#include <string>

class PanelTest : public EditorDataTest {
protected:
    void TearDown() override {
        SetEditorCurrentLanguage(TTesObjRef());
        SetEditorTranslationLanguage(TTesObjRef());
        ActionPartNodes().clear();
        EditorDataTest::TearDown();
    }
    // Every command the queue ran since the mark, one per line.
    static std::string CommandsSince(size_t first) {
        std::string all;
        TCommandQueue* queue = CommandQueue();
        for (size_t i = first; queue != nullptr && i < queue->Count(); ++i)
            all += queue->CommandAt(i)->CommandString().ToUtf8() + "\n";
        return all;
    }
};
