#include "structure_dialogs/DlgChooseTesObj.h"

#include "data/store/TTessarline.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "structure_dialogs/DlgEditAction.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"

#include <algorithm>

namespace {

constexpr float kChooserWidth = 400;
constexpr float kChooserHeight = 500;

void AddUnique(TObjectVector& out, const TTesObjRef& object) {
    if (object.IsEmpty()) return;
    if (std::none_of(out.begin(), out.end(), [&](const TTesObjRef& known) { return known == object; }))
        out.push_back(object);
}

} // namespace

void ChooserList::Build(Dialog& dialog) {
    auto* column = new AlignSizer(1);
    dialog.SetSizer(column);
    names = new StringVecDataProvider;
    list = new ListBox(names);
    column->Add(new ScrollPane(list), -1, 0);
    auto* buttons = new AlignSizer(0);
    auto* ok = new Button(tr("#OK"));
    auto* cancel = new Button(tr("#Cancel"));
    ok->clickHandlers.push_back([&dialog] { dialog.Close(1); });
    cancel->clickHandlers.push_back([&dialog] { dialog.Close(0); });
    column->AddSizer(buttons, -1, 0);
    buttons->Add(ok, -1, 0);
    buttons->Add(cancel, -1, 0);
    dialog.SetRectScaled(0, 0, kChooserWidth, kChooserHeight);
}

void ChooserList::Fill(const TObjectVector& found) {
    objects.assign(found.begin(), found.end());
    std::vector<std::string> texts;
    for (const TTesObjRef& object : objects) texts.emplace_back(object.GetName().c_str());
    names->SetItems(texts);
    list->ClearSelection();
}

void ChooserList::Select(const TTesObjRef& object) {
    list->ClearSelection();
    for (size_t row = 0; row < objects.size(); ++row)
        if (objects[row] == object) list->SetSelection(int64_t(row));
}

TTesObjRef ChooserList::Selected() const {
    const int64_t row = list->GetSelection();
    return row >= 0 && size_t(row) < objects.size() ? objects[size_t(row)] : TTesObjRef();
}

DlgChooseTesObj::DlgChooseTesObj() : ObjectChooser(tr("#ChooseObject")) {
    rows.Build(*this);
}

void DlgChooseTesObj::SetFilter(const TTesObjFilter& filter, bool, const TTesObjRef&, const TTesObjRef& preselected) {
    TObjectVector found;
    if (!filter.isEmpty) filter.Root()->CollectObjects(found, 0, false);
    rows.Fill(found);
    rows.Select(preselected);
}

DlgChooseTesObjAdv::DlgChooseTesObjAdv() : ObjectChooserAdv(tr("#ChooseObject")) {
    rows.Build(*this);
}

bool DlgChooseTesObjAdv::Fill(int32_t fieldId, const TTesObjRef& source) {
    TObjectVector found;
    const ValidLinkList* rules = own.get();
    if (rules == nullptr && !source.IsEmpty()) rules = &GetValidLinks(source.GetRef().tableIndex, fieldId);
    if (rules != nullptr)
        for (const ValidLink& rule : *rules) {
            if (!rule.ownerFilter.isEmpty && !source.IsEmpty() && !rule.ownerFilter.Matches(source)) continue;
            for (const TTesObjFilter& target : rule.targetFilters) {
                TObjectVector some;
                target.Root()->CollectObjects(some, 0, false);
                for (const TTesObjRef& object : some) AddUnique(found, object);
            }
        }
    rows.Fill(found);
    return rows.Count() > 0;
}

bool DlgChooseTesObjAdv::Setup(int32_t fieldId, const TTesObjRef& source) {
    if (!Fill(fieldId, source)) return false;
    if (!source.IsEmpty()) rows.Select(source.GetLink(fieldId));
    return true;
}

bool DlgChooseTesObjAdv::SetupList(int32_t fieldId, const TTesObjRef& source) {
    if (!Fill(fieldId, source)) return false;
    TObjectVector held;
    if (!source.IsEmpty() && fieldId >= 0) source.GetLinkObjects(fieldId, 0, held);
    if (!held.empty()) rows.Select(held.front());
    return true;
}

void RegisterStructureDialogs() {
    SetFieldDialogFactories({[] { return new DlgChooseTesObjAdv; }, [] { return new DlgChooseTesObj; },
                             [] { return new DlgEditAction; }});
}
