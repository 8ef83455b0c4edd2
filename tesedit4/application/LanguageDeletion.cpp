/*
 * Picks between a refusal notice and a question, and leaves the deletion to the question's answer
 * handler, so the return value tells nothing about the outcome.
 */
#include "application/LanguageDeletion.h"

#include "datalayer/EditorTranslation.h"
#include "platform/Log.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Dialog.h"

#include <utility>

int32_t ConfirmDeleteLanguage(int32_t selected, int32_t count, std::function<void(bool)> deletion,
                                BaseContainer* root) {
    BaseContainer* shownOver = root != nullptr ? root : GlobalRootContainer();
    if (shownOver == nullptr) {
        // Deleting unasked could take the game's last language.
        if (GetLogLevel() >= 0) Log(0, L"language deletion without a window to ask in; nothing deleted");
        return 0;
    }
    // Reaching the count means the whole list is selected: of 3 languages, selecting 3 is refused
    // and selecting 2 goes on to the question. A lone language is refused whatever is selected.
    if (count == 1 || selected >= count) {
        auto* notice = new MessageDialog(tr("#TesListDeleteLastLanguage"), tr("#TesListMsgTitle"), false);
        notice->ShowModal(shownOver, [](char) {});
        return 0;
    }
    auto* question = new MessageDialog(tr("#TesListDeleteLanguage"), tr("#TesListMsgTitle"), true);
    question->ShowModal(shownOver, [deletion = std::move(deletion)](char answer) {
        if (answer != 0 && deletion) deletion(true);
    });
    return 0;
}
