// The integrity check's repairs under ThreadSanitizer: the worker clears
// missing files and deletes orphans while the test's loop plays the UI
// thread, a frame after another. The loop delivers the posted lines and the
// views' notices and reads the data only while the worker does not hold
// the data root, as the editor's window loop does; the change listeners
// hear of the repairs on this thread only.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TEventHandlerInterface.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "jobs/DlgIntegrityCheck.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/PostedEvents.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

class ThreadListener : public TEventHandlerInterface {
public:
    void HandleEvent(int32_t fieldId, TTessarlineObject*) override {
        fields.push_back(fieldId);
        if (std::this_thread::get_id() != ui) elsewhere = true;
    }
    std::vector<int32_t> fields;
    std::thread::id ui = std::this_thread::get_id();
    std::atomic<bool> elsewhere{false};
};

TEST(IntegrityCheckThreads, RepairsRunOnTheWorkerAndAreHeardOnTheUiThread) {
    TTessarlineGame root;
    SetTessarline(&root);
    TTesObjRef game = root.GetGameObject();
    TTesObjRef action = root.CreateObject(eActions, game, xn::GameActions, true);
    TObjectVector parts;
    for (int i = 0; i < 2000; ++i) {
        TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        part.SetStringUtf8(xn::ActionPartPath,
                           TUtf8String::FromCStr(("gone/" + std::to_string(i) + ".ogg").c_str()), kSetQuiet);
        parts.push_back(part);
    }
    for (int i = 0; i < 2000; ++i) root.CreateObject(eTexts, TTesObjRef(), -1, false);
    ThreadListener listener;
    parts.back().AddListener(&listener, false);
    BaseContainer base;
    auto* dialog = new DlgIntegrityCheck;
    dialog->ShowModal(&base, [](char) {});
    for (const bool clear : {true, false}) {
        dialog->Start(clear, !clear);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (dialog->IsRunning() && std::chrono::steady_clock::now() < until) {
            if (!IsDataRootBusy()) {
                DispatchPostedEvents();
                DispatchLinkEvents();
                EXPECT_FALSE(game.IsEmpty());
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        DispatchLinkEvents();
        ASSERT_FALSE(dialog->IsRunning());
        EXPECT_FALSE(IsDataRootBusy());
    }
    EXPECT_FALSE(parts.back().GetString(xn::ActionPartPath).HasText());
    EXPECT_EQ(listener.fields, std::vector<int32_t>{xn::ActionPartPath});
    EXPECT_FALSE(listener.elsewhere.load());
    EXPECT_EQ(root.GetObjectCount(eTexts), 0);
    parts.back().RemoveListener(&listener);
    base.RemoveOverlay(dialog);
    DispatchPostedEvents();
    SetTessarline(nullptr);
}

} // namespace
