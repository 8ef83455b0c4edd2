#pragma once

// The project the save program writes over and over, built the same way by
// the tests that check what it left on disk.

#include "data/schema/TTessarlineGame.h"
#include "data/store/TTable.h"
#include "platform/TUtf8String.h"

inline void FillSaveChildProject(TTessarlineGame& root, int perTable) {
    // A new game draws its id at random; every process must write one text.
    constexpr int32_t kGameIdField = 370;
    root.GetGameObject().SetStringWx(kGameIdField, wxString(L"1234"), kSetQuiet);
    for (TTable* table : root.GetTablesInOrder())
        if (table->GetSchema()->IsInStorageClass(false))
            for (int i = 0; i < perTable; ++i) {
                TTesObjRef object = root.CreateObject(table->GetTableIndex(), TTesObjRef(), -1, false);
                object.SetName(
                    TUtf8String(wxString::Format(L"object %d of table %d", i, table->GetTableIndex())));
            }
}
