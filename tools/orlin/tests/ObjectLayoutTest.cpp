// Where checked classes put their members: the header words, the interface
// pointers and the members packed without padding, and the allocation size.

#include "OrlinCheck.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/DispatchTables.h"

#include <gtest/gtest.h>

namespace {

int32_t OffsetOf(ClassDef* owner, const char* name) {
    // Names are compared as interned symbols, by identity and not by characters, so the wanted
    // name has to be interned too.
    for (VariableDef* variable : owner->variables)
        if (variable->name == InternSymbol(name)) return variable->offset;
    // No member lies at -1, so a missing one fails the comparison.
    return -1;
}

struct LayoutCase {
    const char* className;
    const char* member;
    int32_t offset;
};

TEST(ObjectLayout, MembersArePackedAfterTheHeaderAndInterfacePointers) {
    OrlinCheckedUnit checked = CheckOrlinUnit("interface IShape { int Sides(); }\n"
                                              "struct Pair { int n; bool on; }\n"
                                              "class Base { bool b; int i; double d; }\n"
                                              "class Derived : Base, IShape { int extra; int Sides() { return 3; } }\n"
                                              "class Holder { Pair p; int after; }\n");
    ASSERT_TRUE(checked.messages.empty()) << checked.messages.front().text;
    // Base: b takes byte 16, i 17 to 20, d 21 to 28. Derived goes on at 29 with an 8-byte
    // interface pointer, which puts extra at 37. Pair is a struct without header and starts at 0;
    // inside Holder its 5 bytes fill 16 to 20, so after follows at 21.
    const LayoutCase cases[] = {
        {"Base", "b", 16},   {"Base", "i", 17},   {"Base", "d", 21},       {"Derived", "extra", 37},
        {"Pair", "n", 0},    {"Pair", "on", 4},   {"Holder", "p", 16},     {"Holder", "after", 21},
    };
    for (const LayoutCase& c : cases)
        EXPECT_EQ(OffsetOf(checked.Class(c.className), c.member), c.offset) << c.className << "." << c.member;
    ClassDef* base = checked.Class("Base");
    ClassDef* derived = checked.Class("Derived");
    EXPECT_EQ(base->objectSize, 29);
    // The object ends at 29 but the allocation is rounded up to 32; Derived likewise goes from 41
    // to 48.
    EXPECT_EQ(base->InstanceSize(true), 32);
    EXPECT_EQ(InterfaceObjectOffset(derived, checked.Class("IShape")), 29);
    EXPECT_EQ(derived->objectSize, 41);
    EXPECT_EQ(derived->InstanceSize(true), 48);
    // An int and a bool, 4 + 1, with no padding at the end.
    EXPECT_EQ(checked.Class("Pair")->valueSize, 5);
}

} // namespace
