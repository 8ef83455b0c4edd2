/*
 * Creates, copies, slices, clears and cleans up script arrays whose element type is known only at
 * run time. An operation finds the class through the array's table, asks ElementFormOf for the
 * storage form, and then moves bytes, counts references or runs the operations from ElementOpsOf.
 * Blocks come from NewBlock zeroed and with one reference, so what fills them may treat the slots
 * as raw memory. String operations must be registered before string arrays are used, and a class
 * gets its table when its first array is made.
 */
#include "orlin/runtime/ScriptArray.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/TypeResolution.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StringNatives.h"
#include "orlin/analysis/bpType.h"
#include "orlin/runtime/ArrayEnumerators.h"
#include "orlin/runtime/RuntimeFailure.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// A static inside the function exists from its first use, so registration works at whatever point
// of start-up it comes. Until then all members are null, and strings would be handled as bare
// bytes.
TElementOps& StringOps() {
    static TElementOps ops;
    return ops;
}

ScriptArrayHeader& HeaderOf(void* array) { return *static_cast<ScriptArrayHeader*>(array); }

// The cast is needed because ArrayElementSize stores the size in the class the first time it is
// asked. No class gives size 0.
int32_t ElementSizeOf(const ClassDef* arrayClass) {
    return arrayClass != nullptr ? ArrayElementSize(const_cast<ClassDef*>(arrayClass)) : 0;
}

// The index is 64-bit, so the product is too and does not wrap at 32 bits for a large array.
uint8_t* ElementAt(void* array, int64_t index, int32_t size) { return ArrayElements(array) + index * size; }

// The range failure unless [start, start + count) lies inside the array.
void CheckSpan(const void* array, int64_t start, int64_t count) {
    // The negatives are ruled out before the cast to unsigned, where they would become huge
    // numbers. With length 5, start 3 and count 2 end at 5 and pass, count 3 ends at 6 and fails;
    // start 5 with count 0 passes as an empty span.
    if (start < 0 || count < 0 || static_cast<uint64_t>(start + count) > ArrayLength(array)) RuntimeRangeFail();
}

// Copied out byte by byte, as a struct member may lie at an address that is not aligned for a
// pointer.
void* ReferenceAt(const uint8_t* element) {
    void* reference;
    std::memcpy(&reference, element, sizeof reference);
    return reference;
}

// The instance variables of a struct, in order.
template <typename Visit>
void ForEachMember(const ClassDef* layout, const Visit& visit) {
    // Statics are not part of the value's bytes, and a variable without a type or with a negative
    // offset has no place in them.
    for (const VariableDef* variable : layout->variables)
        if (variable != nullptr && variable->isStatic == 0 && variable->type != nullptr && variable->offset >= 0)
            visit(*variable);
}

// The kinds whose bytes are a pointer to a counted script object.
bool IsCounted(uint8_t kind) { return kind == kTypeClass || kind == kTypeArray || kind == kTypeFunc; }

// A native struct that releases what it holds copies and cleans up
// through its own routines.
bool HasOwnRoutines(const ClassDef* layout) {
    // All three routines are required together; a struct with only some of them is treated member
    // by member.
    return layout != nullptr && layout->valueRelease != nullptr && layout->valueClone != nullptr &&
           layout->valueAssign != nullptr;
}

// Tells whether a plain byte copy of the struct would be wrong: it would share a text or leave a
// reference uncounted. Nested structs are searched too, except one of the same class, which would
// recurse without end.
bool NeedsMemberOps(const ClassDef* layout) {
    if (HasOwnRoutines(layout)) return true;
    bool needs = false;
    ForEachMember(layout, [&](const VariableDef& variable) {
        const uint8_t kind = variable.type->kind;
        if (kind == kTypeString || IsCounted(kind)) needs = true;
        else if (kind == kTypeStruct && variable.type->classDef != nullptr && variable.type->classDef != layout)
            needs = needs || NeedsMemberOps(variable.type->classDef);
    });
    return needs;
}

// Gives back what the value holds but leaves its bytes as they were, so the caller must overwrite
// or free them before anything reads the value again.
void CleanUpMembers(const ClassDef* layout, uint8_t* value) {
    if (HasOwnRoutines(layout)) {
        layout->valueRelease(value);
        return;
    }
    ForEachMember(layout, [&](const VariableDef& variable) {
        uint8_t* member = value + variable.offset;
        const uint8_t kind = variable.type->kind;
        // The weak case comes before the general one: a member with modifier 2 gives back a weak
        // reference, the counterpart of the one CloneMembers adds.
        if (kind == kTypeStruct && variable.type->classDef != nullptr) CleanUpMembers(variable.type->classDef, member);
        else if (kind == kTypeString && StringOps().cleanup != nullptr) StringOps().cleanup(member);
        else if (IsCounted(kind) && variable.modifier == 2) ScriptObjectReleaseWeak(ReferenceAt(member));
        else if (IsCounted(kind)) ScriptObjectRelease(ReferenceAt(member));
    });
}

// Into raw bytes: texts of their own, one more reference per object.
void CloneMembers(const ClassDef* layout, uint8_t* destination, const uint8_t* source) {
    if (HasOwnRoutines(layout)) {
        layout->valueClone(destination, source);
        return;
    }
    // The whole value is copied first, which settles the plain members. The loop then replaces
    // each copied text with one of its own and counts each copied reference; before that they
    // still belong to the source alone.
    std::memcpy(destination, source, static_cast<size_t>(layout->valueSize));
    ForEachMember(layout, [&](const VariableDef& variable) {
        const uint8_t kind = variable.type->kind;
        uint8_t* to = destination + variable.offset;
        const uint8_t* from = source + variable.offset;
        if (kind == kTypeStruct && variable.type->classDef != nullptr) CloneMembers(variable.type->classDef, to, from);
        else if (kind == kTypeString && StringOps().clone != nullptr) StringOps().clone(to, from);
        else if (IsCounted(kind) && variable.modifier == 2) ScriptObjectAddWeakRef(ReferenceAt(from));
        else if (IsCounted(kind)) ScriptObjectAddRef(ReferenceAt(from));
    });
}

// The layout is asked first, since a struct that needs member handling carries nothing but its
// layout.
void CleanUpValue(const TElementOps& ops, uint8_t* element) {
    if (ops.layout != nullptr) CleanUpMembers(ops.layout, element);
    else if (ops.cleanup != nullptr) ops.cleanup(element);
}

// Expects raw or already cleaned-up bytes, as nothing held there is released.
void InitValue(const TElementOps& ops, uint8_t* element, int32_t size) {
    if (ops.init != nullptr) ops.init(element);
    else std::memset(element, 0, static_cast<size_t>(size));
}

// The destination must be raw memory; a value already in it would be lost without being released.
// AssignValue is the one for a destination in use.
void CloneValue(const TElementOps& ops, uint8_t* destination, const uint8_t* source, int32_t size) {
    if (ops.layout != nullptr) CloneMembers(ops.layout, destination, source);
    else if (ops.clone != nullptr) ops.clone(destination, source);
    else std::memcpy(destination, source, static_cast<size_t>(size));
}

void AssignValue(const TElementOps& ops, uint8_t* destination, const uint8_t* source, int32_t size) {
    if (destination == source) return;
    if (ops.layout != nullptr) {
        // The copy is complete before the old members go.
        std::unique_ptr<uint8_t[]> copy(new uint8_t[static_cast<size_t>(size)]);
        CloneMembers(ops.layout, copy.get(), source);
        CleanUpMembers(ops.layout, destination);
        // The bytes take the copy's texts and references with them. The buffer is then freed as
        // mere bytes, without a clean-up, so each of them has one owner.
        std::memcpy(destination, copy.get(), static_cast<size_t>(size));
        return;
    }
    if (ops.assign != nullptr) ops.assign(destination, source);
    else std::memmove(destination, source, static_cast<size_t>(size));
}

// The bytes of an array of count elements; false when they do not fit.
bool ArrayBytes(int64_t count, int32_t size, int64_t& bytes) {
    // Three elements of 4 bytes give 12 bytes of data and 36 with the header. Both steps are
    // checked for overflow, so a huge count is refused instead of wrapping round to a small block.
    if (count < 0 || size < 0) return false;
    int64_t data;
    if (__builtin_mul_overflow(count, static_cast<int64_t>(size), &data)) return false;
    if (__builtin_add_overflow(data, static_cast<int64_t>(kArrayElementsOffset), &bytes)) return false;
    return bytes <= std::numeric_limits<int64_t>::max() / 2;
}

// The common start of every new array. The size is checked before anything is allocated, and
// calloc makes the elements zero, which is the finished default for plain values, references and
// structs.
void* NewBlock(ClassDef* arrayClass, int64_t count) {
    int64_t bytes;
    if (!ArrayBytes(count, ElementSizeOf(arrayClass), bytes)) RuntimeRangeFail();
    void* array = std::calloc(1, static_cast<size_t>(bytes));
    if (array == nullptr) RuntimeOutOfMemory();
    ScriptArrayHeader& header = HeaderOf(array);
    header.table = ArrayClassTable(arrayClass);
    // The one reference belongs to the caller. No other thread can know the block yet, so the
    // store needs no ordering.
    header.count.store(1, std::memory_order_relaxed);
    header.length = static_cast<uint64_t>(count);
    return array;
}

} // namespace

void SetStringElementOps(const TElementOps& ops) { StringOps() = ops; }

int32_t ArrayElementSize(ClassDef* arrayClass) {
    // Zero means not known yet. A size is kept once it is nonzero; while ByteSize still answers 0
    // the next call asks again.
    if (arrayClass->elementSize == 0) arrayClass->elementSize = arrayClass->elementType.ByteSize();
    return arrayClass->elementSize;
}

TElementForm ElementFormOf(const ClassDef* arrayClass) {
    if (arrayClass == nullptr) return TElementForm::Plain;
    switch (arrayClass->elementType.kind) {
    // Ranges count as values, but ElementOpsOf has no operations for them, so they end up zeroed
    // and copied as bytes.
    case kTypeString: case kTypeStruct: case kTypeRange: return TElementForm::Value;
    case kTypeClass: case kTypeArray: case kTypeFunc: return TElementForm::Reference;
    default: return TElementForm::Plain;
    }
}

// A struct without texts or references gets empty operations, which lets its elements take the
// byte paths.
TElementOps ElementOpsOf(const ClassDef* arrayClass) {
    if (arrayClass != nullptr && arrayClass->elementType.kind == kTypeString) return StringOps();
    const ClassDef* layout = arrayClass != nullptr && arrayClass->elementType.kind == kTypeStruct
                                 ? arrayClass->elementType.classDef : nullptr;
    TElementOps ops;
    if (layout != nullptr && NeedsMemberOps(layout)) ops.layout = layout;
    return ops;
}

void** ArrayClassTable(ClassDef* arrayClass) {
    if (arrayClass == nullptr) return nullptr;
    if (!arrayClass->runtimeTables.empty()) {
        // The block's first word is the locator; the table that objects point to begins one word
        // later, so that ArrayClassOf finds the locator at index -1.
        void** own = arrayClass->runtimeTables.front().get() + 1;
        // A table is known as the array's own by its first entry. One made elsewhere for the class
        // does not begin with ArrayCleanup.
        if (own[0] == reinterpret_cast<void*>(&ArrayCleanup)) return own;
    }
    // The checker's records may have made an empty table for the class;
    // the array's own goes first, with the class's locator when it has one.
    if (arrayClass->objectLocators.empty()) {
        auto locator = std::make_unique<RTObjectLocator>();
        locator->type = arrayClass->typeDescriptor;
        locator->hierarchy = arrayClass->typeHierarchy;
        // The plain pointer is listed before the move empties the unique_ptr; ownedLocators is
        // what keeps the locator alive.
        arrayClass->objectLocators.push_back(locator.get());
        arrayClass->ownedLocators.push_back(std::move(locator));
    }
    RTObjectLocator* locator = arrayClass->objectLocators.front();
    // This is the way back from an array to its class; without it ArrayClassOf would answer null
    // and the elements would never be released.
    locator->owner = arrayClass;
    auto table = std::make_unique<void*[]>(4);
    table[0] = locator;
    // Both destructor entries are the same routine, because neither frees the block.
    table[1] = reinterpret_cast<void*>(&ArrayCleanup);
    table[2] = reinterpret_cast<void*>(&ArrayCleanup);
    table[3] = reinterpret_cast<void*>(&ArrayGetEnumerator);
    // In front, so that the check at the top finds it on the next call.
    arrayClass->runtimeTables.insert(arrayClass->runtimeTables.begin(), std::move(table));
    void** own = arrayClass->runtimeTables.front().get() + 1;
    if (arrayClass->typeDescriptor != nullptr) arrayClass->typeDescriptor->vtable = own;
    return own;
}

const ClassDef* ArrayClassOf(const void* array) {
    if (array == nullptr) return nullptr;
    // The first word of the object is its table, as ScriptArrayHeader lays it out.
    void** table = *static_cast<void** const*>(array);
    const auto* locator = table != nullptr ? static_cast<const RTObjectLocator*>(table[-1]) : nullptr;
    return locator != nullptr ? locator->owner : nullptr;
}

void* ScriptAllocate(int64_t bytes) {
    if (bytes < 0) RuntimeRangeFail();
    // malloc may answer null for zero bytes, which would pass for a lack of memory, so at least
    // one byte is asked for.
    void* block = std::malloc(static_cast<size_t>(bytes == 0 ? 1 : bytes));
    if (block == nullptr) RuntimeOutOfMemory();
    return block;
}

void* ArrayNew(ClassDef* arrayClass, int64_t count) {
    void* array = NewBlock(arrayClass, count);
    // Plain values and references are complete as zero bytes; only values with an init of their
    // own need the loop below.
    if (ElementFormOf(arrayClass) != TElementForm::Value) return array;
    const TElementOps ops = ElementOpsOf(arrayClass);
    const int32_t size = ElementSizeOf(arrayClass);
    if (ops.init != nullptr)
        for (int64_t i = 0; i < count; ++i) ops.init(ElementAt(array, i, size));
    return array;
}

void* ArrayNewToFill(ClassDef* arrayClass, int64_t count) { return NewBlock(arrayClass, count); }

// Goes by the class's element form and leaves the header and the block alone. It must run once per
// array, as the slots keep their old bytes.
void ArrayCleanup(void* array) {
    const ClassDef* arrayClass = ArrayClassOf(array);
    const int32_t size = ElementSizeOf(arrayClass);
    const int64_t length = static_cast<int64_t>(ArrayLength(array));
    switch (ElementFormOf(arrayClass)) {
    case TElementForm::Reference:
        for (int64_t i = 0; i < length; ++i) ScriptObjectRelease(ReferenceAt(ElementAt(array, i, size)));
        break;
    case TElementForm::Value: {
        const TElementOps ops = ElementOpsOf(arrayClass);
        for (int64_t i = 0; i < length; ++i) CleanUpValue(ops, ElementAt(array, i, size));
        break;
    }
    case TElementForm::Plain: break;
    }
}

void ArrayClear(void* array, int32_t start, int32_t count) {
    if (array == nullptr) RuntimeNullFail();
    CheckSpan(array, start, count);
    const ClassDef* arrayClass = ArrayClassOf(array);
    const int32_t size = ElementSizeOf(arrayClass);
    const TElementForm form = ElementFormOf(arrayClass);
    if (form == TElementForm::Value) {
        const TElementOps ops = ElementOpsOf(arrayClass);
        // Each value gets its default right after its clean-up, before the next one is touched, so
        // no released text stays behind in the array.
        for (int32_t i = start; i < start + count; ++i) {
            CleanUpValue(ops, ElementAt(array, i, size));
            InitValue(ops, ElementAt(array, i, size), size);
        }
        return;
    }
    if (form == TElementForm::Reference)
        for (int32_t i = start; i < start + count; ++i) ScriptObjectRelease(ReferenceAt(ElementAt(array, i, size)));
    // Serves plain values and references alike. For references the zeros replace pointers whose
    // counts were just given back.
    std::memset(ElementAt(array, start, size), 0, static_cast<size_t>(count) * static_cast<size_t>(size));
}

// The array serves only to find the element type; the element itself may lie anywhere. Counted
// references do not belong here, since their bytes would be copied without a new count.
void ArrayCloneElement(const void* array, void* destination, const void* element) {
    const ClassDef* arrayClass = ArrayClassOf(array);
    CloneValue(ElementOpsOf(arrayClass), static_cast<uint8_t*>(destination), static_cast<const uint8_t*>(element),
               ElementSizeOf(arrayClass));
}

void ArrayCopy(void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex, int32_t count) {
    if (source == nullptr || destination == nullptr) RuntimeNullFail();
    const ClassDef* arrayClass = ArrayClassOf(source);
    // Arrays of two element types cannot share their elements.
    if (arrayClass != ArrayClassOf(destination)) RuntimeRangeFail();
    // Both spans are checked before the first write, so a refused copy leaves the destination as
    // it was.
    CheckSpan(source, sourceIndex, count);
    CheckSpan(destination, destinationIndex, count);
    const int32_t size = ElementSizeOf(arrayClass);
    uint8_t* from = ElementAt(source, sourceIndex, size);
    uint8_t* to = ElementAt(destination, destinationIndex, size);
    switch (ElementFormOf(arrayClass)) {
    case TElementForm::Value: {
        const TElementOps ops = ElementOpsOf(arrayClass);
        // Backwards when the destination overlaps later source elements.
        const bool backwards = source == destination && destinationIndex > sourceIndex;
        for (int32_t k = 0; k < count; ++k) {
            const int32_t i = backwards ? count - 1 - k : k;
            AssignValue(ops, to + static_cast<int64_t>(i) * size, from + static_cast<int64_t>(i) * size, size);
        }
        break;
    }
    case TElementForm::Reference: {
        // The new references are counted before the overwritten ones go, so
        // a copy over itself keeps every object alive.
        for (int32_t i = 0; i < count; ++i) ScriptObjectAddRef(ReferenceAt(from + static_cast<int64_t>(i) * size));
        for (int32_t i = 0; i < count; ++i) {
            void* old = ReferenceAt(to + static_cast<int64_t>(i) * size);
            std::memmove(to + static_cast<int64_t>(i) * size, from + static_cast<int64_t>(i) * size, sizeof old);
            ScriptObjectRelease(old);
        }
        break;
    }
    case TElementForm::Plain:
        // memmove, as the two spans may overlap within one array.
        std::memmove(to, from, static_cast<size_t>(count) * static_cast<size_t>(size));
        break;
    }
}

void* ArraySlice(void* array, const RangeValue* range) {
    if (array == nullptr || range == nullptr) RuntimeNullFail();
    const int32_t length = static_cast<int32_t>(ArrayLength(array));
    const bool exclusive = range->mode != 0;
    // Widened to 64 bits so that the adjustments below cannot overflow.
    int64_t begin = range->start, end = range->end;
    // An end counted from the front becomes the first index not taken. For 1 to 3, the inclusive
    // form turns 3 into 4 and selects three elements; the exclusive form keeps 3 and selects two.
    if (!exclusive && end >= 0) end += 1;
    else if (exclusive && end < 0 && end != kRangeAbsent) end -= 1;
    if (end < 0 && end != kRangeAbsent) end += length;
    if (begin < 0 && begin != kRangeAbsent) begin = begin - 1 + length;
    if (begin == kRangeAbsent) begin = 0;
    if (end == kRangeAbsent) end = length - 1;
    // Checked before the new array exists: a slice outside the array, or
    // one that ends before it starts, selects nothing that can be copied.
    if (begin < 0 || end < begin || static_cast<uint64_t>(end) > ArrayLength(array)) RuntimeRangeFail();
    ClassDef* arrayClass = const_cast<ClassDef*>(ArrayClassOf(array));
    const int64_t count = end - begin;
    // The slots stay raw because every one is written below; defaults made here would be
    // overwritten without a release.
    void* slice = NewBlock(arrayClass, count);
    const int32_t size = ElementSizeOf(arrayClass);
    const uint8_t* from = ElementAt(array, begin, size);
    uint8_t* to = ArrayElements(slice);
    switch (ElementFormOf(arrayClass)) {
    case TElementForm::Value: {
        const TElementOps ops = ElementOpsOf(arrayClass);
        for (int64_t i = 0; i < count; ++i) CloneValue(ops, to + i * size, from + i * size, size);
        break;
    }
    case TElementForm::Reference:
        // The pointers are copied first and then counted, so the source and the slice each hold a
        // reference of their own. The two blocks are distinct, so memcpy is enough.
        std::memcpy(to, from, static_cast<size_t>(count) * static_cast<size_t>(size));
        for (int64_t i = 0; i < count; ++i) ScriptObjectAddRef(ReferenceAt(to + i * size));
        break;
    case TElementForm::Plain:
        std::memcpy(to, from, static_cast<size_t>(count) * static_cast<size_t>(size));
        break;
    }
    return slice;
}

ClassDef* ArrayClassOfElement(const bpType& element) {
    // The look-up needs a compile context, and a native has none at hand, so it gets a fresh one
    // marked as a library unit.
    CompileContext context;
    context.isLibraryUnit = true;
    return ClassForType(element, context);
}
