#pragma once

// Scripts' wrappers of the game's data objects and their link lists, with
// the layouts generated code shares: a wrapper is the object header and one
// counted data-object handle; a link list the header, its elements (one
// reference each), the owner's handle and the field it is bound to (-1:
// none), and writes itself back into that field on every change.
//
// A data object keeps its wrapper in its wrapper slot so that every wrapper
// the field accessors and enumerators hand out for it is the same object.
// The slot does not count: the wrapper holds the data object, and a counted
// slot would keep both alive forever. The wrapper empties the slot when it
// goes, and the next request makes a new one.

#include <cstdint>
#include <string>
#include <vector>

class ClassDef;
class TEventHandlerInterface;
class TTesObjRef;
class TTessarlineObject;
struct ScriptPoint;
struct ScriptRect;

// The classes wrappers are made of: by table index + 1 (the game's at 0),
// the base class TesObj, and the array class of TesObj for empty lists.
// Code generation enters them once it has declared them.
void SetDataObjectClasses(ClassDef* const* byTable, int32_t count, ClassDef* base);
// The entity the running game keeps for a data object (-1: none).
void SetEntityOfObjectHook(int32_t (*entityOf)(const TTesObjRef& object));
// The running game's game object (null: none).
void SetGameObjectHook(TTessarlineObject* (*gameObject)());

// Tes.GetGame: the game object's wrapper (an empty one without a game).
void* TesGetGame();

// The wrapper of the object with one reference for the caller: the cached
// one, or a new one of its table's class. An empty handle gets a new
// base-class wrapper of the empty handle (never null).
void* TesObjWrap(const TTesObjRef& object);
// A new base-class wrapper, not cached.
void* TesObjNew(const TTesObjRef& object);
// The data object a wrapper holds; null for a null wrapper.
TTessarlineObject* TesObjObject(const void* wrapper);

// Registers the engine-side listener on the wrapper's object as a script's
// (counted by the store's hooks), or removes it; nothing for an empty one.
void TesObjListen(void* self, TEventHandlerInterface* listener, bool add);
// TesObjPtr.GetObj: the wrapper of the pointed-to object (an empty one for
// a null pointer). The pointer counts no reference: it is good while the
// call that handed it out runs, which lends the object for that time; a
// pointer kept past its call (its object may be gone) gives an empty
// wrapper and a warning instead of being read.
void* TesObjPtrGetObj(const void* const* pointer);
void LendDataObject(TTessarlineObject* object);
void EndDataObjectLoan(TTessarlineObject* object);

// The members of TesObj.
std::string* TesObjGetName(void* self);
int32_t TesObjGetId(void* self);
int32_t TesObjGetTableId(void* self);
void* TesObjGetParent(void* self);
int32_t TesObjGetParentField(void* self);
uint8_t TesObjGetIsEmpty(void* self);
int32_t TesObjGetEntityId(void* self);
uint8_t TesObjEq(void* self, void* other);
uint8_t TesObjNeq(void* self, void* other);
// "tesobj:name,id,table".
std::string* TesObjToString(void* self);

// The members of Text: its entry in the game's standard language. The
// getters answer "" without one; the setters change every such entry and
// nothing without one.
std::string* TextObjectGetText(void* self);
std::string* TextObjectGetSound(void* self);
void TextObjectSetText(void* self, const std::string* text);
void TextObjectSetSound(void* self, const std::string* sound);

// The field accessors, by the field's type: the getter (wrapper, field),
// the setter (wrapper, value, field); setters store and notify only when
// the value changes.
uint8_t FieldGetBool(void* self, int32_t field);
void FieldSetBool(void* self, uint8_t value, int32_t field);
int32_t FieldGetInt(void* self, int32_t field);
void FieldSetInt(void* self, int32_t value, int32_t field);
float FieldGetFloat(void* self, int32_t field);
void FieldSetFloat(void* self, float value, int32_t field);
std::string* FieldGetString(void* self, int32_t field);
void FieldSetString(void* self, const std::string* value, int32_t field);
void FieldGetPoint(ScriptPoint* result, void* self, int32_t field);
void FieldSetPoint(void* self, const ScriptPoint* value, int32_t field);
void FieldGetRect(ScriptRect* result, void* self, int32_t field);
void FieldSetRect(void* self, const ScriptRect* value, int32_t field);
// string[] of a string list or a path list.
void* FieldGetStrings(void* self, int32_t field);
void FieldSetStrings(void* self, void* value, int32_t field);
void* FieldGetInts(void* self, int32_t field);
void FieldSetInts(void* self, void* value, int32_t field);
void* FieldGetFloats(void* self, int32_t field);
void FieldSetFloats(void* self, void* value, int32_t field);
// point[], rect[] and bool[] (one byte per element, 1 for a set one).
void* FieldGetPoints(void* self, int32_t field);
void FieldSetPoints(void* self, void* value, int32_t field);
void* FieldGetRects(void* self, int32_t field);
void FieldSetRects(void* self, void* value, int32_t field);
void* FieldGetBools(void* self, int32_t field);
void FieldSetBools(void* self, void* value, int32_t field);
// An empty link reads as a wrapper of the empty handle; null clears it.
void* FieldGetLink(void* self, int32_t field);
void FieldSetLink(void* self, void* value, int32_t field);
// A new list bound to the field; a null list fails the call.
void* FieldGetLinks(void* self, int32_t field);
void FieldSetLinks(void* self, void* value, int32_t field);

// The statics of a table's collection class (Objects, Scenes...): Index by
// name and by position (a new base-class wrapper, null when none), Len, and
// the enumeration of the table's objects; one set per table of the game
// (0 to 43), all null outside. The objects are the running game's.
struct TCollectionNatives {
    void* indexByName = nullptr;
    void* indexByPosition = nullptr;
    void* length = nullptr;
    void* enumerate = nullptr;
};
TCollectionNatives CollectionNatives(int32_t table);

// The members of link lists.
void TesLinksAdd(void* self, void* object);
void TesLinksRemove(void* self, void* object);
void* TesLinksIndex(void* self, int32_t index);
void* TesLinksIndexByName(void* self, const std::string* name);
int32_t TesLinksLen(void* self);
void* TesLinksToArray(void* self);
void* TesLinksGetEnumerator(void* self);
// A new list bound to no field; for tests and the engine.
void* TesLinksNew();
// The same holding the objects, without the empty ones.
void* TesLinksOf(const std::vector<TTesObjRef>& objects);
// The lists' constructor: a new list bound to no field of the objects of
// the array's wrappers in order, without null and empty ones.
void* TesLinksFromArray(void* wrappers);
