// The page descriptions as layout JSON: the worked examples byte for byte,
// the odd forms (an empty column, "center" as an id, sizes and markers in
// tab lists), every description the program passes parsing as JSON, and the
// malformed inputs a page never passes: surplus closers and ids with quotes.

#include "workspaces/FastLayout.h"

#include "platform/RapidJson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The part that begins each expected text: the outer object and the root container, left open
// inside the root's subContainer. This string and kTail must stay defined above kCases, whose
// initialisers read them while the file's globals are built in order.
const std::string kHead =
    R"({"hierarchy":[{"hierarchy":true,"staticSizing":false,"prefSize":0,"alignment":0,"vertical":false,"subContainer":[)";
// Closes in turn what kHead opened: the subContainer list, the root container, the hierarchy list
// and the outer object.
const std::string kTail = "]}]}";

// Builds the expected text of one single-panel entry. The size goes in without quotes, as a JSON
// number, and the name goes in as it is, so a caller must pass it already escaped: for the id
// a"b\c the name has to arrive as a\"b\\c.
std::string Leaf(bool fixed, const char* size, int alignment, const char* name) {
    return std::string(R"({"hierarchy":false,"staticSizing":)") + (fixed ? "true" : "false") +
           R"(,"prefSize":)" + size + R"(,"alignment":)" + std::to_string(alignment) + R"(,"name":")" + name +
           R"("})";
}

// One translation: the description, the second argument for FastLayout, and the exact text it must
// return.
struct Case {
    const char* description;
    // Affects entries that give no size of their own. In the shaders description, log becomes a
    // share of 30 when this is true and a fixed 250 when false, while 180 and 900 stay fixed both
    // ways.
    bool proportional;
    std::string expected;
};

// How to read a row, using the shaders one: "180:" gives the next entry a fixed size, "<" opens a
// vertical column of share 80, "?fs,vs]" is a tab list of share 80, the "]" after log closes the
// column, "900:[" opens a tab list of fixed size 900, and the last "}" closes the root. That last
// list has alignment 1 because it follows the "?" list; shaders, before it, has 0. A tab list
// keeps only ids, so sizes and centre markers inside it vanish.
const Case kCases[] = {
    {"?1,2]}", false,
     kHead + R"({"hierarchy":false,"staticSizing":false,"prefSize":80,"alignment":0,"tabs":["1","2"]})" +
         kTail},
    {"180:items,?properties,action,conditions,values}}", false,
     kHead + Leaf(true, "180", 0, "items") +
         R"(,{"hierarchy":false,"staticSizing":false,"prefSize":80,"alignment":0,"tabs":["properties","action","conditions","values"]})" +
         kTail},
    {"180:shaders,<?fs,vs],log],900:[output,vsinst,psinst]}", true,
     kHead + Leaf(true, "180", 0, "shaders") +
         R"(,{"hierarchy":true,"staticSizing":false,"prefSize":80,"alignment":0,"vertical":true,"subContainer":[)" +
         R"({"hierarchy":false,"staticSizing":false,"prefSize":80,"alignment":0,"tabs":["fs","vs"]},)" +
         Leaf(false, "30", 0, "log") +
         R"(]},{"hierarchy":false,"staticSizing":true,"prefSize":900,"alignment":1,"tabs":["output","vsinst","psinst"]})" +
         kTail},
    {"180:shaders,<?fs,vs],log],900:[output,vsinst,psinst]}", false,
     kHead + Leaf(true, "180", 0, "shaders") +
         R"(,{"hierarchy":true,"staticSizing":false,"prefSize":80,"alignment":0,"vertical":true,"subContainer":[)" +
         R"({"hierarchy":false,"staticSizing":false,"prefSize":80,"alignment":0,"tabs":["fs","vs"]},)" +
         Leaf(true, "250", 0, "log") +
         R"(]},{"hierarchy":false,"staticSizing":true,"prefSize":900,"alignment":1,"tabs":["output","vsinst","psinst"]})" +
         kTail},
    {"<center,[log]},{callstack,variables}}", false,
     kHead +
         R"({"hierarchy":true,"staticSizing":false,"prefSize":80,"alignment":0,"vertical":true,"subContainer":[)" +
         R"({"hierarchy":false,"staticSizing":true,"prefSize":250,"alignment":1,"tabs":["log"]}]},)" +
         R"({"hierarchy":true,"staticSizing":true,"prefSize":250,"alignment":1,"vertical":true,"subContainer":[)" +
         Leaf(false, "30", 0, "callstack") + "," + Leaf(false, "30", 0, "variables") + "]}" + kTail},
    // The centre marker inside the column changes only the alignment.
    {"180:scripts,<center},200:functions}", false,
     kHead + Leaf(true, "180", 0, "scripts") +
         R"(,{"hierarchy":true,"staticSizing":false,"prefSize":80,"alignment":0,"vertical":true,"subContainer":[]},)" +
         Leaf(true, "200", 1, "functions") + kTail},
    // With a size it is no marker but an id.
    {"300:center,x}", false,
     kHead + Leaf(true, "300", 0, "center") + "," + Leaf(true, "250", 0, "x") + kTail},
    {"?a,center,b]}", false,
     kHead + R"({"hierarchy":false,"staticSizing":false,"prefSize":80,"alignment":0,"tabs":["a","b"]})" +
         kTail},
    {"?180:a]}", false,
     kHead + R"({"hierarchy":false,"staticSizing":false,"prefSize":80,"alignment":0,"tabs":["a"]})" + kTail},
    // Text before an opener joins the next entry.
    {"200:<a}}", false,
     kHead +
         R"({"hierarchy":true,"staticSizing":false,"prefSize":80,"alignment":0,"vertical":true,"subContainer":[)" +
         Leaf(true, "200", 0, "a") + "]}" + kTail},
    {"{{a}}}", false,
     kHead +
         R"({"hierarchy":true,"staticSizing":true,"prefSize":250,"alignment":0,"vertical":true,"subContainer":[)" +
         R"({"hierarchy":true,"staticSizing":false,"prefSize":30,"alignment":0,"vertical":false,"subContainer":[)" +
         Leaf(false, "30", 0, "a") + "]}]}" + kTail},
    // A column closed by "]" keeps the fixed-size mode until the next "}".
    {"<a],b}", false,
     kHead +
         R"({"hierarchy":true,"staticSizing":false,"prefSize":80,"alignment":0,"vertical":true,"subContainer":[)" +
         Leaf(true, "250", 0, "a") + "]}," + Leaf(true, "250", 0, "b") + kTail},
    // Closers after "," or another closer end nothing.
    {"a,}", false, kHead + Leaf(true, "250", 0, "a") + kTail},
    // Surplus closers: the root's closer ends the translation.
    {"?1,2]}}}]", false,
     kHead + R"({"hierarchy":false,"staticSizing":false,"prefSize":80,"alignment":0,"tabs":["1","2"]})" +
         kTail},
    {"}}x,", false, kHead + kTail},
    // Ids are escaped, in leaves and in tab lists.
    {"a\"b\\c}", false, kHead + Leaf(true, "250", 0, "a\\\"b\\\\c") + kTail},
    {"?\"],x\ty}", false,
     kHead + R"({"hierarchy":false,"staticSizing":false,"prefSize":80,"alignment":0,"tabs":["\""]},)" +
         Leaf(true, "250", 1, "x\\u0009y") + kTail},
    // The empty description: the heads and one closer, no tree.
    {"", false, kHead + "]}"},
};

// Compares whole strings, so key order and spacing count as much as the values. A deliberate
// change to the output format means changing kHead, kTail, Leaf and the rows together.
TEST(FastLayoutTest, DescriptionsYieldTheirLayouts) {
    for (const Case& c : kCases) {
        // Names the description in a failure, since all rows share one check. The shaders
        // description occurs twice, so there the expected text tells the two modes apart.
        SCOPED_TRACE(c.description);
        EXPECT_EQ(FastLayout(c.description, c.proportional), c.expected);
    }
}

// Checks syntax only: a description with a wrong size or a misplaced panel still passes here, and
// exact output is the table's concern. Some descriptions stand in both lists.
TEST(FastLayoutTest, EveryDescriptionOfTheProgramParsesAsJson) {
    struct Description {
        const char* text;
        bool proportional;
    };
    // Long descriptions are split into adjacent literals, which the language joins with nothing
    // between them. Some breaks fall inside an id, as in "object_" followed by "effects", so a
    // comma or space added at a break would change the ids.
    const Description kDescriptions[] = {
        {"180:items,?properties,action,conditions,values}}", false},
        {"180:characters,?outfits,actions,commentsets,dialogs,interfaces,properties,dialog_area,components],["
         "conditions,"
         "values,editorLinkedAction,frames]}",
         false},
        {"180:cursors,~active_ani,inactive_ani}}", false},
        {"180:fonts,<290:[settings],center}}", false},
        {"?game_properties,mouse_properties,key_properties,languages,game_info,game_comp]}", false},
        {"180:interfaces,300:[buttons,conditions,values,comps],<center,[button_properties,active_sprite,"
         "inactive_sprite,"
         "command_properties,button_actions,button_animations,command_group,interface_properties,bcomps,"
         "preview]}}",
         false},
        {"180:[scenes,scene_properties],220:[objects,way,actions,curves],<center,280:[object_settings,object_"
         "effects,"
         "object_actions,object_animations,object_conditions,object_values,sp,actions_editor,sp,action_area,"
         "waypoints_"
         "tool,editor_preview]},400:[conditions,values,components]}",
         false},
        {"180:scripts,<center},200:functions}", false},
        {"180:shaders,<?fs,vs],log],900:[output,vsinst,psinst]}", true},
        {"180:texts,?translations}}", false},
        {"280:busses,<center},200:[values,events]}", false},
        {"180:blocks,<?view,code]}}", false},
        {"<?code,log]}}", false},
        {"180:[particles],300:[emitter,settings,settings2],<center}}", false},
        {"<center,[log]},{callstack,variables}}", false},
        {"center,{frames}}", false},
        {"?1,2]}", false},
        {"?1,2,3,5,6]}", false},
    };
    for (const Description& d : kDescriptions) {
        SCOPED_TRACE(d.text);
        const std::string json = FastLayout(d.text, d.proportional);
        // A new document for each description, so no parse result carries over to the next.
        rapidjson::Document document;
        // The iterative flag keeps the parser from recursing with the nesting depth. Without a
        // stop-when-done flag, text after the root value is an error too, so a surplus closer in
        // the output fails as surely as a lacking one.
        document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
        // The translated text is printed on failure, because the description in the trace does not
        // show where the JSON broke.
        EXPECT_FALSE(document.HasParseError()) << json;
    }
}

// Guards against state that survives a call, such as the alignment or the sizing mode.
TEST(FastLayoutTest, TranslationsDoNotInfluenceOneAnother) {
    const std::string first = FastLayout("180:a,b}", false);
    // Its result is dropped; only what it might leave behind matters. A "?" list turns the
    // alignment of later root entries to 1, so if that leaked, the entry a in the repeated call
    // would carry 1 instead of 0 and the texts would differ.
    FastLayout("?x]center,}", false);
    // Compared with the earlier result rather than a literal, so this test holds whatever the
    // format is.
    EXPECT_EQ(FastLayout("180:a,b}", false), first);
}

} // namespace
