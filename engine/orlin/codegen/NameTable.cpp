#include "orlin/codegen/NameTable.h"

#include "orlin/codegen/ScriptWorld.h"

#include <cstdio>
#include <cstdlib>

size_t TNameTable::Bucket(std::string_view name) {
    uint64_t h = 0;
    for (char c : name) {
        h += static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(c)));
        h += h << 10;
        h ^= h >> 6;
    }
    h += h << 3;
    h ^= h >> 11;
    h += h << 15;
    return static_cast<size_t>(h % kBuckets);
}

uintptr_t& TNameTable::FindOrInsert(std::string_view name) {
    std::unique_ptr<Node>* link = &m_buckets[Bucket(name)];
    while (*link) {
        if ((*link)->key == name) return (*link)->value;
        link = &(*link)->next;
    }
    *link = std::make_unique<Node>();
    (*link)->key = name;
    return (*link)->value;
}

const uintptr_t* TNameTable::Find(std::string_view name) const {
    for (const Node* node = m_buckets[Bucket(name)].get(); node; node = node->next.get())
        if (node->key == name) return &node->value;
    return nullptr;
}

TNameTable& ImportTable() {
    static TNameTable table;
    return table;
}

TNameTable& PrototypeTable() {
    static TNameTable table;
    return table;
}

void* ResolveImport(const char* name) {
    const uintptr_t* address = ImportTable().Find(name);
    if (!address) {
        // Only the generator's own names reach the link, so this is its fault.
        std::fprintf(stderr, "import %s was never entered in the import table\n", name);
        std::exit(1);
    }
    return reinterpret_cast<void*>(*address);
}
