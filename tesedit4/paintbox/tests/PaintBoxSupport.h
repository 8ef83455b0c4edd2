#pragma once

// What the paint box tests share: a listener that records the events a
// canvas posts, and the editor options put back after each test.

#include "datalayer/EditorOptions.h"
#include "paintbox/IPaintBox.h"
#include "ui/toolkit/Component.h"

#include <gtest/gtest.h>

#include <vector>

struct PostedEvent {
    int32_t type;
    int32_t value1;
    int32_t value2;
    bool operator==(const PostedEvent&) const = default;
};

inline void PrintTo(const PostedEvent& e, std::ostream* out) {
    *out << "{" << e.type << ", " << e.value1 << ", " << e.value2 << "}";
}

class RecordingListener : public Component {
public:
    RecordingListener() : Component("listener") {}
    bool HandleEvent(Event* event) override {
        if (auto* custom = dynamic_cast<CustomDataEvent*>(event))
            events.push_back({custom->type, custom->Value1, custom->Value2});
        return false;
    }
    std::vector<PostedEvent> events;
};

class PaintBoxOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { EditorSettings() = TEditorOptions(); }
    void TearDown() override { EditorSettings() = TEditorOptions(); }
};

inline Event PointerEvent(int32_t type, int32_t x, int32_t y) {
    Event event;
    event.type = type;
    event.x = x;
    event.y = y;
    return event;
}
