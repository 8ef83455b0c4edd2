#include "fieldcontrols/TesPathCtrl.h"

#include "application/EditorUiScale.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "datalayer/ValueWriters.h"
#include "fieldcontrols/TextRecordLiteral.h"
#include "filedialog/FileDialog.h"
#include "lua/ObjectReferences.h"
#include "platform/wxFileName.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/TextBox.h"

TesPathCtrl::TesPathCtrl(int32_t initialKind) : TesPanelCtrlBase("tespathctrl"), kind(initialKind) {
    Attach(this);
    auto* sizer = new AlignSizer(0);
    SetSizer(sizer);
    text = new TextBox;
    text->SetSingleLine(true);
    // The box shows the name only; the path changes through the chooser.
    text->enabledWhen = [] { return false; };
    sizer->Add(text, 0, 1);
    const std::string picture = SkinImagePath() + "toolbar/open" + (UiScale() == 1.0f ? ".png" : ".svg");
    browse = new Bitmap(picture, "");
    browse->clickHandlers.push_back([this] { Browse(); });
    sizer->Add(browse, 1);
}

void TesPathCtrl::SetKind(int32_t newKind) { kind = newKind; }

void TesPathCtrl::SetPreviewFields(int32_t first, int32_t second) {
    previewFirst = first;
    previewSecond = second;
}

void TesPathCtrl::SetElement(const TTesObjRef& object, int32_t elementIndex, int32_t field) {
    element = elementIndex;
    TesControl::SetObject(object, field);
    if (!(flags & kWatch)) UpdateFromData();
}

bool TesPathCtrl::IsRecordField() const {
    return link != nullptr && link->object.GetFieldType(link->field) == kTypeRecordList;
}

std::string TesPathCtrl::KindFilter(int32_t fileKind) {
    static const char* const keys[] = {"ImageFileWildcard", "SoundFileWildcard", "VideoFileWildcard",
                                       "ModelFileWildcard"};
    if (fileKind < 0 || fileKind > 3) return tr("AllFilesWildcard");
    return tr(keys[fileKind]);
}

bool TesPathCtrl::UpdateFromData() {
    if (IsUnbound()) {
        path.clear();
        Show();
        return true;
    }
    return RefreshFrame([this] {
        path.clear();
        if (IsRecordField()) {
            const TRecordList* records = nullptr;
            link->object.GetRecordListRef(link->field, records);
            if (records != nullptr && element >= 0 && size_t(element) < records->size())
                path = (*records)[size_t(element)].sound.c_str();
        } else {
            path = link->object.GetPathWx(link->field).ToUtf8();
        }
        Show();
    });
}

void TesPathCtrl::Show() {
    text->SetText(wxFileName::GetFullName(wxString::FromStdString(path)).ToUtf8());
}

bool TesPathCtrl::ApplyToData() {
    if (IsUnbound()) return true;
    if (IsRecordField()) {
        const TRecordList* records = nullptr;
        link->object.GetRecordListRef(link->field, records);
        if (records == nullptr || element < 0 || size_t(element) >= records->size()) return true;
        TTextRecord record = (*records)[size_t(element)];
        record.sound = TUtf8String::FromCStr(path.c_str());
        return WriteFrame([&](const TDataLink& bound, int32_t mark) {
            const wxString command = wxString::Format(L"setValue(V%ls,%ls,'%ls',{flags=1,index=%d})",
                                                      GetFieldName(bound.field).wc_str(),
                                                      FormatTextRecord(record).wc_str(),
                                                      ObjectIdText(bound.object).wc_str(), element);
            RunCommandText(command, nullptr, mark, L"");
        });
    }
    return WriteFrame([this](const TDataLink& bound, int32_t mark) {
        bound.SetPathValue(wxFileName(wxString::FromStdString(path)), mark, L"");
    });
}

void TesPathCtrl::ChoosePath(const std::string& chosen) {
    if (IsUnbound()) return;
    wxString relative = wxString::FromStdString(chosen);
    wxFileName::MakeRelativeToCwd(relative);
    if (!CheckProjectRelativePath(relative)) return;
    path = wxFileName::GetFullPath(relative, 1).ToUtf8();
    Show();
    ApplyToData();
}

void TesPathCtrl::Browse() {
    if (IsUnbound()) return;
    const wxString current = wxString::FromStdString(path);
    TFileDialog dialog(false, std::string(), KindFilter(kind), GetPathDirectory(current).ToUtf8(),
                       wxFileName::GetFullName(current).ToUtf8());
    if (!dialog.Show()) return;
    ChoosePath(dialog.path);
}
