// JSON documents: parse errors, member reads and the document's shape.

#include "orlin/runtime/JsonNatives.h"
#include "NativeTestSupport.h"

namespace {

class Json : public NativeTest {
protected:
    or_JsonDocument* Parse(const std::string& text) { return JsonParse(Text(text)); }
};

TEST_F(Json, TextThatIsNotOneValueGivesNullAndItsCode) {
    // The position counts characters from 0: four blanks put the end at 4, and the second value in
    // "{} 1" starts at 3. The last case fixes only the start of the message.
    struct Case {
        const char* text;
        const char* logged;
    } const kCases[] = {
        {"", "json parse error 1, at 0"},
        {"  \n\t", "json parse error 1, at 4"},
        {"{} 1", "json parse error 2, at 3"},
        {"{\"a\":", "json parse error"},
    };
    for (const Case& c : kCases) {
        // The log grows over the whole test, so only the part added by this parse is searched;
        // otherwise an earlier case could satisfy a later one.
        const std::string before = LogText();
        EXPECT_EQ(Parse(c.text), nullptr) << c.text;
        const std::string added = LogText().substr(before.size());
        EXPECT_NE(added.find(c.logged), std::string::npos) << added;
    }
    // Bad input is answered with null and a log line, not with a runtime failure.
    EXPECT_TRUE(failures.empty());
}

// A script's text may nest beyond any stack: it is refused, and a document
// at the limit still writes (the writer recurses).
TEST_F(Json, TextNestedTooDeeplyIsRefusedAndOneAtTheLimitWrites) {
    const std::string before = LogText();
    EXPECT_EQ(Parse(std::string(400000, '[')), nullptr);
    EXPECT_NE(LogText().find("JSON nested too deeply", before.size()), std::string::npos);
    // 512 arrays inside one another are still accepted, and writing them gives the same 1024
    // characters back.
    const std::string limit = std::string(512, '[') + std::string(512, ']');
    or_JsonDocument* document = Parse(limit);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(TextResult(JsonSerialize, static_cast<void*>(document)), limit);
    ScriptObjectRelease(document);
    EXPECT_TRUE(failures.empty());
}

// A number beyond a double would be read as ±inf, which the writer refuses:
// Serialize would give a cut text.
TEST_F(Json, NumbersBeyondADoubleAreRefusedWhereTheyStart) {
    // 73e307 is 7.3e308, above the largest double of about 1.8e308. The position is where the
    // number starts: five characters stand before it in both the object and the array.
    struct Case {
        const char* text;
        const char* logged;
    } const kCases[] = {
        {"73e307", "json parse error: number out of range, at 0"},
        {"1.8e308", "json parse error: number out of range, at 0"},
        {R"({"a":-2e308})", "json parse error: number out of range, at 5"},
        {"[1,2,73e307]", "json parse error: number out of range, at 5"},
    };
    for (const Case& c : kCases) {
        const std::string before = LogText();
        EXPECT_EQ(Parse(c.text), nullptr) << c.text;
        const std::string added = LogText().substr(before.size());
        EXPECT_NE(added.find(c.logged), std::string::npos) << added;
    }
    EXPECT_TRUE(failures.empty());
}

// The largest double comes back digit for digit. 1e-400 is too small and becomes 0.0 without an
// error. 18446744073709551616 is 2 to the power 64, one more than an unsigned 64-bit integer
// holds, so it is kept as a double and written with the digits that a double needs.
TEST_F(Json, NumbersADoubleHoldsStillParseAndWrite) {
    struct Case {
        const char* text;
        const char* written;
    } const kCases[] = {
        {"[1.7976931348623157e308]", "[1.7976931348623157e308]"},
        {"[-1.7976931348623157e308]", "[-1.7976931348623157e308]"},
        {"[1e-400]", "[0.0]"},
        {"[18446744073709551616]", "[18446744073709553000.0]"},
    };
    for (const Case& c : kCases) {
        or_JsonDocument* document = Parse(c.text);
        ASSERT_NE(document, nullptr) << c.text;
        EXPECT_EQ(TextResult(JsonSerialize, static_cast<void*>(document)), c.written);
        ScriptObjectRelease(document);
    }
    EXPECT_TRUE(failures.empty());
}

// Names differ by case, and neither "NAME" nor the shorter "nam" finds a member. A member of
// another type reads as if it were missing: an empty text or 0.
TEST_F(Json, MembersAreFoundByTheirExactName) {
    or_JsonDocument* document = Parse(R"({"name":"abc","Name":"upper","n":42,"long":"a text longer than sixteen","x":1.5})");
    ASSERT_NE(document, nullptr);
    struct Case {
        const char* name;
        const char* text;
    } const kTexts[] = {
        {"name", "abc"}, {"Name", "upper"}, {"NAME", ""}, {"long", "a text longer than sixteen"},
        {"n", ""}, {"missing", ""}, {"nam", ""},
    };
    for (const Case& c : kTexts) EXPECT_EQ(TextResult(JsonDocumentGetString, document, Text(c.name)), c.text) << c.name;
    EXPECT_EQ(JsonDocumentGetInt(document, Text("n")), 42);
    // 1.5 is not cut to 1; a number that is no integer reads as 0.
    EXPECT_EQ(JsonDocumentGetInt(document, Text("x")), 0);
    EXPECT_EQ(JsonDocumentGetInt(document, Text("name")), 0);
    EXPECT_EQ(JsonDocumentLen(document), 5);
    // Positions belong to arrays, so an object gives null even though its length is 5.
    EXPECT_EQ(JsonDocumentIndexInt(document, 0), nullptr);
    ScriptObjectRelease(document);
}

TEST_F(Json, ARootThatIsNoObjectHasNoMembers) {
    or_JsonDocument* document = Parse(R"([1, {"a":2}, "s"])");
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(TextResult(JsonDocumentGetString, document, Text("a")), "");
    EXPECT_EQ(JsonDocumentGetInt(document, Text("a")), 0);
    EXPECT_EQ(JsonDocumentLen(document), 3);
    // Three elements allow 0 to 2; 3 and -1 both give null.
    EXPECT_EQ(JsonDocumentIndexInt(document, 3), nullptr);
    EXPECT_EQ(JsonDocumentIndexInt(document, -1), nullptr);
    or_JsonObject* element = JsonDocumentIndexInt(document, 1);
    ASSERT_NE(element, nullptr);
    // The element keeps its document.
    ScriptObjectRelease(document);
    EXPECT_EQ(TextResult(JsonSerialize, static_cast<void*>(element)), R"({"a":2})");
    ScriptObjectRelease(element);

    or_JsonDocument* scalar = Parse("7");
    // A single value has neither members nor elements, so its length is 0.
    EXPECT_EQ(JsonDocumentLen(scalar), 0);
    ScriptObjectRelease(scalar);
}

TEST_F(Json, SerializeAndDeserializeRoundTrip) {
    void* document = JsonDeserialize(Text(R"( { "a" : [1, 2], "b" : "c" } )"));
    ASSERT_NE(document, nullptr);
    // Blanks between the parts are dropped and the members keep their order.
    EXPECT_EQ(TextResult(JsonSerialize, document), R"({"a":[1,2],"b":"c"})");
    ScriptObjectRelease(document);
    EXPECT_EQ(JsonDeserialize(Text("{")), nullptr);
    // An object that is not a JSON value, and null below, both serialise to an empty text.
    ScriptObjectHeader other;
    EXPECT_EQ(TextResult(JsonSerialize, static_cast<void*>(&other)), "");
    EXPECT_EQ(TextResult(JsonSerialize, static_cast<void*>(nullptr)), "");
}

} // namespace
