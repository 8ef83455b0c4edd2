#include "orlin/codegen/ScriptValueList.h"

#include <cstring>
#include <new>
#include <string>

namespace {

// Layout of a script object: word 0 the dispatch table (the word before it
// the type record), word 1 the count word: strong count in bits 0 to 15,
// weak references in steps of 0x10000.
uint8_t* ObjectStart(void* object) {
    void** table = *static_cast<void***>(object);
    const uint8_t* record = static_cast<const uint8_t*>(table[-1]);
    int32_t offset = 0;
    if (record) std::memcpy(&offset, record + 4, sizeof offset);
    return static_cast<uint8_t*>(object) - (offset >= 0 && offset < 100 ? offset : 0);
}

} // namespace

void ScriptEmptyDestructor(void*) {}

void ScriptObjectRelease(void* object) {
    if (!object) return;
    uint8_t* start = ObjectStart(object);
    uint64_t* count = reinterpret_cast<uint64_t*>(start + 8);
    if ((*count & 0xffff) > 1) {
        --*count;
        return;
    }
    using Destructor = void (*)(void*);
    const Destructor destructor = reinterpret_cast<Destructor>((*reinterpret_cast<void***>(start))[0]);
    if (destructor != &ScriptEmptyDestructor) destructor(start);
    const uint64_t before = (*count)--;
    if (before == 1) ::operator delete(start);
}

void ScriptValueList::Clear() {
    for (const ScriptValueRecord& record : records) {
        switch (record.kind) {
        case 0: ScriptObjectRelease(record.value); break;
        case 1: delete static_cast<std::string*>(record.value); break;
        case 2: delete static_cast<std::wstring*>(record.value); break;
        case 3: delete static_cast<int64_t*>(record.value); break;
        default: break;
        }
    }
}
