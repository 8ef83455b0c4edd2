// The Savegames tab: the savegame and bookmark slots on disk, loaded,
// overwritten, deleted or created while the game runs. A save that fails
// says so under the list; the log says why.

#include "debug/ConsoleHost.h"
#include "debug/ConsoleRows.h"
#include "debug/ConsoleViews.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/StringVecDataProvider.h"

#include <memory>

namespace {

// The list's rows follow slots: row i shows slots[i], and one extra last row, "<new>", sits at
// index slots.size(). Slots and rows must therefore change together, which Reload does. The widget
// pointers do not own anything.
struct SavegamesView {
    std::vector<TSavegameSlot> slots;
    StringVecDataProvider* model = nullptr;
    ListBox* list = nullptr;
    Button* reload = nullptr;
    Button* load = nullptr;
    Button* save = nullptr;
    Button* remove = nullptr;
    Label* status = nullptr;

    int64_t Selected() const { return list->GetSelection(); }
    // With three slots, rows 0 to 2 are slots and row 3 is "<new>"; a negative selection is
    // neither, so both tests are false.
    bool OnSlot() const { return Selected() >= 0 && size_t(Selected()) < slots.size(); }
    bool OnNew() const { return Selected() >= 0 && size_t(Selected()) == slots.size(); }

    void Reload() {
        slots.clear();
        ConsoleHost().ListSavegameSlots(slots);
        std::vector<std::string> texts;
        for (const TSavegameSlot& slot : slots)
            texts.push_back(slot.fileName);
        texts.emplace_back("<new>");
        model->SetItems(texts);
        // A selection still in range stays on its row number, which may now show another save. One
        // past the end moves to "<new>": with "<new>" at row 3 and one slot gone, row 3 no longer
        // exists and row 2 is selected.
        if (Selected() < 0 || size_t(Selected()) >= texts.size()) list->SetSelection(int64_t(slots.size()));
        // Called directly because the same row number can change its meaning when the number of
        // slots does, and the buttons depend on that meaning.
        SelectionChanged(int32_t(Selected()));
    }

    void SelectionChanged(int32_t index) {
        // Compares with the "<new>" row alone, so a negative index also counts as a slot here;
        // Load and Delete test OnSlot again before they act.
        const bool slot = index != int32_t(slots.size());
        load->SetEnabled(slot);
        remove->SetEnabled(slot);
        save->SetEnabled(true);
    }

    void Save() {
        bool saved = false;
        if (OnNew()) {
            std::vector<int32_t> numbers;
            for (const TSavegameSlot& slot : slots)
                numbers.push_back(slot.number);
            TSavegameSlot slot;
            // The new number is chosen from the numbers listed and a test for files on disk, so a
            // file that the list does not show can be taken into account too.
            slot.number = NewSavegameSlot(numbers, [](int32_t n) { return ConsoleHost().SavegameFileExists(n); });
            saved = ConsoleHost().SaveSlot(slot);
        } else if (OnSlot()) {
            saved = ConsoleHost().SaveSlot(slots[size_t(Selected())]);
        } else {
            return;
        }
        status->SetText(saved ? "" : "Saving failed (see the log)");
        // Reload leaves the status text alone, so the failure message stays until the next save
        // attempt.
        Reload();
    }

    void Load() {
        if (OnSlot()) ConsoleHost().LoadSlot(slots[size_t(Selected())]);
    }

    void Delete() {
        if (!OnSlot()) return;
        ConsoleHost().DeleteSlot(slots[size_t(Selected())]);
        Reload();
    }
};

Button* AddColumnButton(AlignSizer& sizer, const char* text) {
    auto* button = new Button(text);
    sizer.Add(button, -1, 0);
    return button;
}

} // namespace

Container* BuildSavegamesView(TConsoleGUI&, ConsoleRefresh& refresh) {
    Container* container = NewViewContainer(0);
    auto view = std::make_shared<SavegamesView>();
    view->model = new StringVecDataProvider();
    view->list = new ListBox(view->model);
    // Under the list, where a failed save is said: the column is as wide.
    AlignSizer& slots = *AddNestedSizer(SizerOf(*container), 1);
    AddScrolled(slots, view->list);
    view->status = new Label("");
    slots.Add(view->status, -1, 0);
    AlignSizer& buttons = *AddNestedSizer(SizerOf(*container), 1);
    view->reload = AddColumnButton(buttons, "Reload");
    view->load = AddColumnButton(buttons, "Load");
    view->save = AddColumnButton(buttons, "Save");
    view->remove = AddColumnButton(buttons, "Delete");
    for (Button* button : {view->load, view->save, view->remove})
        button->SetEnabled(false);
    // The handlers hold a plain pointer, which stays valid because KeepWithView below ties the
    // state to the container's life.
    SavegamesView* v = view.get();
    view->model->selectionHandlers.push_back([v](int32_t index) { v->SelectionChanged(index); });
    view->reload->clickHandlers.push_back([v] { v->Reload(); });
    view->load->clickHandlers.push_back([v] { v->Load(); });
    view->save->clickHandlers.push_back([v] { v->Save(); });
    view->remove->clickHandlers.push_back([v] { v->Delete(); });
    view->list->AddHandler(kEventDoubleClick, [v](Event*) {
        if (v->OnNew())
            v->Save();
        else
            v->Load();
        return true;
    });
    // Needs the list, the model and the buttons in place, since it fills the first and enables the
    // last.
    view->Reload();
    KeepWithView(*container, view);
    refresh = [] {};
    return container;
}
