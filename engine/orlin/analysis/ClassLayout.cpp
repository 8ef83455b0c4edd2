// The body pass of a class and what it fixes for generated code: the object
// layout (a 16-byte header for classes, the base part, one table pointer
// per added interface, the variables without padding), the static block,
// the interface tables and the virtual table, and the run-time type records
// the run-time cast walks.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"

#include <algorithm>

namespace {

// The virtual-table pointer and the reference count.
constexpr int32_t kObjectHeaderSize = 16;
// Each interface a class adds costs one pointer of this size in every object.
constexpr int32_t kInterfacePointerSize = 8;

// A variable without a type counts as zero bytes, so the next one gets the same offset.
int32_t SizeOf(const VariableDef& variable) {
    return variable.type != nullptr ? variable.type->ByteSize() : 0;
}

// Makes the empty table for one interface: two leading destructor slots if the interface asks for
// them, then one null slot per method. Three methods with destructor slots give five entries, and
// the first method sits at index 2.
std::vector<FunctionDef*> NewInterfaceTable(const ClassDef& implemented) {
    return std::vector<FunctionDef*>((implemented.hasDestructorSlots != 0 ? 2 : 0) +
                                     implemented.interfaceMethods.size());
}

// Writes a slot and grows the table with nulls when it is too short: slot 5 in a table of 2 gives
// 6 entries with 2 to 4 null. A negative slot means none was assigned and is ignored.
void Put(std::vector<FunctionDef*>& table, int32_t slot, FunctionDef* function) {
    if (slot < 0) return;
    if (table.size() <= static_cast<size_t>(slot)) table.resize(slot + 1);
    table[slot] = function;
}

} // namespace

// Runs the body pass once. The flag is set before any work, so a call that comes back here through
// a base or an embedded struct returns at once instead of recursing without end. A class with type
// parameters stops right after the flag and gets no layout or tables.
bool ClassDef::Check(CompileContext& context) {
    if (varsInferred == 0) InferVarTypes(context);
    if (isChecked != 0) return true;
    isChecked = 1;
    if (!typeParams.empty()) return true;
    // Nothing between this push and the pop at the end may return early, or the stack would keep a
    // class that is no longer being checked.
    context.classStack.push_back(this);
    if (constructors != nullptr) {
        for (FunctionDef* constructor : constructors->functions) {
            if (constructor == nullptr) continue;
            constructor->Check(context);
            constructor->owner = this;
        }
    }
    if (destructor != nullptr) {
        destructor->Check(context);
        destructor->owner = this;
    }
    // LayOut creates the interface tables, so it has to run before FillInterfaceTables.
    LayOut(context);
    CheckAbstractOverrides(context);
    CheckOwnMethods(context);
    FillInterfaceTables(context);
    for (FieldDef* property : fields) {
        if (property == nullptr) continue;
        property->owner = this;
        property->Check(context);
    }
    std::vector<FunctionDef*> table;
    // The functions are gathered in a local table because BuildVtable also runs on the base
    // classes and writes into whatever table its caller passes.
    BuildVtable(table);
    vtableFunctions = std::move(table);
    context.classStack.pop_back();
    return true;
}

void ClassDef::LayOut(CompileContext& context) {
    int32_t offset = isStruct != 0 ? 0 : kObjectHeaderSize;
    if (baseClass != nullptr) {
        // The base has to be laid out first, since its size, interface tables and offsets are
        // copied below. If it was checked before, this returns at once.
        baseClass->Check(context);
        // Inherited interfaces come first, sharing the base's tables' places.
        interfaces.insert(interfaces.begin(), baseClass->interfaces.begin(), baseClass->interfaces.end());
        // These are copies, so filling them for this class leaves the base's own tables as they
        // were.
        interfaceTables = baseClass->interfaceTables;
        interfaceOffsets = baseClass->interfaceOffsets;
        if (isStruct == 0) offset = baseClass->objectSize;
    }
    // Starts behind the inherited tables, so only added interfaces get a new pointer. With a base
    // of 40 bytes and two added interfaces, the pointers lie at 40 and 48 and the variables start
    // at 56.
    for (size_t i = interfaceTables.size(); i < interfaces.size(); ++i) {
        interfaceTables.push_back(interfaces[i] != nullptr ? NewInterfaceTable(*interfaces[i])
                                                           : std::vector<FunctionDef*>());
        if (interfaces[i] != nullptr && interfaces[i]->hasDestructorSlots != 0)
            interfaceTables.back()[0] = interfaceTables.back()[1] = destructor;
        interfaceOffsets.push_back(offset);
        offset += kInterfacePointerSize;
    }
    for (VariableDef* variable : variables) {
        if (variable == nullptr) continue;
        variable->owner = this;
        // Static variables take no room in the object; LayOutStatics gives them offsets in the
        // static block.
        if (variable->isStatic != 0) continue;
        // A member placed beforehand (an engine class's) still takes its room.
        if (variable->offset != -1) {
            // Moves past the placed member and rounds up to 8, but never back: a 4-byte member at
            // 24 ends at 28 and moves the offset to 32, unless it is already higher.
            if (isStruct == 0) offset = std::max(offset, (variable->offset + SizeOf(*variable) + 7) & ~7);
            continue;
        }
        // An embedded struct's size is known once its own layout ran; a
        // struct checked later would leave its members overlapping the next.
        ClassDef* embedded = variable->type != nullptr && variable->type->kind == kTypeStruct ? variable->type->classDef : nullptr;
        // A value size of 0 is the sign that the struct was not laid out yet. Native structs are
        // left out because LayOut does not set their value size, and a struct naming itself would
        // only find its own unfinished layout.
        if (embedded != nullptr && embedded != this && embedded->valueSize == 0 && embedded->isNative == 0)
            embedded->Check(context);
        // Offsets follow each other directly: a 1-byte variable at 16 puts the next one at 17,
        // whatever its size.
        variable->offset = offset;
        offset += SizeOf(*variable);
    }
    // The end is not rounded up either, and a derived class puts its own additions exactly here.
    objectSize = offset;
    staticSize = 0;
    LayOutStatics(context);
    if (isNative == 0 && isStruct != 0) valueSize = objectSize;
}

// Gives static variables their offsets, allocates the block, checks the two special functions and
// last turns the offsets into addresses. A native class gets no offsets here, so its size stays 0
// and it leaves by the early return.
void ClassDef::LayOutStatics(CompileContext& context) {
    if (isNative == 0) {
        for (VariableDef* variable : variables) {
            if (variable == nullptr || variable->isStatic == 0) continue;
            variable->offset = staticSize;
            staticSize += SizeOf(*variable);
        }
    }
    // Without static data no block or function is created, but an initializer the class already
    // has is still checked.
    if (staticSize == 0) {
        if (staticInitializer != nullptr) {
            staticInitializer->owner = this;
            staticInitializer->Check(context);
        }
        return;
    }
    // The array form of make_unique fills the block with zeros, so static variables start out as
    // zero.
    staticData = std::make_unique<uint8_t[]>(staticSize);
    // A function the class already has is kept; a missing one is created so that both exist
    // whenever there is static data.
    if (staticInitializer == nullptr) staticInitializer = new FunctionDef(this, kFunctionStaticInitializer);
    if (staticFinalizer == nullptr) staticFinalizer = new FunctionDef(this, kFunctionStaticFinalizer);
    for (FunctionDef* special : {staticInitializer, staticFinalizer}) {
        special->owner = this;
        special->ResolveSignature(context);
        special->Check(context);
    }
    // These addresses point into staticData, so the block must stay where it is from here on.
    for (VariableDef* variable : variables)
        if (variable != nullptr && variable->isStatic != 0) variable->address = staticData.get() + variable->offset;
}

// Fills the table from the root class downwards, each level working on the same table. A root with
// one virtual method gives two leading entries and the method at index 2; a derived class
// overrides it by writing index 2 and adds its own new method at index 3.
void ClassDef::BuildVtable(std::vector<FunctionDef*>& table) {
    if (baseClass != nullptr) baseClass->BuildVtable(table);
    else if (table.empty()) table.resize(2);
    // Each level overwrites this entry, so the destructor of the most derived class is the one
    // that remains.
    table[0] = destructor;
    for (FunctionDef* method : methods) {
        if (method == nullptr) continue;
        // Kinds 1 and 3 open a new slot at the end, while kind 2 replaces the function in the slot
        // it overrides.
        if (method->virtualKind == 1 || method->virtualKind == 3) table.push_back(method);
        else if (method->virtualKind == 2 && method->slot >= 0) Put(table, method->slot, method);
    }
    for (FieldDef* property : fields) {
        if (property == nullptr) continue;
        // A property has two neighbouring slots, the getter first. Overriding only the getter
        // leaves the inherited setter in the second one.
        if (property->isOverride != 0 && property->slot >= 0) {
            if (property->getter != nullptr) Put(table, property->slot, property->getter);
            if (property->setter != nullptr) Put(table, property->slot + 1, property->setter);
        } else if (property->isVirtual != 0) {
            // Both are pushed even when one is null, which keeps the pair together and the
            // numbering of later slots intact.
            table.push_back(property->getter);
            table.push_back(property->setter);
        }
    }
}

// Copies the descriptor and hierarchy pointers as they are now, so both must exist before the
// call. ownedLocators keeps the record alive; objectLocators holds the plain pointer in order of
// creation.
RTObjectLocator* ClassDef::NewLocator(uint32_t offset, uint64_t index) {
    auto locator = std::make_unique<RTObjectLocator>();
    locator->offset = offset;
    locator->type = typeDescriptor;
    locator->hierarchy = typeHierarchy;
    locator->index = index;
    locator->owner = this;
    objectLocators.push_back(locator.get());
    ownedLocators.push_back(std::move(locator));
    return objectLocators.back();
}

// Does its work once: a class that already has locators is skipped, as is one whose descriptor or
// hierarchy was not created.
void ClassDef::BuildTypeRecord() {
    if (!objectLocators.empty() || isStruct != 0 || typeDescriptor == nullptr || typeHierarchy == nullptr) return;
    // The locator of the whole object has to be the first, because BuildRuntimeDescriptors takes
    // the front one for the word before the table.
    NewLocator(0, 0);
    std::vector<ClassDef*> chain;
    // The class itself comes first, then its bases up to the root, then the interfaces. A class
    // with one base and two interfaces gets four records, the interfaces at 2 and 3.
    for (ClassDef* at = this; at != nullptr; at = at->baseClass) chain.push_back(at);
    const size_t count = chain.size() + interfaces.size();
    typeHierarchy->attributes = 1;
    typeHierarchy->baseCount = static_cast<uint32_t>(count);
    ownedBaseArrays.push_back(std::make_unique<RTBaseClassRecord*[]>(count));
    RTBaseClassRecord** records = ownedBaseArrays.back().get();
    // The hierarchy reaches the array through a pointer to a pointer, so that cell needs storage
    // that lives as long as the array.
    ownedBaseCells.push_back(std::make_unique<RTBaseClassRecord**>(records));
    typeHierarchy->baseArrayCell = ownedBaseCells.back().get();
    auto addRecord = [&](size_t at, RTTypeDescriptor* type, uint32_t contained, int32_t displacement) {
        auto record = std::make_unique<RTBaseClassRecord>();
        record->type = type;
        record->containedBases = contained;
        record->displacement = displacement;
        records[at] = record.get();
        ownedBaseRecords.push_back(std::move(record));
    };
    // The base part starts at the beginning of the object, so no displacement is needed along the
    // chain.
    for (size_t i = 0; i < chain.size(); ++i) addRecord(i, chain[i]->typeDescriptor, 1, 0);
    for (size_t i = 0; i < interfaces.size(); ++i) {
        const int32_t offset = i < interfaceOffsets.size() ? interfaceOffsets[i] : 0;
        addRecord(chain.size() + i, interfaces[i] != nullptr ? interfaces[i]->typeDescriptor : nullptr, 0, offset);
        // Index 0 belongs to the whole object, so interface i gets locator i + 1.
        NewLocator(static_cast<uint32_t>(offset), i + 1);
    }
}

// Creates the descriptor and an empty hierarchy once per class. A native class without interfaces
// also gets a small run-time table and its type record here; the others stop after the two
// records.
void ClassDef::BuildRuntimeDescriptors() {
    if (isStruct != 0 || typeDescriptor != nullptr) return;
    ownedDescriptors.push_back(std::make_unique<RTTypeDescriptor>());
    typeDescriptor = ownedDescriptors.back().get();
    typeDescriptor->name = SymbolName(name);
    ownedHierarchies.push_back(std::make_unique<RTClassHierarchy>());
    typeHierarchy = ownedHierarchies.back().get();
    if (isNative == 0 || !interfaces.empty()) return;
    FunctionDef* finalizer = destructor;
    // Without a destructor of its own the class uses that of its direct base; the search goes no
    // further up.
    if (finalizer == nullptr && baseClass != nullptr) finalizer = baseClass->destructor;
    if (finalizer != nullptr) vtableFunctions = {finalizer, finalizer};
    // Objects point at word 1; word 0, just before, holds the locator.
    runtimeTables.push_back(std::make_unique<void*[]>(vtableFunctions.size() + 3));
    void** words = runtimeTables.back().get();
    words[1] = finalizer != nullptr ? finalizer->nativeEntry : nullptr;
    typeDescriptor->vtable = &words[1];
    // Has to follow the creation of both records above, and makes the locator that the next line
    // stores.
    BuildTypeRecord();
    words[0] = objectLocators.front();
}
