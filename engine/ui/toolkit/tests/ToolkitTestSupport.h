#pragma once

// Small fixtures of the toolkit's logic tests: components that write what
// they receive into a shared log, and a root that is sure to be the
// process-wide one for the test's duration.

#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/DeferredDeletion.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using EventLog = std::vector<std::string>;

// "name:type@x,y" for pointer events, "name:type" for the rest.
inline std::string DescribeEvent(const std::string& name, const Event& event) {
    std::string line = name + ":" + std::to_string(event.type);
    if (event.IsPointerEvent() && !event.IsEnter() && !event.IsLeave())
        line += "@" + std::to_string(event.x) + "," + std::to_string(event.y);
    return line;
}

// Logs every event it receives and answers with a fixed result.
class LoggingComponent : public Component {
public:
    LoggingComponent(EventLog& log, std::string label, bool answer = false)
        : Component("logging"), m_log(log), m_label(std::move(label)), m_answer(answer) {}

    bool HandleEvent(Event* event) override {
        m_log.push_back(DescribeEvent(m_label, *event));
        Component::HandleEvent(event);
        return m_answer;
    }

private:
    EventLog& m_log;
    std::string m_label;
    bool m_answer;
};

// A container that logs what reaches it before routing it on.
class LoggingContainer : public Container {
public:
    LoggingContainer(EventLog& log, std::string label)
        : Container("loggingcontainer"), m_log(log), m_label(std::move(label)) {}

    bool HandleEvent(Event* event) override {
        m_log.push_back(DescribeEvent(m_label, *event));
        return Container::HandleEvent(event);
    }

private:
    EventLog& m_log;
    std::string m_label;
};

inline Event PointerEvent(int32_t type, int32_t x, int32_t y) {
    Event event(type, nullptr);
    event.x = x;
    event.y = y;
    return event;
}

// The box's whole text selected and the text typed over it, one character
// event each: what Ctrl+A and typing do.
inline void TypeOver(TextBox& box, const std::string& text) {
    TextCaret& caret = box.GetCarets().front();
    caret.selectionStart = 0;
    caret.selectionEnd = caret.position = box.GetText().size();
    for (const char c : text) {
        Event typed(kEventText, nullptr);
        typed.key = c;
        box.ProcessEvent(&typed);
    }
}

// Sets the rectangle and returns the component, for one-line set-ups.
template <class T> T* Placed(T* c, float x, float y, float width, float height) {
    c->SetRect({x, y, width, height});
    return c;
}

// A root of the given size; the UI scale and deferred deletions are put
// back between tests.
class RootTest : public ::testing::Test {
protected:
    std::unique_ptr<BaseContainer> root;

    void SetUp() override {
        SetUiScale(1.0f);
        root = std::make_unique<BaseContainer>();
        root->SetRect({0, 0, 1024, 600});
    }

    void TearDown() override {
        root.reset();
        SetUiScale(1.0f);
    }

    bool Send(Component& target, Event event) { return target.ProcessEvent(&event); }
    bool SendToRoot(Event event) { return root->ProcessEvent(&event); }
};
