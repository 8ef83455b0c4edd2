// The data wrapper of a character (eCharacters): the items it carries, kept
// in CharacterItems and compared by id record.
#pragma once

#include <vector>

#include "data/store/TTesObjRef.h"

class TTessarline;
class wxString;

class TSCharacter : public TTesObjRef {
public:
    explicit TSCharacter(const TTesObjRef& object) : TTesObjRef(object) {}

    // False when the item is already carried. With scroll set, the first of
    // the character's interfaces that has item slots scrolls so that the
    // last item is in view.
    bool AddItem(const TTesObjRef& item, bool scroll);
    void AddItems(const TObjectVector& items);
    // Removes the first entry of the item; false when it is not carried.
    bool RemoveItem(const TTesObjRef& item);
    bool HasItem(const TTesObjRef& item) const;

    // Console listing of all characters with their scene and visibility.
    static void DumpAll(std::vector<wxString>& lines, const TTessarline& root);

private:
    void ScrollToLastItem(int32_t itemCount);
};
