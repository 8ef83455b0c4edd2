#pragma once

// A game whose one scene links the given number of objects, each with its
// visibility, for the benchmarks of walks over a link list. It stands for
// the running game while it lives (the scripts' game object hook). Kept
// apart from the script headers, whose type names clash with the data
// store's.

#include <cstdint>
#include <memory>

class TLinkedScene {
public:
    explicit TLinkedScene(int objects);
    ~TLinkedScene();
    TLinkedScene(const TLinkedScene&) = delete;
    TLinkedScene& operator=(const TLinkedScene&) = delete;

    // The sum of the visibilities, as the data holds them.
    int64_t Expected() const { return m_expected; }
    // A C++ loop over the scene's link list (sorted as a script's list is
    // filled) reading each object's visibility.
    int64_t SumByCppLoop() const;

private:
    struct TData;
    std::unique_ptr<TData> m_data;
    int64_t m_expected = 0;
};
