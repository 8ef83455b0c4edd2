/*
 * Makes one undo step out of an import that has already written its translations to the store. The
 * languages list and stamp of each text are noted before the import runs, and afterwards every
 * text whose list differs becomes one change in a command. Redo and undo share one routine, which
 * writes either the new or the old side of all changes and then sends the notifications together.
 */
#include "texts/CmdImportTexts.h"

#include <memory>
#include <unordered_map>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "lua/TCommandQueue.h"
#include "platform/Log.h"

namespace {

struct TBefore {
    TRecordList languages;
    int32_t stamp = -1;
};

// Keyed by object id, so that a text can be found again after the import. The lists are read out
// into the map because the import overwrites them in the store.
std::unordered_map<int32_t, TBefore> TextsNow(TTessarline& root) {
    std::unordered_map<int32_t, TBefore> texts;
    TObjectVector objects;
    root.GetObjects(eTexts, objects, false);
    for (const TTesObjRef& text : objects) {
        TBefore& entry = texts[text.GetRef().objectId];
        text.GetRecordList(xn::TextTextLanguages, entry.languages);
        entry.stamp = text.GetStamp();
    }
    return texts;
}

} // namespace

CmdImportTexts::CmdImportTexts(std::vector<TChange> changes) : m_changes(std::move(changes)) {
    SetCommandString(L"importTexts()");
    SetCommandCaption(wxString::FromStdString(tr("ImportTextsTitle")));
}

bool CmdImportTexts::Write(bool after) {
    TTessarline* root = GetTessarline();
    if (!root) return false;
    // Every text is found before one is written: a step is done whole or
    // not at all.
    std::vector<TTesObjRef> texts;
    for (const TChange& change : m_changes) {
        TTesObjRef text;
        if (!root->FindObjectById(change.text, text, false) || text.IsEmpty()) {
            if (GetLogLevel() >= 0)
                Log(0, L"%s of the text import failed: could not find text %d.", after ? L"Redo" : L"Undo",
                    change.text.objectId);
            return false;
        }
        texts.push_back(text);
    }
    // The texts were collected in the order of the changes, one for each, so the same index fits
    // both vectors.
    for (size_t i = 0; i < m_changes.size(); ++i) {
        texts[i].SetRecordList(xn::TextTextLanguages, after ? m_changes[i].after : m_changes[i].before,
                               kSetChanged);
        // The stamp comes after the list, so that it has the last word whatever the write does to
        // it: redo marks the text as changed again, undo gives it the stamp from before the
        // import.
        if (after)
            texts[i].Touch();
        else
            texts[i].SetStamp(m_changes[i].stamp);
        PostFieldChange(texts[i], xn::TextTextLanguages);
    }
    // Sent once after the loop, so listeners find all the texts already written.
    DispatchLinkEvents();
    return true;
}

// Writes the lists the import left, so running it right after the import changes no translation.
bool CmdImportTexts::Execute() {
    return Write(true);
}

bool CmdImportTexts::Undo() {
    return Write(false);
}

// The import writes the store directly, text by text; this step, made by
// hand from what it changed, lets one undo take the whole import back.
int32_t RunImportAsCommand(TTessarline& root, const std::function<int32_t()>& import) {
    std::unordered_map<int32_t, TBefore> before = TextsNow(root);
    const int32_t result = import();
    std::vector<CmdImportTexts::TChange> changes;
    TObjectVector objects;
    root.GetObjects(eTexts, objects, false);
    for (TTesObjRef text : objects) {
        const auto old = before.find(text.GetRef().objectId);
        // A text that was not there before the import has no earlier state to go back to and takes
        // no part in the step.
        if (old == before.end()) continue;
        CmdImportTexts::TChange change;
        text.GetRecordList(xn::TextTextLanguages, change.after);
        // A text that the import rewrote with equal content is neither touched nor recorded, so
        // its stamp stays as it was.
        if (change.after == old->second.languages) continue;
        change.text = text.GetRef();
        // Moved only after the comparison above, which still needs the old list.
        change.before = std::move(old->second.languages);
        change.stamp = old->second.stamp;
        text.Touch();
        PostFieldChange(text, xn::TextTextLanguages);
        changes.push_back(std::move(change));
    }
    if (changes.empty()) return result;
    DispatchLinkEvents();
    if (TCommandQueue* queue = CommandQueue())
        queue->Add(std::make_unique<CmdImportTexts>(std::move(changes)));
    return result;
}
