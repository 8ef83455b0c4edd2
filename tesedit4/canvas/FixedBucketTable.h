// A chained hash table with a fixed count of buckets that never grows: the
// graphics tools' process-wide maps hold few records, and a lookup walks
// one chain. Records are owned; new ones go to the end of their chain.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

template <typename T, uint32_t kBucketCount = 32> class FixedBucketTable {
public:
    using Chain = std::vector<std::unique_ptr<T>>;

    Chain& ChainOf(uint32_t hash) { return chains[hash % kBucketCount]; }
    size_t Count() const {
        size_t n = 0;
        for (const Chain& chain : chains) n += chain.size();
        return n;
    }
    void Clear() {
        for (Chain& chain : chains) chain.clear();
    }
    template <typename F> void ForEach(F&& f) {
        for (Chain& chain : chains)
            for (std::unique_ptr<T>& record : chain) f(*record);
    }

private:
    std::array<Chain, kBucketCount> chains;
};
