// Skins read as they always have: every rule, selector, declaration, value
// and index entry of skin 0, the fuzz seeds and a generated skin, written
// out and compared with the record the reader made before it was rebuilt
// for speed (tests/skin-reads), with the warnings it logged. TES_WRITE_SKIN_READS=1 writes the records
// anew instead of comparing.

#include "ui/toolkit/CssStyle.h"

#include "platform/Log.h"
#include "platform/TFileStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace {

// Turns a parsed sheet into plain text and compares it with a stored file. CompareWithRecord
// parses inside LoggedWhile, which catches the log, then Written lists the sheet, with AddValue
// writing the single values. The format written here is part of the records: changing it, or the
// text GeneratedSkin makes, calls for writing them anew.
const std::string kSource = TES_SOURCE_DIR;

// Calls itself for the values nested in this one, such as gradient stops, and ends at a value with
// no items.
void AddValue(std::string& out, const CssStyleSheet& sheet, const CssValue& value) {
    char number[64];
    // Seventeen significant digits tell any two doubles apart, so even a last-bit change in number
    // reading shows: 0.1 is written as 0.10000000000000001.
    std::snprintf(number, sizeof number, "%.17g", value.number);
    // The type is written as its enum number, so reordering CssValueType changes the records.
    out += " [" + std::to_string(int(value.type)) + " #" + std::to_string(value.color) + " " + number + " '" +
           std::string(value.text) + "'";
    for (const CssValue& stop : sheet.Items(value))
        AddValue(out, sheet, stop);
    out += "]";
}

std::string Written(const CssStyleSheet& sheet) {
    std::string out;
    // A set, so each key is listed once and in sorted order, however many selectors share it.
    std::set<std::string> keys;
    for (size_t r = 0; r < sheet.rules.size(); ++r) {
        const CssRule& rule = sheet.rules[r];
        out += "rule " + std::to_string(r) + "\n";
        for (const CssSelector& selector : rule.selectors) {
            out += "  sel";
            for (const CssSelectorPart& part : selector)
                out += " " + part.typeName + "." + part.className + ":" + std::to_string(part.state);
            out += "\n";
            keys.insert(CssSelectorKey(selector));
        }
        for (const CssDeclaration& declaration : rule.declarations) {
            out += "  decl " + std::to_string(declaration.property);
            for (const CssValue& value : sheet.Values(declaration))
                AddValue(out, sheet, value);
            out += "\n";
        }
    }
    // Star rules are looked up even when no selector gave that key.
    keys.insert("*");
    for (const std::string& key : keys) {
        out += "key '" + key + "':";
        // The rule numbers are written in the order the index returns them, so a change of order
        // counts as a difference.
        for (int32_t r : sheet.RulesUnder(key))
            out += " " + std::to_string(r);
        out += "\n";
    }
    return out;
}

// Every shape the reader meets: nesting, shorthands, gradients, pictures,
// custom properties, comments, stray characters and unclosed blocks.
std::string GeneratedSkin() {
    std::string text = "skin0 { --accent: #3d7eea; color-formula-v: v>200?v-30:v+30; }\n";
    const char* names[] = {"button", "label", "listbox", "dialog", "textbox", "checkbox", "*"};
    // The remainders of i choose the features, so the text is the same on every run. For i = 60
    // the rule opens as "textbox item60:hover, other60:Down {".
    for (int32_t i = 0; i < 150; ++i) {
        const std::string n = std::to_string(i);
        text += std::string(names[i % 7]) + (i % 4 == 0 ? " item" + n : "") + (i % 3 == 0 ? ":hover" : "") +
                (i % 5 == 0 ? ", other" + n + ":Down" : "") + " {\n";
        // The remainder is taken before the addition, so the number stays within 100000 to 899999
        // and always gives six digits: i = 102 gives 807738 % 800000 + 100000 = 107738.
        text += "  background-color: #" + std::to_string(100000 + i * 7919 % 800000) + ";\n";
        text += "  padding: " + std::to_string(i % 9) + "px " + std::to_string(i % 4) + ".5px;\n";
        text += "  border-bottom: 1px solid #000" + std::string(i % 2 ? "8" : "") + ";\n";
        text += "  color: var(--accent);\n";
        if (i % 6 == 0) text += "  background: url(pic" + n + ".png) repeat-x #fff transparent;\n";
        if (i % 7 == 0) text += "  background-image: linear-gradient(#fff, #00000080) , none;\n";
        if (i % 8 == 0) text += "  &:hover { color: #f00; width: calc(100% - " + n + "px) } glyph { height: 2e1px; }\n";
        if (i % 9 == 0) text += "  /* a comment; with { braces } */ margin: -1.25px 0x10 1e2 -;\n";
        if (i % 10 == 0) text += "  --own-" + n + ": #abc; font-family: DejaVu Sans, serif;\n";
        if (i % 11 == 0) text += "  border: 2px dashed #ff000080; ninerect: 4px 8px\n";
        if (i % 13 == 0) text += "  # > \"q\" ; : 9px; , extra:active;\n";
        if (i % 17 == 0) text += "  text-transform: uppercase; opacity: .5; line-height: 1.2345678901234567px;\n";
        // Rules 18, 37, 56 and so on stay unclosed, so the ones after them are read inside an open
        // block.
        text += i % 19 == 18 ? "" : "}\n";
    }
    // The text ends in the middle of a declaration, with neither semicolon nor brace.
    return text + "} ; { width: 1px } glyph { width: 1px } last { color: #123";
}

// The warnings logged while reading, without their times.
std::string LoggedWhile(const std::function<void()>& work) {
    FILE* file = std::tmpfile();
    SetLogFile(file);
    work();
    // The log is turned away from the file before it is read and closed, so nothing later writes
    // to a closed file.
    SetLogFile(nullptr);
    std::string logged, line;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        line += char(c);
        if (c != '\n') continue;
        // Cuts through the first colon followed by a space; the colons inside a time like 12:30:05
        // don't match. A line without such a mark is kept whole.
        const size_t after = line.find(": ");
        logged += "log " + (after == std::string::npos ? line : line.substr(after + 2));
        line.clear();
    }
    std::fclose(file);
    return logged;
}

void CompareWithRecord(const std::string& name, const std::string& text) {
    CssStyleSheet sheet;
    // Parsing has to be a statement of its own before Written: within one expression the sheet
    // could be listed before it is filled.
    const std::string logged = LoggedWhile([&] { sheet.Parse(text.c_str(), name); });
    const std::string written = Written(sheet) + logged;
    const std::string path = kSource + "/engine/ui/toolkit/tests/skin-reads/" + name + ".txt";
    // Any value turns writing on, even 0, and the test then passes without comparing.
    if (std::getenv("TES_WRITE_SKIN_READS") != nullptr) {
        // Binary mode keeps line ends as they are, so the bytes match on every platform.
        std::ofstream(path, std::ios::binary) << written;
        return;
    }
    const std::string recorded = ReadFileToString(path.c_str());
    ASSERT_FALSE(recorded.empty()) << "no record at " << path;
    // Comparing inside EXPECT_TRUE keeps a failure from printing both long texts.
    EXPECT_TRUE(written == recorded) << name << " reads differently from its record " << path;
}

TEST(SkinReadRecordTest, SkinZeroReadsAsRecorded) {
    CompareWithRecord("skin0", ReadFileToString((kSource + "/data/skins/0/skin.css").c_str()));
}

TEST(SkinReadRecordTest, FuzzSeedsReadAsRecorded) {
    // A failed ASSERT leaves only that call of CompareWithRecord, so the remaining seeds are still
    // compared.
    for (const char* seed : {"formula", "nested", "selectors", "stray"})
        CompareWithRecord(std::string("seed-") + seed,
                          ReadFileToString((kSource + "/fuzz/corpus/skin_file/" + seed + ".css").c_str()));
}

TEST(SkinReadRecordTest, GeneratedSkinReadsAsRecorded) {
    CompareWithRecord("generated", GeneratedSkin());
}

} // namespace
