// A game root set up as the editor's data root for one test, with its log
// captured, a few object makers and a handler that records what it is handed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "ui/toolkit/Event.h"

namespace dltest {

class DataLayerTest : public ::testing::Test {
protected:
    // Keeps the old log level for TearDown to restore. The global root is a plain pointer;
    // ownership stays with the fixture's unique_ptr.
    void SetUp() override {
        m_oldLevel = GetLogLevel();
        SetLogLevel(3);
        root = std::make_unique<TTessarlineGame>();
        SetTessarline(root.get());
    }
    void TearDown() override {
        // Pending events are delivered while the root still exists. The global pointer is then
        // cleared before the root is destroyed, so it never points at a freed root. A derived
        // TearDown that releases things tied to the root does so before calling this one.
        DispatchLinkEvents();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
        root.reset();
        SetLogLevel(m_oldLevel);
    }

    TTesObjRef Make(int32_t table, const char* name, const TTesObjRef& parent = TTesObjRef(), int32_t field = -1) {
        TTesObjRef object = root->CreateObject(table, parent, field, true);
        object.SetName(TUtf8String::FromCStr(name));
        return object;
    }
    TTesObjRef Game() const { return root->GetGameObject(); }
    // Searches all text captured so far. Nothing here clears it between steps, so a message from
    // an earlier step also satisfies a later check.
    bool Logged(const std::string& text) { return log.Text().find(text) != std::string::npos; }
    int CountLogged(const std::string& text) {
        const std::string all = log.Text();
        int count = 0;
        // Advances by one character, so overlapping hits count separately: "aa" is found twice in
        // "aaa".
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++count;
        return count;
    }

    std::unique_ptr<TTessarlineGame> root;
    LogCapture log;

private:
    int m_oldLevel = 0;
};

inline std::vector<std::string> Names(const TObjectVector& objects) {
    std::vector<std::string> names;
    for (const TTesObjRef& object : objects) names.push_back(object.GetName().c_str());
    return names;
}

// What one delivery carried.
struct TDelivery {
    // TRecordingHandler fills this struct by position, so a change in the order of the fields must
    // be made there too.
    int32_t kind = -1;
    int32_t field = -1;
    int32_t index = -1;
    int32_t steps = -1;
    int64_t extra = 0;
    std::string object;
    std::string second;
};

class TRecordingHandler : public EventHandler {
public:
    bool HandleEvent(Event* event) override {
        // The type has to be checked before the cast, since only a link event has the fields read
        // below.
        if (event->type != kEventTesLink) return false;
        auto* link = static_cast<TesLinkEvent*>(event);
        // Names are copied as text, so a test can compare them after the event is gone. Recording
        // comes before the callback, so deliveries that the callback sets off are listed after
        // this one.
        deliveries.push_back({link->kind, link->field, link->index, link->steps, link->extra,
                              link->object.GetName().c_str(), link->second.GetName().c_str()});
        if (onEvent) onEvent(*link);
        return true;
    }
    std::vector<int32_t> Kinds() const {
        std::vector<int32_t> kinds;
        for (const TDelivery& d : deliveries) kinds.push_back(d.kind);
        return kinds;
    }

    std::vector<TDelivery> deliveries;
    std::function<void(TesLinkEvent&)> onEvent;
};

} // namespace dltest
