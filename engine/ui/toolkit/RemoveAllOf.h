#pragma once

// Takes out of target every element that occurs (as the same pointer)
// anywhere in other, keeping the order of the rest; other is unchanged.
// Both are short lists (a widget state's skin rules): quadratic on purpose.

#include <algorithm>
#include <vector>

template <class T> void RemoveAllOf(std::vector<T*>& target, const std::vector<T*>& other) {
    if (target.empty() || other.empty()) return;
    target.erase(std::remove_if(target.begin(), target.end(),
                                [&other](T* element) {
                                    return std::find(other.begin(), other.end(), element) != other.end();
                                }),
                 target.end());
}
