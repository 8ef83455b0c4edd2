#pragma once

// The editor's fixture with action-part definitions loaded from a small
// definitions text, languages and a text object, for panels and their
// field controls.

#include "../../window/tests/EditorFixture.h"

#include "datalayer/EditorLanguages.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/TDefinitionNode.h"
#include "lua/CommandSystem.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"

#include <string>

class PanelTest : public EditorDataTest {
protected:
    void TearDown() override {
        SetCurrentTextLanguage(TTesObjRef());
        SetEditorTranslationLanguage(TTesObjRef());
        ActionPartNodes().clear();
        EditorDataTest::TearDown();
    }
    // A named object in the parent's link list.
    TTesObjRef Child(int32_t table, const TTesObjRef& parent, int32_t field, const char* name) {
        TTesObjRef object = data->CreateObject(table, parent, field, true);
        object.SetName(TUtf8String::FromCStr(name));
        return object;
    }
    // One setValue of the field, its notices delivered.
    static void Set(const TTesObjRef& object, const char* field, const std::string& value) {
        const std::string text = std::string("setValue(V") + field + "," + value + ",'" +
                                 FormatIdPairUtf8(object.GetRef()) + "')";
        ASSERT_TRUE(ExecuteCommandString(wxString::FromStdString(text), nullptr, 0, L""));
        DispatchLinkEvents();
    }
    // The panel laid out under the root.
    template <class Panel> Panel* Place(Panel* panel) {
        panel->SetRect({0, 0, 800, 500});
        root->AddChild(panel);
        return panel;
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
