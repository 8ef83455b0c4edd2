// Walks over lists the calls themselves change: which entries are called,
// and that a walk stays linear in the list's length when the calls leave
// the list alone or each takes itself out; and the removal of a behaviour
// whose end changes its list.

#include "game/services/BehaviourCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> HandlerNames(size_t count) {
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) names.push_back("h" + std::to_string(i));
    return names;
}

void Unregister(std::vector<std::string>& names, const std::string& name) {
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

struct THandlerWalkCase {
    const char* what;
    // What the call of the handler does to the live list.
    void (*change)(std::vector<std::string>& live, const std::string& called);
    std::vector<std::string> called;
    std::vector<std::string> left;
};

TEST(HandlerWalk, CallsTheHandlersStillRegisteredAtTheirTurn) {
    const THandlerWalkCase cases[] = {
        {"nothing changes", [](std::vector<std::string>&, const std::string&) {},
         {"h0", "h1", "h2", "h3"}, {"h0", "h1", "h2", "h3"}},
        {"each unregisters itself", [](std::vector<std::string>& live, const std::string& called) {
             Unregister(live, called);
         }, {"h0", "h1", "h2", "h3"}, {}},
        {"the first unregisters a later one", [](std::vector<std::string>& live, const std::string& called) {
             if (called == "h0") Unregister(live, "h2");
         }, {"h0", "h1", "h3"}, {"h0", "h1", "h3"}},
        {"a later one unregisters an earlier one", [](std::vector<std::string>& live, const std::string& called) {
             if (called == "h2") Unregister(live, "h0");
         }, {"h0", "h1", "h2", "h3"}, {"h1", "h2", "h3"}},
        {"one registers another: it waits for the next walk", [](std::vector<std::string>& live,
                                                                 const std::string& called) {
             if (called == "h1") live.push_back("late");
         }, {"h0", "h1", "h2", "h3"}, {"h0", "h1", "h2", "h3", "late"}},
    };
    for (const THandlerWalkCase& c : cases) {
        std::vector<std::string> live = HandlerNames(4);
        std::vector<std::string> called;
        CallEachName(live, [&](const std::string& name) {
            called.push_back(name);
            c.change(live, name);
            return false;
        });
        EXPECT_EQ(called, c.called) << c.what;
        EXPECT_EQ(live, c.left) << c.what;
    }
}

TEST(HandlerWalk, AHandlerReturningTrueEndsTheWalk) {
    const std::vector<std::string> live = HandlerNames(4);
    std::vector<std::string> called;
    CallEachName(live, [&](const std::string& name) {
        called.push_back(name);
        return name == "h1";
    });
    EXPECT_EQ(called, (std::vector<std::string>{"h0", "h1"}));
}

// The names looked at in one walk over many handlers: a few per handler,
// not a search of the whole list for each.
TEST(HandlerWalk, LooksAtAFewNamesPerHandler) {
    constexpr size_t kHandlers = 1000;
    for (const bool leaving : {false, true}) {
        std::vector<std::string> live = HandlerNames(kHandlers);
        size_t looks = 0;
        size_t calls = 0;
        CallEachHandler(
            live,
            [&looks](const std::string& name) -> const std::string& {
                ++looks;
                return name;
            },
            [&](const std::string& name) {
                ++calls;
                if (leaving) Unregister(live, name);
                return false;
            });
        EXPECT_EQ(calls, kHandlers) << (leaving ? "each leaving" : "unchanged");
        EXPECT_LT(looks, 4 * kHandlers) << (leaving ? "each leaving" : "unchanged");
    }
}

// A counted stand-in for a script behaviour.
class TWalkedBehaviour {
public:
    void AddRef() { ++references; }
    void Release() { --references; }
    int references = 1;
    int calls = 0;
};

TEST(BehaviourWalk, CallsTheBehavioursStillListedAtTheirTurn) {
    TWalkedBehaviour a, b, c, d;
    std::vector<TWalkedBehaviour*> live{&a, &b, &c, &d};
    CallEachBehaviour(live, [&](TWalkedBehaviour& called) {
        ++called.calls;
        EXPECT_EQ(called.references, 2) << "the walk holds each behaviour";
        if (&called == &a) live.erase(live.begin());     // a leaves in its own call
        if (&called == &b) live.erase(live.begin() + 1); // b takes c out
        if (&called == &d) live.push_back(&a);           // a comes back after the walk
    });
    EXPECT_EQ(a.calls, 1);
    EXPECT_EQ(b.calls, 1);
    EXPECT_EQ(c.calls, 0);
    EXPECT_EQ(d.calls, 1);
    for (const TWalkedBehaviour* behaviour : {&a, &b, &c, &d}) EXPECT_EQ(behaviour->references, 1);
    EXPECT_EQ(live, (std::vector<TWalkedBehaviour*>{&b, &d, &a}));
}

// A counted stand-in for a behaviour a list owns, whose end may change the
// list.
class TOwnedBehaviour {
public:
    void AddRef() {}
    void Release() { ++releases; }
    void OnDestroy() {
        ++ends;
        if (atEnd) atEnd();
    }
    int releases = 0;
    int ends = 0;
    std::function<void()> atEnd;
};

struct TRemovalCase {
    const char* what;
    const char* listed; // the list before, by letter: a, b or c
    // What the end of a (its first, counted from 1, or a later one) does to
    // the live list.
    void (*atEnd)(std::vector<TOwnedBehaviour*>& live, TOwnedBehaviour* const* named, int end);
    const char* left;
    int ends;
    int releases;
};

TEST(BehaviourRemoval, EveryOccurrenceEndsAndLeavesTheList) {
    const TRemovalCase cases[] = {
        {"each occurrence goes", "abac", nullptr, "bc", 2, 2},
        {"its end takes an earlier entry out", "baac",
         [](std::vector<TOwnedBehaviour*>& live, TOwnedBehaviour* const* named, int end) {
             if (end == 1) live.erase(std::find(live.begin(), live.end(), named[1]));
         },
         "c", 2, 2},
        {"its end takes every earlier entry out", "bca",
         [](std::vector<TOwnedBehaviour*>& live, TOwnedBehaviour* const*, int) {
             live.erase(live.begin(), live.begin() + 2);
         },
         "", 1, 1},
        {"its end takes itself out, as its owner's removal does", "ab",
         [](std::vector<TOwnedBehaviour*>& live, TOwnedBehaviour* const* named, int) {
             live.erase(std::find(live.begin(), live.end(), named[0]));
             named[0]->Release();
         },
         "b", 1, 1},
        {"its end adds an entry", "ab",
         [](std::vector<TOwnedBehaviour*>& live, TOwnedBehaviour* const* named, int end) {
             if (end == 1) live.push_back(named[2]);
         },
         "bc", 1, 1},
    };
    for (const TRemovalCase& entry : cases) {
        TOwnedBehaviour a, b, c;
        TOwnedBehaviour* const named[] = {&a, &b, &c};
        std::vector<TOwnedBehaviour*> live;
        for (const char* letter = entry.listed; *letter != 0; ++letter)
            live.push_back(named[*letter - 'a']);
        if (entry.atEnd != nullptr) a.atEnd = [&] { entry.atEnd(live, named, a.ends); };
        RemoveEveryBehaviour(live, &a);
        std::string left;
        for (const TOwnedBehaviour* behaviour : live)
            left += behaviour == &a ? 'a' : behaviour == &b ? 'b' : 'c';
        EXPECT_EQ(left, entry.left) << entry.what;
        EXPECT_EQ(a.ends, entry.ends) << entry.what;
        EXPECT_EQ(a.releases, entry.releases) << entry.what;
        EXPECT_EQ(b.ends + c.ends, 0) << entry.what;
    }
}

} // namespace
