/*
 * Lets scripts read and change the data store through counted wrappers around TTesObjRef handles.
 * TesObjWrap gives an object its one shared wrapper, remembered in the object's user data without
 * a reference and cleared by DestroyWrapper, while TesObjNew makes separate ones. Field natives
 * copy values between the store and script arrays; link fields become TesLinks lists, which write
 * themselves back to their field after an Add or Remove. Classes, the game object and entity
 * numbers come from hooks that the running game sets, and are asked for anew on use.
 */
#include "orlin/runtime/TesObjNatives.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/runtime/GraphicsNatives.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "orlin/runtime/ScriptArray.h"
#include "orlin/runtime/TesObjRecords.h"
#include "orlin/runtime/VectorNatives.h"
#include "platform/Log.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

namespace tesobjnatives {
namespace {

// Begins like every counted script object, with the table at 0 and the count at 8, so the general
// reference routines work on it. The handle follows at 16.
struct TWrapper {
    void** table;
    std::atomic<uint64_t> count;
    TTesObjRef handle;
};
static_assert(offsetof(TWrapper, handle) == 16, "generated code reads the handle at 16");

// A list of handles copied from a field, with the owner and field it came from. A field of -1
// marks a free list, whose changes go nowhere else.
struct TesLinks {
    void** table;
    std::atomic<uint64_t> count;
    TObjectVector elements;
    TTesObjRef owner;
    int32_t field;
};

// Holds a counted reference to its list, so the list outlives a walk over a temporary. The
// position is -1 before the first step and the list's size after the last.
struct EnumeratorLinks {
    void** table;
    std::atomic<uint64_t> count;
    TesLinks* list;
    int32_t position;
    // One reference each of the enumerator's own: the wrapper Current gave
    // for the element at position, and the one before it, which the next
    // step may move on to its element once nothing else holds it.
    void* current = nullptr;
    void* spare = nullptr;
};

// byTable is shifted by one: slot 0 belongs to table index -1 and slot n + 1 to table n. base
// stands in wherever a table has no class.
struct TClasses {
    std::vector<ClassDef*> byTable;
    ClassDef* base = nullptr;
    int32_t (*entityOf)(const TTesObjRef&) = nullptr;
    TTessarlineObject* (*gameObject)() = nullptr;
};

TClasses& Classes() {
    static TClasses classes;
    return classes;
}

TWrapper* AsWrapper(void* object) { return static_cast<TWrapper*>(object); }
TesLinks* AsLinks(void* object) { return static_cast<TesLinks*>(object); }
// Reads straight through the pointer, so the wrapper must not be null; HandleOrEmpty is for values
// that may be.
const TTesObjRef& HandleOf(void* wrapper) { return AsWrapper(wrapper)->handle; }

void DestroyWrapper(void* object) {
    TWrapper* wrapper = AsWrapper(object);
    TTessarlineObject* held = wrapper->handle.Get();
    // Only the shared wrapper clears the entry. One made by TesObjNew may die while another is
    // still registered for the same object, and that one must stay.
    if (held != nullptr && held->GetUserData() == object) held->SetUserData(nullptr);
    // The handle was built by placement new, so its destructor is called by hand; the block itself
    // goes with the release.
    wrapper->handle.~TTesObjRef();
}

void** WrapperTable(ClassDef* owner) {
    static std::map<ClassDef*, void**> tables;
    // A walk over a list wraps objects of one class after another: the last
    // class's table answers without the lookup.
    static ClassDef* lastOwner = nullptr;
    static void** lastTable = nullptr;
    if (lastTable != nullptr && owner == lastOwner) return lastTable;
    // One table per class for the life of the process. Repoint relies on this when it takes equal
    // tables for equal classes.
    void**& table = tables[owner];
    if (table == nullptr) {
        void* destroy = reinterpret_cast<void*>(&DestroyWrapper);
        // The destructor and the deleting destructor are one routine, as neither frees the block.
        table = MakeRuntimeTable(owner, {destroy, destroy});
    }
    lastOwner = owner;
    lastTable = table;
    return table;
}

ClassDef* TableClass(int32_t tableIndex) {
    const std::vector<ClassDef*>& byTable = Classes().byTable;
    const size_t at = size_t(tableIndex + 1);
    // Index 3 reads slot 4 and index -1 slot 0. An index below -1, past the end or without a class
    // falls back to the base class.
    if (tableIndex < -1 || at >= byTable.size() || byTable[at] == nullptr) return Classes().base;
    return byTable[at];
}

// Starts with one reference for the caller and does not register the wrapper in the object;
// TesObjWrap does that itself.
void* NewWrapper(const TTesObjRef& object, ClassDef* owner) {
    void* block = ScriptAllocate(sizeof(TWrapper));
    auto* wrapper = new (block) TWrapper{WrapperTable(owner), {1}, object};
    return wrapper;
}

// Destroys the two members that own something. The others are plain, and the memory is the
// release's business.
void DestroyLinks(void* object) {
    TesLinks* links = AsLinks(object);
    links->elements.~TObjectVector();
    links->owner.~TTesObjRef();
}

void ReleaseHeldWrappers(EnumeratorLinks& enumerator) {
    ScriptObjectRelease(enumerator.current);
    ScriptObjectRelease(enumerator.spare);
    // Cleared so that a later step or the destructor does not release them a second time.
    enumerator.current = enumerator.spare = nullptr;
}

void DestroyLinksEnumerator(void* object) {
    auto* enumerator = static_cast<EnumeratorLinks*>(object);
    ReleaseHeldWrappers(*enumerator);
    ScriptObjectRelease(enumerator->list);
}

// A wrapper nothing else holds, by no reference strong or weak, is nobody's
// to see: it takes the next element's object in place of a new wrapper,
// when that object has none of its own and is of the same class.
bool Repoint(void* held, const TTesObjRef& next) {
    TWrapper* wrapper = AsWrapper(held);
    // The one reference left must be the enumerator's own. Acquire makes what other holders did
    // before letting go visible before the wrapper is changed.
    if (wrapper->count.load(std::memory_order_acquire) != 1) return false;
    TTessarlineObject* object = next.Get();
    // An object that already has a wrapper must keep it, or scripts would see two shared wrappers
    // for one object.
    if (object == nullptr || object->GetUserData() != nullptr) return false;
    // The table fixes the class a script sees, so a wrapper cannot move to an object of another
    // class.
    if (WrapperTable(TableClass(next.GetRef().tableIndex)) != wrapper->table) return false;
    TTessarlineObject* previous = wrapper->handle.Get();
    // The old object must forget the wrapper before it changes hands, or TesObjWrap would later
    // give out a wrapper that stands for the new object.
    if (previous != nullptr && previous->GetUserData() == held) previous->SetUserData(nullptr);
    wrapper->handle = next;
    object->SetUserData(held);
    return true;
}

// A walk wraps one element after another, and a script's loop variable lets
// go of an element's wrapper once it holds the next one: the step reuses
// that wrapper instead of freeing it and making one.
uint8_t LinksMoveNext(void* self) {
    auto* enumerator = static_cast<EnumeratorLinks*>(self);
    const TObjectVector& elements = enumerator->list->elements;
    // Stops at the size: in a list of two the position goes -1, 0, 1, 2 and stays at 2 however
    // often the step is repeated.
    if (size_t(enumerator->position + 1) <= elements.size()) ++enumerator->position;
    const bool inside = size_t(enumerator->position) < elements.size();
    // The two held wrappers shift by one. On the step to C the spare wraps A and current wraps B:
    // B becomes the spare, and A's wrapper is moved on to C if no one else holds it, else
    // released. B cannot be reused yet, because the loop variable still holds it until Current is
    // read.
    void* reused = enumerator->spare;
    enumerator->spare = enumerator->current;
    enumerator->current = nullptr;
    if (reused != nullptr && inside && Repoint(reused, elements[size_t(enumerator->position)]))
        enumerator->current = reused;
    else
        ScriptObjectRelease(reused);
    return inside ? 1 : 0;
}

void LinksReset(void* self) {
    auto* enumerator = static_cast<EnumeratorLinks*>(self);
    // The held wrappers belong to the old position, so they go before the walk starts over.
    ReleaseHeldWrappers(*enumerator);
    enumerator->position = -1;
}

// Outside the list (before the first MoveNext, after the last) nothing.
void* LinksCurrent(void* self) {
    auto* enumerator = static_cast<EnumeratorLinks*>(self);
    const TObjectVector& elements = enumerator->list->elements;
    if (enumerator->position < 0 || size_t(enumerator->position) >= elements.size()) return nullptr;
    const TTesObjRef& element = elements[size_t(enumerator->position)];
    // The list may have changed under the enumerator since its step.
    if (enumerator->current == nullptr || AsWrapper(enumerator->current)->handle != element) {
        ScriptObjectRelease(enumerator->current);
        enumerator->current = TesObjWrap(element);
    }
    // One reference stays with the enumerator and this one goes to the caller, so reading Current
    // twice at one position gives the same wrapper.
    ScriptObjectAddRef(enumerator->current);
    return enumerator->current;
}

// The order of the entries is the contract with the callers: two destructors, then GetEnumerator,
// as in an array's table.
void** LinksTable() {
    static void** table = MakeRuntimeTable(nullptr, {reinterpret_cast<void*>(&DestroyLinks),
                                              reinterpret_cast<void*>(&DestroyLinks),
                                              reinterpret_cast<void*>(&TesLinksGetEnumerator)});
    return table;
}

// After the two destructors come MoveNext, Reset and Current, the same order as in
// GlobalsEnumeratorTable, so either enumerator can be walked the same way.
void** LinksEnumeratorTable() {
    static void** table = MakeRuntimeTable(nullptr, {reinterpret_cast<void*>(&DestroyLinksEnumerator),
                                              reinterpret_cast<void*>(&DestroyLinksEnumerator),
                                              reinterpret_cast<void*>(&LinksMoveNext),
                                              reinterpret_cast<void*>(&LinksReset),
                                              reinterpret_cast<void*>(&LinksCurrent)});
    return table;
}

TesLinks* NewLinks(const TTesObjRef& owner, int32_t field) {
    void* block = ScriptAllocate(sizeof(TesLinks));
    // The initialisers follow the order of the members: table, one reference for the caller, no
    // elements, owner, field.
    return new (block) TesLinks{LinksTable(), {1}, {}, owner, field};
}

bool OwnedBy(const TTesObjRef& element, const TTesObjRef& owner, int32_t field) {
    // A link owns its object when the object names this owner and this very field as its parent.
    // An object linked from elsewhere has another parent or field and is only referred to.
    return !element.IsEmpty() && element.GetParentField() == field && element.GetParent() == owner;
}

bool Holds(const TObjectVector& elements, const TTesObjRef& wanted) {
    return std::find(elements.begin(), elements.end(), wanted) != elements.end();
}

// A field that owns its objects (a scene's objects, an object's components)
// rewritten whole would delete every child it clears, the ones the list
// keeps too, and link the ids of deleted objects: only the children the
// list leaves out are removed (and go, as a removed child goes), the new
// objects are appended, and the links then take the list's order.
void WriteOwned(TTesObjRef& owner, int32_t field, const TObjectVector& elements,
                const TObjectVector& current) {
    // With current children A, B, C and a wanted list C, A, D, only B is removed here.
    for (const TTesObjRef& child : current)
        if (OwnedBy(child, owner, field) && !Holds(elements, child))
            owner.RemoveLink(field, child.GetRef(), false);
    TObjectVector kept;
    // Read again after the removals, so it shows what is really still linked, here A and C.
    owner.GetLinks(field, 0, kept);
    for (const TTesObjRef& element : elements) {
        const auto at = std::find(kept.begin(), kept.end(), element);
        if (at != kept.end()) {
            // Each kept link answers for one element only. An object listed twice finds no entry
            // the second time and is linked anew, as D is in the example.
            kept.Erase(size_t(at - kept.begin()));
            continue;
        }
        owner.SetLink(field, element, false);
    }
    // Places are filled from the front, so a move to place i comes after the places before it are
    // settled. The example ends as C, A, D.
    for (size_t i = 0; i < elements.size(); ++i)
        owner.Get()->MoveLinkTo(field, elements[i].GetRef(), i);
    // The change is announced once the order is final.
    owner.NotifyChanged(field);
}

void WriteLinks(TTesObjRef& owner, int32_t field, const TObjectVector& elements) {
    TObjectVector current;
    owner.GetLinks(field, 0, current);
    // A single owned child is enough to take the careful way. A field that is empty or only refers
    // to objects is set whole.
    const bool owns = std::any_of(current.begin(), current.end(),
                                  [&](const TTesObjRef& child) { return OwnedBy(child, owner, field); });
    if (owns) return WriteOwned(owner, field, elements, current);
    owner.SetLinks(field, elements, true);
}

void WriteBack(TesLinks* links) {
    // A free list has no field to write to.
    if (links->field < 0) return;
    WriteLinks(links->owner, links->field, links->elements);
}

// The handle a script value stands for; empty for null.
TTesObjRef HandleOrEmpty(void* wrapper) { return wrapper != nullptr ? HandleOf(wrapper) : TTesObjRef(); }

// The text's bytes without the terminator the store's size counts.
std::string_view BytesOf(const TUtf8String& text) {
    // A stored "abc" may report size 4 with its terminator and gives 3 bytes here. The view points
    // into the text and must not outlive it.
    int64_t size = text.GetSize();
    if (size > 0 && text.c_str()[size - 1] == '\0') --size;
    return std::string_view(text.c_str(), size_t(size));
}

// A copy of its own for the script, so the stored text may change or go afterwards.
std::string* NewText(const TUtf8String& text) { return ScriptTextNew(std::string(BytesOf(text))); }

// Null from a script counts as the empty text. The length comes from the string itself, not from a
// search for a terminator.
TUtf8String Utf8Of(const std::string* text) {
    if (text == nullptr) return TUtf8String();
    return TUtf8String::FromRange(text->data(), text->data() + text->size());
}

// The bytes are copied as they are, so T must have the size and layout of the kind's elements. An
// empty vector may have no data pointer, hence the test before the copy.
template <class T> void* NewPlainArray(TPlainArray kind, const std::vector<T>& values) {
    void* array = NewPlainScriptArray(kind, int64_t(values.size()));
    if (!values.empty()) std::memcpy(ArrayElements(array), values.data(), values.size() * sizeof(T));
    return array;
}

// The way back: a null array reads as no values. The copy leaves the caller free of the array's
// lifetime and alignment.
template <class T> std::vector<T> PlainValues(void* array) {
    std::vector<T> values(array != nullptr ? size_t(ArrayLength(array)) : 0);
    if (!values.empty()) std::memcpy(values.data(), ArrayElements(array), values.size() * sizeof(T));
    return values;
}

// Path lists are stored apart from plain string lists and have their own getter and setter, so the
// string natives ask for the type first.
bool IsPathList(void* self, int32_t field) { return HandleOf(self).GetFieldType(field) == int32_t(kTypePathList); }

} // namespace
} // namespace tesobjnatives

using namespace tesobjnatives;

void SetDataObjectClasses(ClassDef* const* byTable, int32_t count, ClassDef* base) {
    // The table of classes is copied, so the caller's array need not stay. Its first entry is for
    // table index -1, as TableClass reads it.
    Classes().byTable.assign(byTable, byTable + count);
    Classes().base = base;
}

void SetEntityOfObjectHook(int32_t (*entityOf)(const TTesObjRef& object)) { Classes().entityOf = entityOf; }

void SetGameObjectHook(TTessarlineObject* (*gameObject)()) { Classes().gameObject = gameObject; }

void* TesGetGame() {
    // Without a game the script gets a wrapper of an empty object, not null.
    TTessarlineObject* game = Classes().gameObject != nullptr ? Classes().gameObject() : nullptr;
    return TesObjWrap(TTesObjRef(game));
}

namespace tesobjnatives {
namespace {

// Natives exist for the tables 0 to 43.
constexpr int32_t kCollectionTables = 44;

// The root is asked for on each use and not kept, so the natives follow a change of the game
// object.
TTessarline* GameRoot() {
    TTessarlineObject* game = Classes().gameObject != nullptr ? Classes().gameObject() : nullptr;
    return game != nullptr ? game->GetRoot() : nullptr;
}

TObjectVector TableObjects(int32_t table) {
    TObjectVector objects;
    if (TTessarline* root = GameRoot()) root->GetObjects(table, objects, false);
    return objects;
}

// Holds no objects and no reference, only a table number and a position; every step and read goes
// back to the running game.
struct EnumeratorGlobals {
    void** table;
    std::atomic<uint64_t> count;
    int32_t tableIndex;
    int32_t position;
};

// The table needs a destructor entry, but this enumerator has nothing to give back.
void DestroyGlobalsEnumerator(void*) {}

uint8_t GlobalsMoveNext(void* self) {
    auto* enumerator = static_cast<EnumeratorGlobals*>(self);
    const TTessarline* root = GameRoot();
    const int32_t count = root != nullptr ? root->GetObjectCount(enumerator->tableIndex) : 0;
    // The count is read afresh at each step, and the position stops at it. In an empty table it
    // moves from -1 to 0 and the step answers 0.
    if (enumerator->position < count) ++enumerator->position;
    return enumerator->position < count ? 1 : 0;
}

void GlobalsReset(void* self) { static_cast<EnumeratorGlobals*>(self)->position = -1; }

void* GlobalsCurrent(void* self) {
    auto* enumerator = static_cast<EnumeratorGlobals*>(self);
    // The table is collected again for every read, so the position names whatever object stands
    // there now; objects added or removed during a walk shift it.
    const TObjectVector objects = TableObjects(enumerator->tableIndex);
    if (enumerator->position < 0 || size_t(enumerator->position) >= objects.size()) return nullptr;
    return TesObjWrap(objects[size_t(enumerator->position)]);
}

void** GlobalsEnumeratorTable() {
    static void** table = MakeRuntimeTable(nullptr, {reinterpret_cast<void*>(&DestroyGlobalsEnumerator),
                                                     reinterpret_cast<void*>(&DestroyGlobalsEnumerator),
                                                     reinterpret_cast<void*>(&GlobalsMoveNext),
                                                     reinterpret_cast<void*>(&GlobalsReset),
                                                     reinterpret_cast<void*>(&GlobalsCurrent)});
    return table;
}

// A template, because generated code calls these by bare address with no table argument: each
// table needs functions of its own that already know their number.
template <int32_t Table> struct TCollection {
    static void* IndexByName(const std::string* name) {
        TTessarline* root = GameRoot();
        TTesObjRef found;
        // A null name is looked up as the empty one.
        const std::string text = name != nullptr ? *name : std::string();
        if (root == nullptr || !root->FindObjectByName(found, Table, wxString::FromUtf8(text.data(), text.size())))
            return nullptr;
        // By name or position a script gets a new wrapper of the base class on each call, while a
        // walk gives the shared wrapper of the table's class. Compare such wrappers with TesObjEq,
        // not by pointer.
        return found.IsEmpty() ? nullptr : TesObjNew(found);
    }
    static void* IndexByPosition(int32_t position) {
        const TObjectVector objects = TableObjects(Table);
        // As unsigned, -1 becomes 4294967295 and fails the one comparison together with positions
        // past the end.
        return uint32_t(position) < objects.size() ? TesObjNew(objects[size_t(position)]) : nullptr;
    }
    static int32_t Length() {
        const TTessarline* root = GameRoot();
        return root != nullptr ? root->GetObjectCount(Table) : 0;
    }
    static void* Enumerate() {
        void* block = ScriptAllocate(sizeof(EnumeratorGlobals));
        // The members in order: table, one reference for the caller, the table number, and the
        // position before the first object.
        return new (block) EnumeratorGlobals{GlobalsEnumeratorTable(), {1}, Table, -1};
    }
};

// Expands the sequence 0, 1, 2 and so on into one set of four function addresses per table, so
// that entry n serves table n.
template <int32_t... Table> std::array<TCollectionNatives, sizeof...(Table)> MakeCollections(
    std::integer_sequence<int32_t, Table...>) {
    return {TCollectionNatives{reinterpret_cast<void*>(&TCollection<Table>::IndexByName),
                               reinterpret_cast<void*>(&TCollection<Table>::IndexByPosition),
                               reinterpret_cast<void*>(&TCollection<Table>::Length),
                               reinterpret_cast<void*>(&TCollection<Table>::Enumerate)}...};
}

} // namespace
} // namespace tesobjnatives

TCollectionNatives CollectionNatives(int32_t table) {
    // Built on the first call and kept; only addresses are stored, so it does not depend on a
    // running game.
    static const auto collections = MakeCollections(std::make_integer_sequence<int32_t, kCollectionTables>());
    return table >= 0 && table < kCollectionTables ? collections[size_t(table)] : TCollectionNatives();
}

// Never shared and never entered in the object's user data, so each call gives a distinct wrapper
// of the base class.
void* TesObjNew(const TTesObjRef& object) { return NewWrapper(object, Classes().base); }

void* TesObjWrap(const TTesObjRef& object) {
    TTessarlineObject* held = object.Get();
    // An empty handle has no object to remember a wrapper in, so each call makes a new one. The
    // test must come before held is used.
    if (object.IsEmpty()) return TesObjNew(object);
    if (void* cached = held->GetUserData()) {
        // Both ways out hand the caller one reference: added here for a remembered wrapper, and
        // the initial one for a new wrapper.
        ScriptObjectAddRef(cached);
        return cached;
    }
    void* made = NewWrapper(object, TableClass(object.GetRef().tableIndex));
    // The entry holds no reference, so it does not keep the wrapper alive; DestroyWrapper takes it
    // out when the last reference goes.
    held->SetUserData(made);
    return made;
}

void TesObjListen(void* self, TEventHandlerInterface* listener, bool add) {
    if (self == nullptr || listener == nullptr || HandleOf(self).IsEmpty()) return;
    // A handle of its own, since HandleOf gives only a constant one.
    TTesObjRef object = HandleOf(self);
    if (add)
        object.AddListener(listener, true);
    else
        object.RemoveListener(listener);
}

namespace {

// The objects lent to running calls, innermost last.
std::vector<const void*>& Loans() {
    // One object may stand here several times when calls are nested, once for each loan.
    static std::vector<const void*> lent;
    return lent;
}

} // namespace

void LendDataObject(TTessarlineObject* object) { Loans().push_back(object); }

void EndDataObjectLoan(TTessarlineObject* object) {
    // Searched from the back, so the innermost loan of the object ends and an outer one still
    // holds. An object that was not lent is passed over.
    const auto found = std::find(Loans().rbegin(), Loans().rend(), object);
    // erase wants a forward iterator, and the base of a reverse iterator lies one element behind
    // it; stepping on first makes the base point at the element found.
    if (found != Loans().rend()) Loans().erase(std::next(found).base());
}

void* TesObjPtrGetObj(const void* const* pointer) {
    const void* object = pointer != nullptr ? *pointer : nullptr;
    // The address is only compared, never followed, so a pointer kept after its object is gone is
    // caught before it is used. The script then gets an empty object; a null pointer gives the
    // same without the log line.
    if (object != nullptr && std::find(Loans().begin(), Loans().end(), object) == Loans().end()) {
        if (GetLogLevel() >= 1) Log(1, L"TesObjPtr.GetObj: the object was handed out by a call that has ended");
        object = nullptr;
    }
    return TesObjWrap(TTesObjRef(static_cast<TTessarlineObject*>(const_cast<void*>(object))));
}

TTessarlineObject* TesObjObject(const void* wrapper) {
    // Null both for a null wrapper and for an empty handle.
    return wrapper != nullptr ? static_cast<const TWrapper*>(wrapper)->handle.Get() : nullptr;
}

std::string* TesObjGetName(void* self) { return NewText(HandleOf(self).GetName()); }
// An empty object reports -1 as its id and as its table.
int32_t TesObjGetId(void* self) { return HandleOf(self).IsEmpty() ? -1 : HandleOf(self).GetRef().objectId; }
int32_t TesObjGetTableId(void* self) { return HandleOf(self).IsEmpty() ? -1 : HandleOf(self).GetRef().tableIndex; }
// An object without a parent gives a wrapper of an empty object, so a script asks IsEmpty rather
// than testing for null.
void* TesObjGetParent(void* self) { return TesObjWrap(HandleOf(self).GetParent()); }
int32_t TesObjGetParentField(void* self) { return HandleOf(self).GetParentField(); }
uint8_t TesObjGetIsEmpty(void* self) { return HandleOf(self).IsEmpty() ? 1 : 0; }

int32_t TesObjGetEntityId(void* self) {
    // Without the hook no object has an entity, and the answer is -1.
    return Classes().entityOf != nullptr ? Classes().entityOf(HandleOf(self)) : -1;
}

uint8_t TesObjEq(void* self, void* other) {
    // Two nulls are equal, and null differs from any wrapper, even one of an empty object.
    if (self == nullptr || other == nullptr) return self == other ? 1 : 0;
    // Compared by handle, since one object may have several wrappers.
    return HandleOf(self) == HandleOf(other) ? 1 : 0;
}
uint8_t TesObjNeq(void* self, void* other) { return TesObjEq(self, other) ? 0 : 1; }

std::string* TesObjToString(void* self) {
    // An object named Door with id 12 in table 5 reads "tesobj:Door,12,5".
    const std::string text = "tesobj:" + std::string(BytesOf(HandleOf(self).GetName())) + "," +
                             std::to_string(TesObjGetId(self)) + "," + std::to_string(TesObjGetTableId(self));
    return ScriptTextNew(text);
}

uint8_t FieldGetBool(void* self, int32_t field) { return HandleOf(self).GetBool(field) ? 1 : 0; }
void FieldSetBool(void* self, uint8_t value, int32_t field) {
    // Scripts pass a bool as a byte; any nonzero one is stored as true.
    AsWrapper(self)->handle.SetBool(field, value != 0, kSetChanged);
}
int32_t FieldGetInt(void* self, int32_t field) { return HandleOf(self).GetInt(field); }
void FieldSetInt(void* self, int32_t value, int32_t field) { AsWrapper(self)->handle.SetInt(field, value, kSetChanged); }
float FieldGetFloat(void* self, int32_t field) { return HandleOf(self).GetFloat(field); }
void FieldSetFloat(void* self, float value, int32_t field) {
    AsWrapper(self)->handle.SetFloat(field, value, kSetChanged);
}

std::string* FieldGetString(void* self, int32_t field) { return NewText(HandleOf(self).GetString(field)); }
void FieldSetString(void* self, const std::string* value, int32_t field) {
    AsWrapper(self)->handle.SetStringUtf8(field, Utf8Of(value), kSetChanged);
}

void FieldGetPoint(ScriptPoint* result, void* self, int32_t field) {
    const wxPoint& point = HandleOf(self).GetPoint(field);
    *result = ScriptPoint{point.x, point.y};
}
void FieldSetPoint(void* self, const ScriptPoint* value, int32_t field) {
    AsWrapper(self)->handle.SetPoint(field, wxPoint(value->x, value->y), kSetChanged);
}

void FieldGetRect(ScriptRect* result, void* self, int32_t field) {
    const TRect& rect = HandleOf(self).GetRect(field);
    *result = ScriptRect{rect.x, rect.y, rect.width, rect.height};
}
void FieldSetRect(void* self, const ScriptRect* value, int32_t field) {
    AsWrapper(self)->handle.SetRect(field, TRect(value->x, value->y, value->w, value->h), kSetChanged);
}

void* FieldGetStrings(void* self, int32_t field) {
    TStringList texts;
    if (IsPathList(self, field))
        HandleOf(self).GetPaths(field, texts);
    else
        HandleOf(self).GetStrings(field, texts);
    // A text array is made with a default text in each slot, and these belong to the array.
    void* array = NewPlainScriptArray(TPlainArray::Text, int64_t(texts.size()));
    auto** elements = reinterpret_cast<std::string**>(ArrayElements(array));
    for (size_t i = 0; i < texts.size(); ++i) {
        ScriptTextRelease(elements[i]); // the default the array made
        // The new text's one reference passes to the array, which releases it in its own clean-up.
        elements[i] = NewText(texts[i]);
    }
    return array;
}

void FieldSetStrings(void* self, void* value, int32_t field) {
    TStringList texts;
    // A null array is written as an empty list, and a null text within an array as an empty text.
    const size_t count = value != nullptr ? size_t(ArrayLength(value)) : 0;
    auto** elements = count != 0 ? reinterpret_cast<std::string**>(ArrayElements(value)) : nullptr;
    for (size_t i = 0; i < count; ++i) texts.push_back(Utf8Of(elements[i]));
    if (IsPathList(self, field))
        AsWrapper(self)->handle.SetPaths(field, texts, kSetChanged);
    else
        AsWrapper(self)->handle.SetStrings(field, texts, kSetChanged);
}

void* FieldGetInts(void* self, int32_t field) {
    TIntList values;
    // The script gets a copy. Changing an element of it does not touch the field until the array
    // is set again.
    HandleOf(self).GetInts(field, values);
    return NewPlainArray(TPlainArray::Int, values);
}
void FieldSetInts(void* self, void* value, int32_t field) {
    AsWrapper(self)->handle.SetInts(field, PlainValues<int32_t>(value), kSetChanged);
}
void* FieldGetFloats(void* self, int32_t field) {
    TFloatList values;
    HandleOf(self).GetFloats(field, values);
    return NewPlainArray(TPlainArray::Float, values);
}
void FieldSetFloats(void* self, void* value, int32_t field) {
    AsWrapper(self)->handle.SetFloats(field, PlainValues<float>(value), kSetChanged);
}

void* FieldGetPoints(void* self, int32_t field) {
    TPointList points;
    HandleOf(self).GetPoints(field, points);
    std::vector<ScriptPoint> values;
    // Converted one by one, because the store's points and the script's are separate types;
    // NewPlainArray can then copy the block whole.
    for (const wxPoint& point : points) values.push_back(ScriptPoint{point.x, point.y});
    return NewPlainArray(TPlainArray::Point, values);
}
void FieldSetPoints(void* self, void* value, int32_t field) {
    TPointList points;
    for (const ScriptPoint& point : PlainValues<ScriptPoint>(value)) points.emplace_back(point.x, point.y);
    AsWrapper(self)->handle.SetPoints(field, points, kSetChanged);
}

void* FieldGetRects(void* self, int32_t field) {
    TRectList rects;
    HandleOf(self).GetRects(field, rects);
    std::vector<ScriptRect> values;
    for (const TRect& rect : rects) values.push_back(ScriptRect{rect.x, rect.y, rect.width, rect.height});
    return NewPlainArray(TPlainArray::Rect, values);
}
void FieldSetRects(void* self, void* value, int32_t field) {
    TRectList rects;
    for (const ScriptRect& rect : PlainValues<ScriptRect>(value)) rects.emplace_back(rect.x, rect.y, rect.w, rect.h);
    AsWrapper(self)->handle.SetRects(field, rects, kSetChanged);
}

void* FieldGetBools(void* self, int32_t field) {
    TBoolList bits;
    HandleOf(self).GetBools(field, bits);
    // The array keeps one byte per bool, so the list is spread out to bytes first.
    return NewPlainArray(TPlainArray::Bool, std::vector<uint8_t>(bits.begin(), bits.end()));
}
void FieldSetBools(void* self, void* value, int32_t field) {
    TBoolList bits;
    // Any nonzero byte counts as true, as in FieldSetBool.
    for (const uint8_t bit : PlainValues<uint8_t>(value)) bits.push_back(bit != 0);
    AsWrapper(self)->handle.SetBools(field, bits, kSetChanged);
}

// A field that links nothing gives a wrapper of an empty object, not null.
void* FieldGetLink(void* self, int32_t field) { return TesObjWrap(HandleOf(self).GetLink(field)); }
void FieldSetLink(void* self, void* value, int32_t field) {
    // Null from the script becomes an empty handle.
    AsWrapper(self)->handle.SetLink(field, HandleOrEmpty(value), true);
}

void* FieldGetLinks(void* self, int32_t field) {
    // The list remembers its owner and field, which is what lets a later Add or Remove reach the
    // store. Its elements are a copy, so other changes to the field do not show in it.
    TesLinks* links = NewLinks(HandleOf(self), field);
    HandleOf(self).GetLinkObjects(field, 1, links->elements);
    return links;
}

void FieldSetLinks(void* self, void* value, int32_t field) {
    // The failure is reported later, and the return leaves the field as it was.
    if (value == nullptr) return RuntimeFailLater("links is null");
    // Only the elements of the given list are taken. It keeps its own owner and field, so it does
    // not become the list of this field.
    WriteLinks(AsWrapper(self)->handle, field, AsLinks(value)->elements);
}

void TesLinksAdd(void* self, void* object) {
    const TTesObjRef handle = HandleOrEmpty(object);
    // Null and empty objects are ignored, and nothing is written back.
    if (handle.IsEmpty()) return;
    // The list changes first, because WriteBack hands the store the whole list and not the one
    // object.
    AsLinks(self)->elements.push_back(handle);
    WriteBack(AsLinks(self));
}

void TesLinksRemove(void* self, void* object) {
    const TTesObjRef handle = HandleOrEmpty(object);
    if (handle.IsEmpty()) return;
    TObjectVector& elements = AsLinks(self)->elements;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (elements[i] != handle) continue;
        elements.Erase(i);
        // Only the first match goes, so an object listed twice stays once. The break also ends the
        // loop before it goes on over the shifted elements.
        break;
    }
    WriteBack(AsLinks(self));
}

void* TesLinksIndex(void* self, int32_t index) {
    const TObjectVector& elements = AsLinks(self)->elements;
    // The unsigned cast turns a negative index into one past the end, so both give null.
    return uint32_t(index) < elements.size() ? TesObjWrap(elements[size_t(index)]) : nullptr;
}

void* TesLinksIndexByName(void* self, const std::string* name) {
    const std::string wanted = name != nullptr ? *name : std::string();
    // The first element of that name wins, and the bytes must match exactly, case included. A null
    // name looks for an element without a name.
    for (const TTesObjRef& element : AsLinks(self)->elements)
        if (BytesOf(element.GetName()) == wanted) return TesObjWrap(element);
    return nullptr;
}

int32_t TesLinksLen(void* self) { return int32_t(AsLinks(self)->elements.size()); }

// An object[] when empty, else an array of the first element's table class.
void* TesLinksToArray(void* self) {
    const TObjectVector& elements = AsLinks(self)->elements;
    ClassDef* owner = elements.empty() ? nullptr : TableClass(elements.front().GetRef().tableIndex);
    void* array = NewObjectScriptArray(owner, int64_t(elements.size()));
    auto** slots = reinterpret_cast<void**>(ArrayElements(array));
    // Each wrapper comes with one reference, which the slot takes over. In a mixed list the
    // wrappers keep their own classes, although the array's class is the first element's.
    for (size_t i = 0; i < elements.size(); ++i) slots[i] = TesObjWrap(elements[i]);
    return array;
}

void* TesLinksGetEnumerator(void* self) {
    void* block = ScriptAllocate(sizeof(EnumeratorLinks));
    // Counted for the enumerator, which releases the list in DestroyLinksEnumerator.
    ScriptObjectAddRef(self);
    return new (block) EnumeratorLinks{LinksEnumeratorTable(), {1}, AsLinks(self), -1, nullptr, nullptr};
}

// No owner and no field: Add and Remove change only the list until a script assigns it to a field.
void* TesLinksNew() { return NewLinks(TTesObjRef(), -1); }

void* TesLinksOf(const std::vector<TTesObjRef>& objects) {
    TesLinks* links = NewLinks(TTesObjRef(), -1);
    for (const TTesObjRef& object : objects)
        if (!object.IsEmpty()) links->elements.push_back(object);
    return links;
}

void* TesLinksFromArray(void* wrappers) {
    TesLinks* links = NewLinks(TTesObjRef(), -1);
    const size_t count = wrappers != nullptr ? size_t(ArrayLength(wrappers)) : 0;
    void* const* elements = count != 0 ? reinterpret_cast<void* const*>(ArrayElements(wrappers)) : nullptr;
    for (size_t i = 0; i < count; ++i) {
        // The list takes the handles, not the wrappers, so the array keeps its references and may
        // go afterwards. Null slots become empty handles and are skipped.
        const TTesObjRef handle = HandleOrEmpty(elements[i]);
        if (!handle.IsEmpty()) links->elements.push_back(handle);
    }
    return links;
}

namespace tesobjnatives {
namespace {

// Stands for no language: either there is no game or it has no standard language set.
constexpr int32_t kStandardLanguageNone = -1;

int32_t StandardLanguageId() {
    // The language is identified by the object id of the linked language object, the same number a
    // text record carries.
    const TTesObjRef game(Classes().gameObject != nullptr ? Classes().gameObject() : nullptr);
    const TTesObjRef language = game.IsEmpty() ? TTesObjRef() : game.GetLink(xn::GameStandardLanguage);
    return language.IsEmpty() ? kStandardLanguageNone : language.GetRef().objectId;
}

// Points at the field's own records rather than a copy, so it must be used before the field is
// written again. Null for a null wrapper or when the field has no such list.
const TRecordList* TextRecords(void* self) {
    const TRecordList* records = nullptr;
    if (self == nullptr || !HandleOf(self).GetRecordListRef(xn::TextTextLanguages, records)) return nullptr;
    return records;
}

const TTextRecord* StandardRecord(void* self) {
    const TRecordList* records = TextRecords(self);
    const int32_t language = StandardLanguageId();
    if (records == nullptr || language == kStandardLanguageNone) return nullptr;
    // The first record of the language counts for reading, while SetStandardEntries writes to
    // every record of it.
    for (const TTextRecord& record : *records)
        if (record.language == language) return &record;
    return nullptr;
}

// The member pointer chooses between the text and the sound, so both setters share one search.
void SetStandardEntries(void* self, const std::string* value, TUtf8String TTextRecord::*member) {
    const TRecordList* stored = TextRecords(self);
    const int32_t language = StandardLanguageId();
    if (stored == nullptr || language == kStandardLanguageNone) return;
    // Changed on a copy and written back whole, so the change goes through the store's setter
    // instead of altering its records in place.
    TRecordList records = *stored;
    bool matched = false;
    for (TTextRecord& record : records) {
        if (record.language != language) continue;
        record.*member = Utf8Of(value);
        matched = true;
    }
    // Without a record of the standard language nothing is written, and no record is added for it.
    if (matched) AsWrapper(self)->handle.SetRecordList(xn::TextTextLanguages, records, kSetChanged);
}

} // namespace
} // namespace tesobjnatives

std::string* TextObjectGetText(void* self) {
    const TTextRecord* record = StandardRecord(self);
    // A missing record reads as an empty text, so the script does not get null.
    return NewText(record != nullptr ? record->text : TUtf8String());
}

std::string* TextObjectGetSound(void* self) {
    const TTextRecord* record = StandardRecord(self);
    return NewText(record != nullptr ? record->sound : TUtf8String());
}

void TextObjectSetText(void* self, const std::string* text) { SetStandardEntries(self, text, &TTextRecord::text); }

void TextObjectSetSound(void* self, const std::string* sound) {
    SetStandardEntries(self, sound, &TTextRecord::sound);
}

// A Shader data object compiles the text of its ShaderCompiled field, as the
// static Compile would.
int32_t ShaderCompileOwn(void* self) {
    // A null wrapper becomes an empty handle, so the field is read in the same way in both cases.
    const TTesObjRef shader(self != nullptr ? TesObjObject(self) : nullptr);
    const std::string text = shader.GetStringWx(xn::ShaderCompiled).ToUtf8();
    // The text is a local that lasts through the call, and the result is the one ShaderCompile
    // gives.
    return ShaderCompile(&text);
}
