#pragma once

// Runs a widget's list of handlers in the order added. Indexes, not
// iterators: a handler may append to the list it is in.

#include <functional>
#include <vector>

template <class... Args, class... Values>
void RunCallables(const std::vector<std::function<void(Args...)>>& list, const Values&... values) {
    for (size_t i = 0; i < list.size(); ++i)
        list[i](values...);
}
