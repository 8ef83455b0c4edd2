// The demo project under the editor's commands, a recording canvas, and
// helpers that send a tool pointer and key events in canvas coordinates.
#pragma once

#include "../../objectlists/tests/ObjectListFixture.h"

#include "FakePaintBox.h"
#include "canvas/TTool.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorUtilities.h"
#include "lua/ObjectReferences.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"

#include <string>
#include <vector>

// A tool whose tests set what its tool box and its own presses keep: the
// press that made it active (StateChanged), the indexes of the row it edits
// and of the one selected.
template <class Tool> class ToolUnderTest : public Tool {
public:
    using Tool::Tool;
    using TTool::SetActiveIndex;
    using TTool::SetSelectedIndex;
    using TTool::SetStateChanged;
};

class CanvasToolsTest : public ObjectListTest {
protected:
    FakePaintBox box;
    LogCapture log;

    void SetUp() override {
        ObjectListTest::SetUp();
        // Command texts name fields by their schema names.
        RegisterXmlNames();
        for (int32_t id = 101; id <= 960; ++id)
            RegisterNameId(GetXmlNameString(id), id);
        m_oldLevel = GetLogLevel();
        SetLogLevel(2);
    }
    void TearDown() override {
        SetLogLevel(m_oldLevel);
        ObjectListTest::TearDown();
    }

    TTesObjRef Garden() const { return Object(eScenes, 0); }
    TTesObjRef Saves() const { return Object(eScenes, 1); }

    static Event Pointer(int32_t type, int32_t x, int32_t y, bool left = false) {
        Event event;
        event.type = type;
        event.x = x;
        event.y = y;
        event.leftDown = left;
        return event;
    }
    static Event Key(int32_t key, bool ctrl = false) {
        Event event;
        event.type = kEventKeyDown;
        event.key = key;
        event.ctrl = ctrl;
        return event;
    }
    static bool Send(TTool& tool, Event event) { return tool.HandleEvent(&event); }
    // A left drag from one canvas point to another, in one move.
    static void Drag(TTool& tool, wxPoint from, wxPoint to) {
        Send(tool, Pointer(kEventLeftDown, from.x, from.y, true));
        Send(tool, Pointer(kEventMove, to.x, to.y, true));
        Send(tool, Pointer(kEventLeftUp, to.x, to.y));
    }
    static void Click(TTool& tool, wxPoint at) {
        Send(tool, Pointer(kEventLeftDown, at.x, at.y, true));
        Send(tool, Pointer(kEventLeftUp, at.x, at.y));
    }
    // The command texts queued since `from`.
    static std::vector<std::string> CommandsFrom(size_t from) {
        std::vector<std::string> out;
        for (size_t at = from; at < Queued(); ++at)
            out.push_back(CommandQueue()->CommandAt(at)->CommandString().ToUtf8());
        return out;
    }
    bool Logged(const std::string& text) { return log.Text().find(text) != std::string::npos; }

private:
    int m_oldLevel = 0;
};
