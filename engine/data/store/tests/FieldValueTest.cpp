/*
 * Checks field values that are handled by numeric type code, along with object ids and links.
 * Values live in raw memory managed by Slot or in plain variables passed by address, so the type
 * code given to a call must match what the pointer leads to. The cases cover creating, resetting,
 * assigning, comparing, printing, parsing, writing and measuring. Null slots are included: access
 * then falls back to a substitute value, which must be blank again at the next failed read.
 */
#include <cmath>
#include <new>

#include "StoreFixture.h"
#include "data/store/FieldValue.h"

using namespace storetest;

namespace {

// A slot in raw memory, constructed and destroyed by type code.
class Slot {
public:
    // Keep a slot where it is declared. Copying it would duplicate the raw bytes, and two
    // destructors would then release the same heap parts.
    explicit Slot(uint32_t type) : m_type(type) { InitValue(type, m_bytes); }
    ~Slot() { DestroyValue(m_type, m_bytes, nullptr); }
    void* get() { return m_bytes; }
    // Nothing checks T against the stored type code; the caller has to name the matching type.
    template <class T> T& as() { return *static_cast<T*>(get()); }

private:
    uint32_t m_type;
    // 64 bytes is the largest size that GetValueSize reports in the size table below, so a value
    // of any type code fits.
    alignas(8) unsigned char m_bytes[64];
};

TLink LinkTo(int32_t object, int32_t table, int32_t field = 5, bool owning = false, bool any = false) {
    TLink link;
    link.Set(object, table, field, owning, any);
    return link;
}

} // namespace

// The table index takes the low seven bits and the object id the bits above: 3 * 128 + 2 = 386.
// Index -1 is stored as 127, so (5, -1) gives 5 * 128 + 127 = 767. 126 is thus the highest index
// that survives the round trip.
TEST(ObjectIdTest, KeysPackObjectIdAndTableIndex) {
    EXPECT_EQ(TObjectId(5, -1).ToKey(), 767);
    EXPECT_EQ(TObjectId(3, 2).ToKey(), 386);
    EXPECT_EQ(TObjectId::FromKey(767), TObjectId(5, -1));
    EXPECT_EQ(TObjectId::FromKey(TObjectId(70000, 126).ToKey()), TObjectId(70000, 126));
}

// The any flag is decided first, then empty targets, and only then do object, table, field and
// ownership all have to match. Each pair is compared both ways to show that the order of the
// operands does not matter.
TEST(LinkTest, EqualityRules) {
    struct Case {
        TLink a, b;
        bool equal;
    } cases[] = {
        {LinkTo(1, 2, 5, false, true), LinkTo(9, 3, 7, false, true), true}, // two any-links
        {LinkTo(1, 2, 5, false, true), LinkTo(1, 2, 5), false},             // any against plain
        {LinkTo(-1, -1, 5), LinkTo(-1, -1, 9, true), true},                 // both targets empty
        {LinkTo(1, 2, 5), LinkTo(1, 2, 5), true},
        {LinkTo(1, 2, 5), LinkTo(1, 2, 6), false},
        {LinkTo(1, 2, 5), LinkTo(1, 2, 5, true), false},
        {LinkTo(1, 2, 5), LinkTo(1, 3, 5), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.Equals(c.b), c.equal);
        EXPECT_EQ(c.b.Equals(c.a), c.equal);
    }
}

// The field appears only as the element's name, "Part"; ownership is written as parentLink=T.
TEST(LinkTest, WritesOwningLinkAsElementWithoutFieldId) {
    RegisterTestNames();
    RecordingWriter writer;
    LinkTo(4, 2, kPart, true).WriteElement(writer, kPart);
    EXPECT_EQ(writer.lines, (std::vector<std::string>{"open Part", "parentLink=T", "id=4", "tableId=2",
                                                      "LinkAny=F", "/>"}));
}

TEST(LinkTest, WritesListAsOneLinkElementPerEntry) {
    RegisterTestNames();
    RecordingWriter writer;
    TLink::WriteListElement(writer, kVisitors, {LinkTo(1, 1), LinkTo(-1, -1, -1, false, true)});
    EXPECT_EQ(writer.lines,
              (std::vector<std::string>{"begin Visitors", "open Link", "parentLink=F", "id=1", "tableId=1",
                                        "LinkAny=F", "/>", "open Link", "parentLink=F", "id=-1", "tableId=-1",
                                        "LinkAny=T", "/>", "close Visitors"}));
}

TEST(FieldValueTest, SlotSizesPerTypeCode) {
    // The zeros at 5, 19 and 21 are the codes without a value type. The array must keep as many
    // entries as the loop below visits.
    const size_t sizes[] = {1, 4, 16, 16, 4, 0, 24, 24, 24, 24, 24, 24, 24, 8, 16, 64, 12, 24, 24, 0, 40, 0};
    for (uint32_t type = 0; type < 22; ++type)
        EXPECT_EQ(GetValueSize(type), sizes[type]) << "type " << type;
}

// A new point or rectangle starts at zero, but a reset one holds -1 in every part. Code that tests
// for an unset value cannot treat the two states alike.
TEST(FieldValueTest, NewAndResetValuesDifferForPointsAndRects) {
    Slot i(kTypeInt), f(kTypeFloat), p(kTypePoint), r(kTypeRect), l(kTypeLink);
    EXPECT_EQ(i.as<int32_t>(), -1);
    EXPECT_EQ(f.as<float>(), -1.0f);
    EXPECT_EQ(p.as<wxPoint>(), wxPoint(0, 0));
    EXPECT_EQ(r.as<TRect>(), TRect(0, 0, 0, 0));
    EXPECT_TRUE(l.as<TLink>().target.IsEmpty());
    ResetValue(kTypePoint, p.get());
    ResetValue(kTypeRect, r.get());
    EXPECT_EQ(p.as<wxPoint>(), wxPoint(-1, -1));
    EXPECT_EQ(r.as<TRect>(), TRect(-1, -1, -1, -1));
}

TEST(FieldValueTest, AssignCopiesDeeply) {
    Slot a(kTypeStringList), b(kTypeStringList);
    a.as<TStringList>() = {U("one"), U("two")};
    AssignValue(kTypeStringList, b.get(), a.get());
    // Changing the source after the assignment shows whether the strings were copied or merely
    // shared.
    a.as<TStringList>()[0].AssignCStr("changed");
    EXPECT_STREQ(b.as<TStringList>()[0].c_str(), "one");
    EXPECT_EQ(CompareValues(kTypeStringList, a.get(), b.get()), -1);
}

// A result of -1 means different, not smaller; 0 means equal. Integer lists are compared position
// by position, so {1, 2} and {2, 1} differ.
TEST(FieldValueTest, ComparesScalarsAndLists) {
    Slot s1(kTypeString), s2(kTypeString), f1(kTypeFloat), f2(kTypeFloat), l1(kTypeIntList), l2(kTypeIntList);
    s1.as<TUtf8String>().AssignCStr("a");
    s2.as<TUtf8String>().AssignCStr("a");
    EXPECT_EQ(CompareValues(kTypeString, s1.get(), s2.get()), 0);
    s2.as<TUtf8String>().AssignCStr("b");
    EXPECT_EQ(CompareValues(kTypeString, s1.get(), s2.get()), -1);
    f1.as<float>() = f2.as<float>() = 1.0f;
    EXPECT_EQ(CompareValues(kTypeFloat, f1.get(), f2.get()), 0);
    // NaN is unequal to itself under floating-point rules, so a field holding it always compares
    // as changed.
    f1.as<float>() = f2.as<float>() = NAN;
    EXPECT_EQ(CompareValues(kTypeFloat, f1.get(), f2.get()), -1);
    l1.as<TIntList>() = {1, 2};
    l2.as<TIntList>() = {1, 2};
    EXPECT_EQ(CompareValues(kTypeIntList, l1.get(), l2.get()), 0);
    l2.as<TIntList>() = {2, 1};
    EXPECT_EQ(CompareValues(kTypeIntList, l1.get(), l2.get()), -1);
}

// Both slots hold the same integer, so the result comes from the type code alone.
TEST(FieldValueTest, UnusedTypeCodesNeverCompareEqual) {
    Slot a(kTypeInt), b(kTypeInt);
    for (uint32_t type : {5u, 19u, 21u})
        EXPECT_EQ(CompareValues(type, a.get(), b.get()), -1);
}

// Link lists compare as collections: order does not matter, but the test
// must give the same answer both ways and count repeated links.
TEST(FieldValueTest, LinkListEqualityIsSymmetric) {
    TLink a = LinkTo(1, 1), b = LinkTo(2, 1);
    struct Case {
        TLinkList x, y;
        bool equal;
    } cases[] = {
        {{a, b}, {b, a}, true}, {{a, a}, {a, b}, false}, {{a, b}, {a, a}, false},
        {{a}, {a, b}, false},   {{}, {}, true},          {{a, a, b}, {a, b, b}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareValues(kTypeLinkList, &c.x, &c.y) == 0, c.equal);
        EXPECT_EQ(CompareValues(kTypeLinkList, &c.y, &c.x) == 0, c.equal);
    }
}

// Text record lists compare by content, so an unchanged list set in mode 1
// is no change.
TEST(FieldValueTest, TextRecordListsCompareByContent) {
    TRecordList a{{U("hello"), U("hello.ogg"), 1}}, b = a, empty1, empty2;
    EXPECT_EQ(CompareValues(kTypeRecordList, &empty1, &empty2), 0);
    EXPECT_EQ(CompareValues(kTypeRecordList, &a, &b), 0);
    b[0].language = 2;
    EXPECT_EQ(CompareValues(kTypeRecordList, &a, &b), -1);
}

TEST(FieldValueTest, TextForms) {
    int32_t i = 42;
    float f = 0.5f;
    TFloatList floats{0.5f, 2.0f};
    wxPoint point(3, 4);
    TPointList points{point};
    // The text gives the last point inside the rectangle, not its size: 10 + 5 - 1 = 14 and 20 + 5
    // - 1 = 24.
    TRect rect(10, 20, 5, 5);
    TRectList rects{rect};
    TBoolList bools{true, false};
    TLink empty, any = LinkTo(-1, -1, -1, false, true);
    struct Case {
        uint32_t type;
        const void* value;
        const char* text;
    } cases[] = {
        {kTypeInt, &i, "42"},
        {kTypeFloat, &f, "0.5"}, // the system's "%f" drops the trailing zeros of short fractions
        {kTypeFloatList, &floats, "0.50, 2.00"},
        {kTypePoint, &point, "3,4"},
        {kTypePointList, &points, "(3,4)"},
        {kTypeRect, &rect, "10,20-14,24"},
        {kTypeRectList, &rects, "(10,20)-(14,24)"},
        {kTypeBoolList, &bools, "true, false"},
        {kTypeLink, &empty, "[empty]"},
        {kTypeLink, &any, "[any]"},
        {5, &i, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(ValueToText(c.type, c.value, nullptr)), c.text) << "type " << c.type;
}

TEST_F(StoreTest, LinkListTextNamesTheTargets) {
    TTesObjRef scene = root.Scene("Hall");
    // The empty link prints as a line of its own, while the link to id 999, which does not exist,
    // adds no line. Three entries therefore give two lines.
    TLinkList list{LinkTo(-1, -1), LinkTo(scene->GetObjectId(), kScenes), LinkTo(999, kScenes)};
    EXPECT_EQ(Narrow(ValueToText(kTypeLinkList, &list, &root)), "[empty]\nHall\n");
}

TEST(FieldValueTest, SpriteTextEscapesQuotes) {
    TSprite sprite;
    sprite.path.AssignCStr("a'b.png");
    sprite.position = wxPoint(1, 2);
    sprite.pause = 3;
    EXPECT_EQ(Narrow(SpriteToString(sprite)), "{path='a\\'b.png',position={x=1,y=2},pause=3}");
}

TEST(FieldValueTest, ParsesAttributeText) {
    auto parseBool = [](const std::string& text) {
        // Starts as true so that a false result proves the parser wrote the value, even for empty
        // text. Only the single letter t or T counts as true.
        bool value = true;
        ParseFieldValue(text.data(), text.data() + text.size(), kTypeBool, &value);
        return value;
    };
    EXPECT_TRUE(parseBool("t"));
    EXPECT_TRUE(parseBool("T"));
    EXPECT_FALSE(parseBool("true"));
    EXPECT_FALSE(parseBool("1"));
    EXPECT_FALSE(parseBool(""));

    auto parseInt = [](const std::string& text) {
        int32_t value = 0;
        ParseFieldValue(text.data(), text.data() + text.size(), kTypeInt, &value);
        return value;
    };
    EXPECT_EQ(parseInt("-12"), -12);
    // Letters are not rejected: 'x' counts as 'x' - '0' = 72, so the result is 12 * 10 + 72 = 192.
    EXPECT_EQ(parseInt("12x"), 192);

    Slot path(kTypePath), number(kTypeFloat);
    std::string text = "gfx\\a.png";
    ParseFieldValue(text.data(), text.data() + text.size(), kTypePath, path.get());
    EXPECT_STREQ(path.as<TUtf8String>().c_str(), "gfx/a.png");
    // Floats behave differently from integers here: reading stops at the first character that does
    // not belong to the number.
    text = "2.5abc";
    ParseFieldValue(text.data(), text.data() + text.size(), kTypeFloat, number.get());
    EXPECT_EQ(number.as<float>(), 2.5f);
}

// "7x" gives 7 * 10 + 72 = 142. Empty text and a lone minus sign both give 0, so a caller cannot
// tell them from a real zero.
TEST(FieldValueTest, ParseDecimalTakesEveryByteAsDigit) {
    EXPECT_EQ(ParseDecimal("-42"), -42);
    EXPECT_EQ(ParseDecimal("7x"), 142);
    EXPECT_EQ(ParseDecimal(""), 0);
    EXPECT_EQ(ParseDecimal("-"), 0);
}

// A null slot still yields a readable value, 0. Of the two reads only the one at level 2 is
// logged, hence the count of one.
TEST(FieldValueTest, NullSlotLogsAtInfoLevelOnly) {
    LogCapture log;
    {
        LogLevelScope level(2);
        EXPECT_EQ(*AsIntValue(nullptr), 0);
    }
    {
        LogLevelScope level(1);
        AsIntValue(nullptr);
    }
    EXPECT_EQ(log.Count("value for int is NULL"), 1);
}

// What a caller writes into a fallback must not show up in a later failed
// read of the same type: the string fallback is no exception.
TEST(FieldValueTest, FallbacksForgetWritesBetweenFailedReads) {
    LogLevelScope quiet(0);
    AsStringValue(nullptr)->AssignCStr("leaked");
    EXPECT_FALSE(AsStringValue(nullptr)->HasText());
    AsPathValue(nullptr)->AssignCStr("leaked");
    EXPECT_FALSE(AsPathValue(nullptr)->HasText());
    *AsIntValue(nullptr) = 7;
    EXPECT_EQ(*AsIntValue(nullptr), 0);
    AsLinkListValue(nullptr)->push_back(LinkTo(1, 1));
    EXPECT_TRUE(AsLinkListValue(nullptr)->empty());
    // Parsing into a null slot must leave no trace in the string fallback either.
    std::string text = "abc";
    ParseFieldValue(text.data(), text.data() + text.size(), kTypeString, nullptr);
    EXPECT_FALSE(AsStringValue(nullptr)->HasText());
}

TEST(FieldValueTest, WritesNullScalarAsZero) {
    RegisterTestNames();
    LogLevelScope quiet(0);
    RecordingWriter writer;
    WriteValueAttribute(writer, kTypeInt, kWidth, nullptr);
    WriteValueAttribute(writer, kTypeSprite, kWidth, nullptr); // not an attribute type
    EXPECT_EQ(writer.lines, std::vector<std::string>{"Width=0"});
}

// A string counts its text and terminator, 3 + 1 = 4. A list also counts its elements' own slots,
// as they lie on the heap: one 16-byte string slot plus 3 bytes for "ab". Three integers take 12
// bytes and three booleans one byte each.
TEST(FieldValueTest, MemorySizeCountsHeapParts) {
    TUtf8String text = U("abc");
    TStringList strings{U("ab")};
    TIntList ints{1, 2, 3};
    TBoolList bools{true, false, true};
    EXPECT_EQ(GetValueMemorySize(kTypeString, &text), 4u);
    EXPECT_EQ(GetValueMemorySize(kTypeStringList, &strings), 16u + 3u);
    EXPECT_EQ(GetValueMemorySize(kTypeIntList, &ints), 12u);
    EXPECT_EQ(GetValueMemorySize(kTypeBoolList, &bools), 3u);
}
