#pragma once

// An entry of the main frame's context menu that acts on a list or tree:
// the action runs only while the widget it was made for still exists (the
// menu may outlive it, a workspace switch deletes it).

#include "datalayer/EditorTranslation.h"
#include "objectlists/ObjectBatchDialogs.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Dialog.h"
#include "window/Menu.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

inline void AddGuardedEntry(Menu& menu, const char* key, const std::shared_ptr<bool>& alive,
                            std::function<void()> action) {
    const int32_t entry = menu.Add(tr(key), "");
    menu.Handlers(entry).push_back([guard = std::weak_ptr<bool>(alive), action = std::move(action)] {
        if (!guard.expired()) action();
    });
}

// The paste of an archive's template into a widget that may be gone by the
// time the file has been chosen.
inline std::function<bool(const wxString&)> GuardedPaste(const std::shared_ptr<bool>& alive,
                                                         std::function<bool(const wxString&)> paste) {
    return [guard = std::weak_ptr<bool>(alive), paste = std::move(paste)](const wxString& text) {
        return !guard.expired() && paste(text);
    };
}

// Opens a batch dialog for the objects over the root; nothing without
// objects, root or maker. closed runs when the dialog closes.
inline void ShowBatchDialog(const ObjectBatchDialogMaker& maker, const std::vector<TTesObjRef>& objects,
                            BaseContainer* root, std::function<void()> closed = {}) {
    if (objects.empty() || root == nullptr || !maker) return;
    Dialog* dialog = maker(objects);
    if (dialog == nullptr) return;
    dialog->ShowModal(root, [closed = std::move(closed)](char) {
        if (closed) closed();
    });
}
