/*
 * Lays out three radio buttons and a character box, and translates their state into the option and
 * character value that the list asks for. Each button's handler passes its index to SelectOption,
 * which keeps the group exclusive; Draw then derives the box's enabled state from the buttons. The
 * character values travel as the box's client data, written by FillCharacters and read back by
 * GetCharacterValue.
 */
#include "texts/DlgSelectTextFilter.h"

#include "data/schema/GameTables.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "window/ComboBox.h"

#include <cstdint>

namespace {

constexpr float kDialogWidth = 420;
constexpr float kDialogHeight = 230;

// The number itself is stored in the pointer, which must not be dereferenced. Widening through
// intptr_t keeps the sign, so a negative value survives the way back in GetCharacterValue.
void* ValueData(int32_t value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }

} // namespace

DlgSelectTextFilter::DlgSelectTextFilter() : TextFilterDialog(tr("SelectTextFilterTitle")) {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    static const char* const labels[] = {"SelectTextFilterAll", "SelectTextFilterCharacter",
                                         "SelectTextFilterSpeakerText"};
    // The index ties label, button and option number together, so the labels must stay in the
    // order of the option constants. It is captured by value because the handlers outlive the
    // loop.
    for (int32_t i = 0; i < 3; ++i) {
        options[i] = new RadioButton(tr(labels[i]));
        options[i]->selectHandlers.push_back([this, i](bool) { SelectOption(i); });
    }
    characters = new ComboBox;
    FillCharacters();
    column->Add(options[kAllTexts], -1, 0);
    auto* characterRow = new AlignSizer(0);
    column->AddSizer(characterRow, -1, 0);
    characterRow->Add(options[kCharacterTexts], -1, 0);
    characterRow->Add(characters, -1, 1);
    column->Add(options[kSpeakerTexts], -1, 0);
    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    auto* ok = new Button(tr("OK"));
    auto* cancel = new Button(tr("Cancel"));
    ok->clickHandlers.push_back([this] { Close(1); });
    cancel->clickHandlers.push_back([this] { Close(0); });
    buttons->Add(ok, -1, 0);
    buttons->Add(cancel, -1, 0);
    characters->SetEnabled(false);
    SetRectScaled(0, 0, kDialogWidth, kDialogHeight);
}

void DlgSelectTextFilter::FillCharacters() {
    characters->Append(tr("All"), ValueData(kAnyCharacter));
    characters->Append(tr("EmptyCharacterLink"), ValueData(kNoCharacter));
    if (TTessarline* data = GetTessarline()) {
        TObjectVector found;
        data->GetObjects(eCharacters, found, true);
        for (const TTesObjRef& character : found)
            characters->Append(character.GetName().c_str(), ValueData(character.GetRef().objectId));
    }
    // Entry 0 is the one for any character, so the box has a valid choice even without loaded
    // data.
    characters->SetSelection(0);
}

void DlgSelectTextFilter::SelectOption(int32_t option) {
    for (int32_t i = 0; i < 3; ++i)
        options[i]->SetSelected(i == option);
}

int32_t DlgSelectTextFilter::GetOption() const {
    for (int32_t i = 0; i < 3; ++i)
        if (options[i]->IsSelected()) return i;
    return kNoOption;
}

int32_t DlgSelectTextFilter::GetCharacterValue() const {
    const int32_t selected = characters->GetSelection();
    if (selected < 0) return kAnyCharacter;
    return int32_t(reinterpret_cast<intptr_t>(characters->GetClientData(selected)));
}

// Taking the enabled state from the button at each draw spares the selection code from updating
// the box itself.
void DlgSelectTextFilter::Draw() {
    characters->SetEnabled(options[kCharacterTexts]->IsSelected());
    Dialog::Draw();
}

void RegisterTextDialogs() {
    SetTextFilterDialogFactory([] { return new DlgSelectTextFilter; });
}
