// The demo project under the editor's commands with a widget root, plus
// helpers to read the queue and to find the dialogs the fields open.
#pragma once

#include "../../objectlists/tests/ObjectListFixture.h"

#include "data/schema/GameXmlIds.h"
#include "lua/TCommand.h"

#include <string>
#include <vector>

class FieldsTest : public ObjectListTest {
protected:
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
