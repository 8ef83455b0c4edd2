#pragma once

// Symbols: every name in a syntax tree and in a type descriptor is a signed
// 16-bit id from the process-wide symbol table, so the checker compares and
// hashes small integers instead of texts. Ids 0 to 45 are fixed names that the
// rest of the system uses as constants; every other id depends on the order
// in which names are first interned in a run and is never stored in a file.
// The table forgets nothing, so an id names the same text for the whole run.
//
// Safe to share between threads: a tree built on one thread may be read
// (its names looked up) while another thread interns new names.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

// The fixed ids of the built-in names.
enum BuiltinSymbol : int16_t {
    kSymEmpty = 0,
    kSymObject = 1,
    kSymPobject = 2,
    kSymNull = 3,
    kSymRegex = 4,
    kSymString = 5,
    kSymWstring = 6,
    kSymActionPartsOR = 7,
    kSymMap = 12,
    kSymCoroutineVoid = 13,
    kSymCoroutine = 14,
    kSymEnumerable = 24,
    kSymEnumerator = 25,
    kSymThis = 26,
    kSymDefault = 27,
    kSymGetEnumerator = 28,
    kSymIndex = 29,
    kSymNewValue = 30,
    kSymToString = 31,
    kSymAssign = 32,
    kSymNewindex = 34,
    kSymMoveNext = 35,
    kSymCurrent = 36,
    kSymRefindex = 37,
    kSymLen = 38,
    kSymEq = 39,
    kSymIntPtr = 43,
    kSymState = 44,
    kBuiltinSymbolCount = 46,
};

class SymbolTable {
public:
    // A power of two; the table doubles it as names come.
    static constexpr size_t kFirstBuckets = 128;
    // Ids are signed 16-bit: 0 to 32767.
    static constexpr size_t kMaxSymbols = 32768;

    // Seeds the 46 built-in names.
    SymbolTable();
    ~SymbolTable();
    SymbolTable(const SymbolTable&) = delete;
    SymbolTable& operator=(const SymbolTable&) = delete;

    // The id of the text, entered when new; the empty text is 0. When the
    // table already holds 32768 names a new one is refused: -1 ("no name"),
    // never an id that wraps to a negative number. The first refusal is
    // logged (RefusalMessage), the later ones only counted.
    int16_t Intern(std::string_view name);
    // The text of an id; the empty text for a negative id or one not handed out.
    const char* Name(int16_t id) const;

    size_t Count() const;
    // How many new names were refused because the table was full.
    uint64_t Refusals() const;
    // "Too many distinct names in scripts (at most 32768): " and the first
    // name refused: the message a check that needed a new name ends with.
    std::string RefusalMessage() const;

private:
    struct Entry {
        std::string_view text; // the arena's copy
        uint64_t hash;
        uint16_t id;
        Entry* next;
    };

    int16_t Find(std::string_view name) const;
    int16_t Enter(std::string_view name);
    void Grow();
    int16_t Refuse(std::string_view name);
    std::string RefusalText() const;

    // Every id's text, in chunks that never move: a name is read without
    // the lock (a compile looks names up by the thousand), published by the
    // count the writer raises after storing it.
    static constexpr size_t kChunk = 1024;
    std::array<std::unique_ptr<const char*[]>, kMaxSymbols / kChunk> names;
    std::atomic<size_t> count{0};
    std::vector<Entry*> buckets;
    uint64_t refusals = 0;
    std::string firstRefused;
    // Entering a name may rehash the buckets under a reader.
    mutable std::shared_mutex guard;
};

// The process's table, made on first use and kept until exit.
SymbolTable& ProcessSymbolTable();

// The symbol of the first length bytes of name in the process's table.
int16_t InternSymbol(size_t length, const char* name);
inline int16_t InternSymbol(std::string_view name) {
    return InternSymbol(name.size(), name.data());
}
const char* SymbolName(int16_t id);
