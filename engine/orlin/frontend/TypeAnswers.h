#pragma once

// Answers kept by an object's dynamic type, for one thread: a small table
// open-addressed by the type_info's address. Looking a type up is a few
// compares, where the runtime's dynamic_cast to a base walks the class
// tree and compares the names of the classes on the way. A type is found
// again at the address it was kept at; were the table full, the answer is
// made again for each new type.

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

template <class Value, size_t kSlots> class TypeAnswers {
    static_assert((kSlots & (kSlots - 1)) == 0, "the slots are a power of two");

public:
    // The answer kept for the type, else what make() gives, kept.
    template <class Make> Value Answer(const std::type_info& type, Make make) {
        size_t slot = (reinterpret_cast<uintptr_t>(&type) >> 4) & (kSlots - 1);
        for (size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
            Slot& kept = slots[slot];
            if (kept.type == &type) return kept.value;
            if (kept.type != nullptr) continue;
            kept.type = &type;
            kept.value = make();
            return kept.value;
        }
        return make();
    }

private:
    struct Slot {
        const std::type_info* type = nullptr;
        Value value{};
    };
    std::array<Slot, kSlots> slots{};
};
