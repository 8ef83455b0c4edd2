/*
 * Writes the texts as HTML tables, together with an index page linking to them. Export calls
 * WriteIndex before the text pages exist, so the links for characters come from the same path
 * function that names their files later. WriteHeader opens the page and its table, WriteEntry adds
 * rows and WriteFooter closes both, so they depend on being called in that order. Captions, names
 * and texts pass through AppendHtmlEscaped before they reach a page.
 */
#include "texts/TextExporterHtml.h"

#include <algorithm>
#include <cstring>

#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/store/TTessarline.h"
#include "platform/Log.h"

namespace {

// Leaves the head element open so that WriteHeader can add its style; whoever uses this must close
// the head and open the body.
const char* const kPageStart = "<html>\n"
                               "<!-- File created with Tessarline (https://www.tessarline.com) -->\n"
                               "<head>\n"
                               "<meta http-equiv=\"Content-Type\" content=\"text/html;charset=utf-8\">\n";
const char* const kTableStart = "<hr>\n<table style=\"font-family:'Arial';font-size:smaller\">\n";
// Closes the table as well, so it fits only after kTableStart.
const char* const kPageEnd = "</table></body></html>\n";

std::string Caption(const wchar_t* key) { return tr(key).ToUtf8(); }

std::string Escaped(const std::string& text) {
    std::string out;
    AppendHtmlEscaped(out, text);
    return out;
}

// The links carry the bare file name because the index lies in the same directory as the pages.
std::string FileNameOf(const wxString& path) {
    const std::string text = path.ToUtf8();
    const size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

void AppendIndexRow(std::string& page, const wxString& target, const std::string& caption) {
    page += "<tr><td valign=top>\n<a href=\"" + Escaped(FileNameOf(target)) + "\">" + Escaped(caption) +
            "</a>\n</td></tr>\n";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The pause tag's rest after "<p": "t>", "a>", ">", or digits with ">", "s>"
// or "ms>".
bool IsPauseTag(const std::string& text, size_t at) {
    // The start may equal the text's length, where compare sees an empty rest, but beyond it
    // compare would throw. The length check in HasWellFormedTags keeps it within that limit.
    auto follows = [&text](size_t from, const char* what) { return text.compare(from, std::strlen(what), what) == 0; };
    if (follows(at, ">") || follows(at, "t>") || follows(at, "a>")) return true;
    size_t end = at;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    // At least one digit is required before a unit: "500ms" passes, while "ms" alone and "1.5s"
    // fail, since a dot is no digit.
    return end > at && (follows(end, ">") || follows(end, "s>") || follows(end, "ms>"));
}

} // namespace

// Each input character is looked at once, so the ampersands written here are not escaped again.
// Line feeds pass through unchanged.
void AppendHtmlEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            break;
        default:
            out += c;
        }
    }
}

// Only tags beginning with p or v are judged; other letters after the opening bracket are passed
// over as correct. A bracket that ends the text fails, and the first bad tag decides the result.
bool HasWellFormedTags(const std::string& text) {
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at)) {
        if (at + 1 >= text.size()) return false;
        const char kind = text[at + 1];
        if (kind == 'p') {
            if (!IsPauseTag(text, at + 2)) return false;
            ++at;
            continue;
        }
        if (kind == 'v') {
            // The value starts three characters after the bracket for "v=" and four for "vs=".
            // Zero can therefore stand for neither form, as a real start is at least 3.
            const size_t value = text.compare(at + 2, 1, "=") == 0 ? at + 3 : text.compare(at + 2, 2, "s=") == 0 ? at + 4 : 0;
            if (value == 0) return false;
            const size_t close = text.find('>', value);
            if (close == std::string::npos) return false;
            // The search resumes at the closing bracket, so an opening bracket inside the value is
            // not examined as a tag.
            at = close;
            continue;
        }
        ++at;
    }
    return true;
}

// The two filters that let everything through share the last caption.
std::string TextExporterHtml::FilterCaption() const {
    if (m_speechFilter == kSpeechWithout) return Caption(L"ExportTextsExportWithoutSpeech");
    if (m_speechFilter == kSpeechWith) return Caption(L"ExportTextsExportWithSpeech");
    return Caption(L"ExportTextsExportAll");
}

void TextExporterHtml::WriteIndex(TTessarline& root, const wxString& basePath) {
    const wxString path = ReplaceFileName(basePath, "index", "html");
    std::string page = kPageStart;
    page += "</head>\n<body>\n<h2>" + Escaped(FilterCaption()) + "</h2>\n" + kTableStart;
    AppendIndexRow(page, basePath, Caption(L"ExportTextsGeneralTexts"));
    // A single file holds all texts, so the entry for the base path is then the only link.
    if (!m_singleFile) {
        TObjectVector characters;
        root.GetObjects(eCharacters, characters, true);
        // The current character gets a link only if the project has characters at all.
        if (!characters.empty())
            AppendIndexRow(page, GetCharacterFilePath(TTesObjRef(), basePath), Caption(L"ExportTextsCurrentCharacter"));
        for (const TTesObjRef& character : characters)
            AppendIndexRow(page, GetCharacterFilePath(character, basePath), character.GetName().c_str());
    }
    page += kPageEnd;
    // A failed index is only logged; it does not change the result of the export.
    if (!WriteWholeFile(path, page) && GetLogLevel() >= 0) Log(0, L"Could not write to file %s", path.wc_str());
}

void TextExporterHtml::WriteHeader(std::string& file, const TTesObjRef&, const TTesObjRef&,
                                   const TTesObjRef& character, bool characterFile) {
    file += kPageStart;
    file += "<style type=\"text/css\"><!-- td.attention { color:red; } --></style>\n</head>\n<body>\n<h2>";
    file += Escaped(FilterCaption());
    // An empty character is ambiguous: with characterFile set it means the current character,
    // without it the page belongs to no character and gets no name.
    if (characterFile) {
        if (character.IsEmpty())
            file += " - " + Escaped(Caption(L"ExportTextsCurrentCharacter"));
        else
            file += " - &quot;" + Escaped(character.GetName().c_str()) + "&quot;";
    }
    file += "</h2>\n";
    file += kTableStart;
    file += "<tr>\n";
    for (const wchar_t* key :
         {L"ExportTextsHeaderId", L"ExportTextsHeaderText", L"ExportTextsHeaderSpeechFile", L"ExportTextsHeaderComment"})
        file += "<th>\n" + Escaped(Caption(key)) + "</th>\n";
    file += "</tr>\n";
}

void TextExporterHtml::WriteEntry(std::string& file, const TTesObjRef& text, const std::string& active,
                                  const std::string& activeSpeech, const std::string&, const std::string&) {
    if (IsOfDisabledPart(text)) return;
    // The page shows the active language only, so a text that has just a translation is left out,
    // except under the filter that keeps empty texts.
    if (active.empty() && activeSpeech.empty() && m_speechFilter != kSpeechAllWithEmpty) return;
    file += "<tr style=\"border-bottom-style:solid;border-bottom-width:1px\" valign=top>\n<td>" +
            std::to_string(ObjectIdOf(text)) + "</td>\n<td>" + Escaped(active) + "</td>\n<td>" +
            Escaped(activeSpeech) + "</td>\n<td class=\"attention\">\n";
    // The check needs the text as stored, since escaping replaces the brackets it looks for. The
    // warning appears in red through the style WriteHeader put in the head; for correct tags the
    // cell stays empty.
    if (!HasWellFormedTags(active)) file += Escaped(Caption(L"ExportTextsTagProblem"));
    file += "</td>\n</tr>\n";
}

void TextExporterHtml::WriteFooter(std::string& file) { file += kPageEnd; }
