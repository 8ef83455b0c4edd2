// Command syntax records: flag rules and messages, argument order, the
// documentation line and the dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "lua/CommandArgType.h"
#include "lua/ObjectCommands.h"
#include "lua/TCommandSyntax.h"
#include "lua/TScriptValue.h"
#include "platform/TFileStream.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"

namespace {

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The search resumes one character after each hit, so overlapping matches count separately: "aa"
// is found twice in "aaa".
int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Goes through a real file because ToHtml writes to a stream. Binary mode keeps the "\n\r\n" at
// the end of a line unchanged, the stream is closed before the file is read, and the scratch
// directory stays in scope until the text has been read.
std::string Html(const TCommandSyntax& syntax, const wchar_t* name) {
    ScratchDir dir;
    wxString path = wxString::FromCStr((dir / "doc.html").c_str());
    {
        TFileStream out;
        EXPECT_TRUE(out.Open(path, L"wb"));
        syntax.ToHtml(name, out);
        out.Close();
    }
    return ReadFileToString(path.ToUtf8().c_str());
}

TEST(CommandSyntaxTest, FlagNamesMustBeShortAndLong) {
    // The first case sits exactly on both limits, 3 and 4 characters. The next two miss one limit
    // each: "res" is one too short, "abcd" one too long. An empty name gets a message of its own
    // instead of the one about lengths. A null message means the log is not checked.
    struct Case {
        const wchar_t* shortName;
        const wchar_t* longName;
        bool added;
        const char* message;
    } cases[] = {
        {L"abc", L"abcd", true, nullptr},
        {L"r", L"res", false,
         "Der Kurzname darf max. 3 Zeichen, der Langname muss mind. 4 Zeichen lang sein."},
        {L"abcd", L"abcde", false,
         "Der Kurzname darf max. 3 Zeichen, der Langname muss mind. 4 Zeichen lang sein."},
        {L"", L"reset", false, "You must specify both short and long name for the flag."},
        {L"r", L"", false, "You must specify both short and long name for the flag."},
    };
    for (const Case& c : cases) {
        // A new record per case, so the flag count afterwards is 1 or 0 and no earlier name can
        // clash.
        TCommandSyntax syntax;
        LogCapture log;
        EXPECT_EQ(syntax.AddFlag(c.shortName, c.longName, kScriptBool, false), c.added)
            << wxString(c.longName).ToUtf8();
        if (c.message) EXPECT_TRUE(Has(log.Text(), c.message)) << log.Text();
        EXPECT_EQ(syntax.FlagCount(), c.added ? 1u : 0u);
    }
}

TEST(CommandSyntaxTest, ATakenShortNameIsRefusedNamingTheNewLongName) {
    TCommandSyntax syntax;
    ASSERT_TRUE(syntax.AddFlag(L"r", L"reset", kScriptBool, false));
    LogCapture log;
    // The clash is on the short name "r", yet the message names the long name of the refused flag,
    // not that of the flag that holds "r".
    EXPECT_FALSE(syntax.AddFlag(L"r", L"restart", kScriptInt, false));
    EXPECT_TRUE(Has(log.Text(), "The flag \"restart\" already exists.")) << log.Text();
    wxString name = L"r";
    // Both conversions replace the string in place. An unknown name returns false and leaves the
    // string as it was, so a caller must check the result.
    EXPECT_TRUE(syntax.ShortToLongName(name));
    EXPECT_EQ(name, wxString(L"reset"));
    EXPECT_TRUE(syntax.LongToShortName(name));
    EXPECT_EQ(name, wxString(L"r"));
    wxString unknown = L"x";
    EXPECT_FALSE(syntax.ShortToLongName(unknown));
    EXPECT_EQ(unknown, wxString(L"x"));
}

TEST(CommandSyntaxTest, AMandatoryArgumentAfterAnOptionalOneStaysOptional) {
    TCommandSyntax syntax;
    LogCapture log;
    syntax.AddArgument(kScriptInt, true);
    syntax.AddArgument(kScriptInt, false);
    syntax.AddArgument(kScriptInt, true);
    // Only the first argument counts as mandatory. The third is kept but turned optional, because
    // positional arguments cannot be required behind one that may be left out. That gives three
    // types and one message.
    EXPECT_EQ(syntax.MandatoryCount(), 1);
    EXPECT_EQ(syntax.ArgumentTypes().size(), 3u);
    EXPECT_EQ(Count(log.Text(),
                    "Can't add mandatory argument after optional argument (argument added as optional)."),
              1);
}

TEST(CommandSyntaxTest, DocumentationBeyondTheArgumentsIsRefused) {
    TCommandSyntax syntax;
    syntax.AddArgument(kScriptInt, true);
    syntax.AddArgumentDoc(L"a", L"first");
    LogCapture log;
    // Documentation attaches to the arguments in the order they were added. The only argument
    // already has its text, so the second is refused and not stored.
    syntax.AddArgumentDoc(L"b", L"second");
    EXPECT_TRUE(Has(log.Text(), "Can't add doc, no undocumented arguments present"));
    EXPECT_EQ(syntax.ArgumentDocs().size(), 1u);
}

TEST(CommandSyntaxTest, HtmlLinesOfTheTwoObjectCommands) {
    TCommandSyntax getObject;
    DefineGetObjectSyntax(getObject);
    // The comma before an optional argument stands inside the bracket, so leaving out the
    // bracketed part leaves a valid call.
    EXPECT_EQ(Html(getObject, L"getObject"),
              "<pre class=\"command-syntax\">getObject(path_or_tuple [, logWarning])</pre>\n\r\n");
    TCommandSyntax getTime;
    DefineGetTimeSyntax(getTime);
    // Without positional arguments the flag table opens the list directly. Its first entry is
    // flags=1, followed by one line per flag under its long name.
    EXPECT_EQ(Html(getTime, L"getTime"),
              "<pre class=\"command-syntax\">getTime({flags=1, \n    reset = true|false})</pre>\n\r\n");
    EXPECT_TRUE(getTime.SecondDescription().EndsWith(L"see the time passed. "));
    EXPECT_EQ(getObject.MandatoryCount(), 1);
}

TEST(CommandSyntaxTest, HtmlOfOptionalArgumentsAndFlagValueTexts) {
    TCommandSyntax syntax;
    syntax.AddArgument(kScriptInt, false);
    syntax.AddArgumentDoc(L"x", L"");
    syntax.AddArgument(kScriptPoint, false);
    syntax.AddArgumentDoc(L"at", L"");
    syntax.AddFlag(L"m", L"mode", kScriptInt, false);
    syntax.SetFlagDoc(L"mode", L"how", L"0|1", L"");
    syntax.AddFlag(L"p", L"place", kScriptPoint, true);
    // With no mandatory argument the bracket opens right after the parenthesis and a space. "mode"
    // shows the value text given through SetFlagDoc, while "place" has none and falls back to the
    // Lua form of its type, {x=int,y=int}.
    EXPECT_EQ(Html(syntax, L"f"),
              "<pre class=\"command-syntax\">f( [x, at], {flags=1, \n    mode = 0|1, \n    "
              "place = {x=int,y=int}})</pre>\n\r\n");
}

TEST(CommandSyntaxTest, DumpListsFlagsInIndexOrderThenArguments) {
    TCommandSyntax syntax;
    syntax.AddFlag(L"r", L"reset", kScriptBool, false);
    syntax.AddArgument(kScriptObject, true);
    syntax.AddArgument(kArgVariant, false);
    // The capture starts after the record is built, so the text holds only what is logged from the
    // dump on. Types appear under their script names, such as "tesobject" for kScriptObject.
    LogCapture log;
    syntax.Dump();
    std::string text = log.Text();
    EXPECT_TRUE(Has(text, "command-syntax:"));
    EXPECT_TRUE(Has(text, " Flag: r\treset\ttype: bool"));
    EXPECT_TRUE(Has(text, " Arg[0]: tesobject"));
    EXPECT_TRUE(Has(text, " Arg[1]: variant"));
}

TEST(CommandSyntaxTest, ACopyCarriesFlagsArgumentsAndDocumentation) {
    TCommandSyntax syntax;
    DefineGetTimeSyntax(syntax);
    // An argument is added to the predefined syntax so that the copy has flags, arguments and an
    // example to carry over.
    syntax.AddArgument(kScriptInt, true);
    TCommandSyntax copy(syntax);
    wxString name = L"r";
    EXPECT_TRUE(copy.ShortToLongName(name));
    EXPECT_EQ(copy.MandatoryCount(), 1);
    EXPECT_EQ(copy.Examples().size(), 1u);
    // Comparing the generated lines covers the flag and argument texts together, without naming
    // each field.
    EXPECT_EQ(Html(copy, L"g"), Html(syntax, L"g"));
}

TEST(CommandSyntaxTest, LuaFormsOfTheTypeCodes) {
    EXPECT_EQ(ArgumentTypeDescription(kScriptString), wxString(L"\"string\""));
    EXPECT_EQ(ArgumentTypeDescription(kScriptPath),
              wxString(L"\"string\" (string should contain 'tespath:' prefix)"));
    EXPECT_EQ(ArgumentTypeDescription(kScriptObject), wxString(L"\"object path\"|\"object id\"|object"));
    // A type without a Lua form, like a code that does not exist, gives an empty text instead of
    // an error.
    EXPECT_TRUE(ArgumentTypeDescription(kScriptPathList).IsEmpty());
    EXPECT_TRUE(ArgumentTypeDescription(99).IsEmpty());
    EXPECT_EQ(wxString(ScriptTypeName(kScriptObjectList)), wxString(L"tesobjectlist"));
}

} // namespace
