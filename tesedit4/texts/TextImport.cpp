/*
 * Reads translations from a PO or CSV file into the text records of the project. ImportTexts picks
 * the format by the extension, LoadLines turns the whole file into UTF-8 lines, and a reader
 * object made for that one file walks them in order. The PO reader gathers ids, speech file and
 * message over several lines and writes them once the message ends, while the CSV reader learns
 * quote, delimiter, columns and languages from the first line and then takes a line as a row. Both
 * resolve their languages before they write, and both write through ImportTextEntry.
 */
#include "texts/TextImport.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <emmintrin.h>
#include <string_view>
#include <utility>
#include <vector>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "platform/Log.h"
#include "platform/TTextFile.h"

namespace {

const char* const kBlanks = " \t\r\n";

std::string Trimmed(const std::string& text) {
    const size_t start = text.find_first_not_of(kBlanks);
    // Text of blanks only ends here; substr below would throw if it were given npos as its start.
    if (start == std::string::npos) return std::string();
    return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string After(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    return at == std::string::npos ? std::string() : text.substr(at + label.size());
}

// A whole decimal number, as wxString::ToLong accepts it.
bool ParseWholeNumber(const std::string& text, int32_t& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // end must have moved and must stand on the terminator: "12" and " 12" pass, since strtol
    // skips leading blanks, while "12 ", "12a" and "-" fail and leave value as it was.
    if (end == text.c_str() || *end != '\0') return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

// A string between double quotes (at least the two quotes); false otherwise.
bool Unquote(const std::string& trimmed, std::string& content) {
    // A lone quote is its own front and back, so the size is tested too; otherwise the length
    // below would wrap around.
    if (trimmed.size() < 2 || trimmed.front() != '"' || trimmed.back() != '"') return false;
    content = DecodePoEscapes(trimmed.substr(1, trimmed.size() - 2));
    return true;
}

wxString Wide(const std::string& utf8) { return wxString::FromStdString(utf8); }

bool LoadLines(const wxString& path, std::vector<std::string>& lines) {
    TTextFile file;
    if (!file.LoadUtf8(path)) {
        // A refused encoding is logged with its line already.
        if (file.InvalidUtf8Line() == 0 && GetLogLevel() >= 0)
            Log(0, L"Failed to open file %s", path.wc_str());
        return false;
    }
    const int count = file.GetLineCount();
    lines.reserve(static_cast<size_t>(count));
    // GetFirstLine starts the walk and GetNextLine continues it, so i only counts how often to
    // advance. An empty file loads as no lines: the PO reader then returns 0, the CSV reader -1.
    if (count > 0) lines.push_back(file.GetFirstLine().ToUtf8());
    for (int i = 1; i < count; ++i)
        lines.push_back(file.GetNextLine().ToUtf8());
    return true;
}

TTesObjRef LanguageById(TTessarline& root, int32_t id) {
    TObjectVector languages;
    root.GetObjects(eLanguages, languages, false);
    for (const TTesObjRef& language : languages)
        if (language.GetRef().objectId == id) return language;
    return TTesObjRef();
}

// The reader of one PO file, line by line.
class TPoImport {
public:
    TPoImport(TTessarline& root, bool setText, bool setSpeech)
        : m_root(root), m_setText(setText), m_setSpeech(setSpeech) {}

    int32_t Run(const std::vector<std::string>& lines);

private:
    // False when the file is refused.
    bool Line(const std::string& line);
    bool Comment(const std::string& line);
    bool LanguageComment(const std::string& line);
    void Message(const std::string& line);
    void WriteOut();

    TTessarline& m_root;
    const bool m_setText;
    const bool m_setSpeech;
    int32_t m_count = 0;
    TTesObjRef m_language;
    // Until this is set, comments are searched for the language alone and no message is taken. It
    // is never cleared, so a file has one target language.
    bool m_languageKnown = false;
    int32_t m_line = 1;
    // A msgstr has been read and may go on: lines that are just a quoted string are appended to
    // m_message until another kind of line comes.
    bool m_open = false;
    std::vector<int32_t> m_ids;
    std::string m_idText;
    std::string m_message;
    std::string m_speech;
    // Tells a speech comment with an empty path, which clears the speech file, from no comment,
    // which leaves it alone. m_speech is not reset between entries, so it counts only while this
    // is true.
    bool m_speechGiven = false;
    // The current message is marked "#, fuzzy": a guess, not a translation.
    bool m_fuzzy = false;
    bool m_msgstrWithoutLanguage = false;
};

int32_t TPoImport::Run(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        // Line fails only on a bad language comment, which comes before the first write, so -1
        // leaves the project untouched.
        if (!Line(line)) return -1;
        ++m_line;
    }
    // A message is written when the line after it arrives; the last one in the file may have none,
    // so it is written here.
    if (m_open) WriteOut();
    if (!m_languageKnown && m_msgstrWithoutLanguage) {
        if (GetLogLevel() >= 0)
            Log(0, L"The file has translated messages but no translation language comment.");
        return -1;
    }
    return m_count;
}

bool TPoImport::Line(const std::string& line) {
    if (m_open) {
        std::string more;
        // Quoted lines count only while a message is open; those that continue a msgid fall
        // through unused. msgstr "" followed by "Hello " and "world" builds up Hello world.
        if (Unquote(Trimmed(line), more)) {
            m_message += more;
            return true;
        }
        WriteOut();
    }
    m_open = false;
    if (line.empty()) {
        // A blank line ends an entry: its flags end with it.
        m_fuzzy = false;
        return true;
    }
    if (line[0] == '#') return Comment(line);
    // The blank is part of the match: msgid lines and plural forms such as msgstr[0] are passed
    // over.
    if (line.compare(0, 7, "msgstr ") == 0) Message(line);
    return true;
}

bool TPoImport::LanguageComment(const std::string& line) {
    std::string rest = After(line, "translation language:");
    const std::string name = Trimmed(rest.substr(0, rest.find(',')));
    if (!Contains(rest, "id:")) {
        if (GetLogLevel() >= 0) Log(0, L"There is no id for translation language in line %d.", m_line);
        return false;
    }
    int32_t id = 0;
    if (!ParseWholeNumber(Trimmed(After(rest, "id:")), id)) {
        if (GetLogLevel() >= 0) Log(0, L"Failed to convert language id in line %d.", m_line);
        return false;
    }
    m_language = LanguageById(m_root, id);
    if (m_language.IsEmpty()) {
        if (GetLogLevel() >= 0)
            Log(0, L"Could not find translation language '%s' with id %d in this game.", Wide(name).wc_str(), id);
        return false;
    }
    // The id decides which language is written to; a name that differs from the project's is only
    // warned about.
    const std::string projectName = m_language.GetName().c_str();
    if (projectName != name && GetLogLevel() >= 1)
        Log(1, L"Language name of translation language changed from '%s' to '%s'.", Wide(name).wc_str(),
            Wide(projectName).wc_str());
    m_languageKnown = true;
    return true;
}

bool TPoImport::Comment(const std::string& line) {
    // Id and speech comments ahead of the language comment are skipped as well, so it has to stand
    // before the first entry to be imported.
    if (!m_languageKnown) return Contains(line, "translation language:") ? LanguageComment(line) : true;
    if (line.compare(0, 2, "#,") == 0) {
        m_fuzzy = m_fuzzy || Contains(line, "fuzzy");
        return true;
    }
    // A speech path may hold "id:" itself, so its own comment is told first.
    if (line.compare(0, 26, "#: translated speech file:") != 0 && Contains(line, "id:")) {
        m_idText = Trimmed(After(line, "id:"));
        m_ids.clear();
        size_t start = 0;
        // With <=, a text that is empty or ends in a comma still yields its last, empty piece,
        // which is warned about instead of vanishing. "12, 15" gives "12" and " 15", whose leading
        // blank ParseWholeNumber accepts. A bad piece is left out and the others stay.
        while (start <= m_idText.size()) {
            const size_t comma = m_idText.find(',', start);
            const std::string piece =
                m_idText.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            int32_t id = 0;
            if (ParseWholeNumber(piece, id))
                m_ids.push_back(id);
            else if (GetLogLevel() >= 1)
                Log(1, L"Failed to convert id in line %d.", m_line);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return true;
    }
    if (Contains(line, "translated speech file:")) {
        m_speech = Trimmed(After(line, "translated speech file:"));
        m_speechGiven = true;
    }
    return true;
}

void TPoImport::Message(const std::string& line) {
    if (!m_languageKnown) {
        // Without a language, a msgstr in the first ten lines of the file is passed over silently.
        // From the eleventh on it is remembered, and Run refuses the file if no language follows.
        if (m_line < 11) return;
        m_msgstrWithoutLanguage = true;
        if (GetLogLevel() >= 1) Log(1, L"Found msgstr in line %d before translation language.", m_line);
        return;
    }
    if (Unquote(Trimmed(line.substr(7)), m_message)) {
        m_open = true;
        return;
    }
    m_message.clear();
    m_fuzzy = false;
    if (GetLogLevel() >= 1)
        Log(1, L"Invalid translated message for text id: %s (line %d).", Wide(m_idText).wc_str(), m_line);
}

// An empty message is one not translated yet, a fuzzy one a guess: as
// gettext does, neither replaces a translation, and neither is counted.
void TPoImport::WriteOut() {
    if (!m_message.empty() && !m_fuzzy) {
        // The same message goes to each id of the entry, yet adds 1 to the count. Without a speech
        // comment the speech flag is switched off here, so that a path left from an earlier entry
        // is not written.
        for (int32_t id : m_ids)
            ImportTextEntry(m_root, id, m_message, m_speech, m_setText, m_setSpeech && m_speechGiven,
                            m_language, m_line);
        ++m_count;
    }
    // Nothing of the finished entry may leak into the next: leftover ids would receive its
    // message.
    m_fuzzy = false;
    m_ids.clear();
    m_speechGiven = false;
    m_open = false;
}

// Indexes kCaptions, m_columns and the values of a row alike, so the captions must keep this
// order. A new column also needs another -1 in the initializer of m_columns: an element left out
// would be 0 and pass for a column found at the first position.
enum TCsvColumn { kId, kOriginalText, kOriginalSpeech, kTranslatedText, kTranslatedSpeech, kColumnCount };

// A header field's column by its caption's start; -1 for any other field.
int32_t ColumnOf(const std::string& caption) {
    static const char* const kCaptions[kColumnCount] = {"Id", "Original text", "Original speech file",
                                                         "Translated text", "Translated speech file"};
    // Only the start is compared, because the Id caption carries the language ids behind it: "Id
    // original language:1" is still kId.
    for (int32_t column = 0; column < kColumnCount; ++column)
        if (caption.compare(0, std::char_traits<char>::length(kCaptions[column]), kCaptions[column]) == 0)
            return column;
    return -1;
}

// A header may be megabytes of one quote: its pairs are found and its runs
// measured sixteen bytes a step.
__m128i SixteenAt(std::string_view text, size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
}

// Where two c stand side by side, from from on; npos when nowhere.
size_t FindPair(std::string_view text, size_t from, char c) {
    const __m128i all = _mm_set1_epi8(c);
    size_t at = from;
    // The second load reaches one byte further than the first, hence the + 1. It also catches a
    // pair that straddles two steps: one at 15 and 16 sets bit 15 of the first step.
    for (; at + sizeof all + 1 <= text.size(); at += sizeof all) {
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(SixteenAt(text, at), all),
                                           _mm_cmpeq_epi8(SixteenAt(text, at + 1), all));
        // Bit i stands for the place at + i, so the lowest set bit is the leftmost pair.
        if (const int places = _mm_movemask_epi8(both); places != 0)
            return at + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(places)));
    }
    for (; at + 1 < text.size(); ++at)
        if (text[at] == c && text[at + 1] == c) return at;
    return std::string_view::npos;
}

// The length of the run of c that starts at at.
size_t RunLength(std::string_view text, size_t at, char c) {
    const __m128i all = _mm_set1_epi8(c);
    size_t end = at;
    // All sixteen bits set means that the whole block belongs to the run; the byte loop then
    // settles the last stretch, shorter than a block.
    while (end + sizeof all <= text.size() &&
           _mm_movemask_epi8(_mm_cmpeq_epi8(SixteenAt(text, end), all)) == 0xFFFF)
        end += sizeof all;
    while (end < text.size() && text[end] == c)
        ++end;
    return end - at;
}

// Appends the text without its pairs of c, read from left to right (a run of
// n of them keeps n % 2), in one copying pass: erasing each pair in place
// moved the rest of the line every time. False, and nothing appended, when
// the text holds no pair.
bool AppendWithoutPairs(std::string_view text, char c, std::string& kept) {
    size_t at = FindPair(text, 0, c);
    if (at == std::string_view::npos) return false;
    size_t from = 0;
    for (; at != std::string_view::npos; at = FindPair(text, from, c)) {
        const size_t run = RunLength(text, at, c);
        // An odd run keeps one character: in "a'''b" the run of 3 at 1 appends "a'", from moves to
        // 4, and the b is appended after the loop. As the whole run is skipped, its remainder is
        // not taken for part of a new pair.
        kept.append(text, from, at - from + run % 2);
        from = at + run;
    }
    kept.append(text, from, std::string_view::npos);
    return true;
}

std::string WithoutPairs(std::string text, char c) {
    std::string kept;
    if (!AppendWithoutPairs(text, c, kept)) return text;
    return kept;
}

// Copies what lies between the parts in one pass; bytes that come together across a removed part
// are not searched again. part must not be empty, or from would stand still and the loop would not
// end.
std::string RemovedAll(std::string text, std::string_view part) {
    size_t at = text.find(part);
    if (at == std::string::npos) return text;
    std::string kept;
    size_t from = 0;
    for (; at != std::string::npos; at = text.find(part, from)) {
        kept.append(text, from, at - from);
        from = at + part.size();
    }
    kept.append(text, from, std::string::npos);
    return kept;
}

// The digits right after the label; false without a digit.
bool NumberAfter(const std::string& text, const char* label, int32_t& value) {
    const size_t at = text.find(label);
    if (at == std::string::npos) return false;
    const size_t start = at + std::char_traits<char>::length(label);
    size_t end = start;
    // No blank is skipped: "original language:3" gives 3, "original language: 3" fails and leaves
    // value alone.
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end == start) return false;
    value = static_cast<int32_t>(std::strtol(text.substr(start, end - start).c_str(), nullptr, 10));
    return true;
}

// Header has to succeed before the first Row, which cuts and assigns fields by the quote,
// delimiter, column positions and languages that Header leaves in the members.
class TCsvImport {
public:
    TCsvImport(TTessarline& root, const wxString& path, bool setOriginalText, bool setOriginalSpeech,
               bool setTranslatedText, bool setTranslatedSpeech)
        : m_root(root), m_path(path), m_setOriginalText(setOriginalText), m_setOriginalSpeech(setOriginalSpeech),
          m_setTranslatedText(setTranslatedText), m_setTranslatedSpeech(setTranslatedSpeech) {}

    int32_t Run(const std::vector<std::string>& lines);

private:
    bool Header(std::string line);
    bool FindQuoteAndDelimiter(const std::string& line);
    void Row(const std::string& line);
    void Assign(int32_t column, const std::string& text, int32_t& id, std::string (&values)[kColumnCount]) const;
    bool Has(int32_t column) const { return m_columns[column] >= 0; }

    TTessarline& m_root;
    const wxString m_path;
    const bool m_setOriginalText, m_setOriginalSpeech, m_setTranslatedText, m_setTranslatedSpeech;
    // Quote and delimiter for a file whose header does not begin with a quote.
    char m_quote = '"';
    char m_delimiter = ';';
    int32_t m_columns[kColumnCount] = {-1, -1, -1, -1, -1};
    TTesObjRef m_original;
    TTesObjRef m_translation;
    int32_t m_line = 0;
    int32_t m_count = 0;
};

bool TCsvImport::FindQuoteAndDelimiter(const std::string& line) {
    if (line[0] != '\'' && line[0] != '"') return true;
    m_quote = line[0];
    // The character behind the first quoted field is the delimiter: 'Id','Original text' gives an
    // apostrophe as quote and a comma as delimiter. A doubled quote is content and is jumped over.
    for (size_t i = 1; i + 1 < line.size(); ++i) {
        if (line[i] != m_quote) continue;
        if (line[i + 1] == m_quote) {
            ++i;
            continue;
        }
        m_delimiter = line[i + 1];
        return true;
    }
    if (GetLogLevel() >= 0)
        Log(0,
            L"Import file '%s' contains no field delimiter (there should be at least 2 columns in the import "
            L"file)",
            m_path.wc_str());
    return false;
}

bool TCsvImport::Header(std::string line) {
    // Cleaned before the first character is looked at, as a byte-order mark there would hide the
    // quote.
    line = CleanedCsvHeader(line);
    if (line.empty()) {
        if (GetLogLevel() >= 0)
            Log(0, L"Import file '%s' contains invalid header row (no characters)", m_path.wc_str());
        return false;
    }
    if (!FindQuoteAndDelimiter(line)) return false;
    int32_t originalId = -1, translationId = -1;
    bool originalSet = false, translationSet = false;
    size_t pos = 0;
    // column also advances for captions that mean nothing here, because the fields of a row are
    // matched by position.
    for (int32_t column = 0; pos < line.size(); ++column) {
        std::string caption;
        if (line[pos] == m_quote) {
            size_t i = pos + 1;
            while (i < line.size() && !(line[i] == m_quote && (i + 1 >= line.size() || line[i + 1] != m_quote)))
                i += line[i] == m_quote ? 2 : 1;
            if (i >= line.size()) break;
            caption = line.substr(pos + 1, i - pos - 1);
            pos = i + 2;
        } else {
            const size_t end = line.find(m_delimiter, pos);
            if (end == std::string::npos) break;
            caption = line.substr(pos, end - pos);
            pos = end + 1;
        }
        const int32_t kind = ColumnOf(caption);
        if (kind < 0) continue;
        m_columns[kind] = column;
        if (kind != kId) continue;
        // NumberAfter stands first so that it runs even when an earlier caption has already given
        // the id.
        originalSet = NumberAfter(caption, "original language:", originalId) || originalSet;
        translationSet = NumberAfter(caption, "translation language:", translationId) || translationSet;
    }
    if (!originalSet || !translationSet) {
        if (GetLogLevel() >= 0)
            Log(0, L"There is no Id column which contains the original language and the translation language id.");
        return false;
    }
    m_original = LanguageById(m_root, originalId);
    m_translation = LanguageById(m_root, translationId);
    // Entries for a language the project lacks would belong to nothing.
    if (m_original.IsEmpty() || m_translation.IsEmpty()) {
        if (GetLogLevel() >= 0)
            Log(0, L"Could not find language with id %d in this game.",
                m_original.IsEmpty() ? originalId : translationId);
        return false;
    }
    return true;
}

void TCsvImport::Assign(int32_t column, const std::string& text, int32_t& id,
                        std::string (&values)[kColumnCount]) const {
    for (int32_t kind = 0; kind < kColumnCount; ++kind) {
        if (m_columns[kind] != column) continue;
        if (kind == kId)
            id = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
        else
            values[kind] = UnquoteCsvField(text, m_quote);
    }
}

void TCsvImport::Row(const std::string& line) {
    // Stays -1 when the row has no Id field; ImportTextEntry then warns instead of writing.
    int32_t id = -1;
    std::string values[kColumnCount];
    size_t pos = 0;
    for (int32_t column = 0; pos < line.size(); ++column) {
        // A delimiter where a field should begin marks an empty field: its value stays empty while
        // the loop still counts the column. In ;x the x belongs to column 1.
        if (line[pos] == m_delimiter) {
            ++pos;
            continue;
        }
        std::string text;
        if (line[pos] == m_quote) {
            size_t i = pos + 1;
            while (i < line.size() && !(line[i] == m_quote && (i + 1 >= line.size() || line[i + 1] != m_quote)))
                i += line[i] == m_quote ? 2 : 1;
            // In "12";"a""b" the first field ends at i = 3, giving 12 and pos 5; the second gives
            // a""b, which Assign unquotes to a"b. A field without a closing quote takes the rest
            // of the line.
            text = line.substr(pos + 1, std::min(i, line.size()) - pos - 1);
            pos = i + 2;
        } else {
            const size_t end = line.find(m_delimiter, pos);
            text = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            pos = end == std::string::npos ? line.size() : end + 1;
        }
        Assign(column, text, id, values);
    }
    bool counted = false;
    // A value is written only if the caller chose it and the header names its column. An empty
    // field in such a column does clear the text or speech file, whereas the PO reader skips an
    // empty message.
    const bool originalText = m_setOriginalText && Has(kOriginalText);
    const bool originalSpeech = m_setOriginalSpeech && Has(kOriginalSpeech);
    if (originalText || originalSpeech) {
        ImportTextEntry(m_root, id, values[kOriginalText], values[kOriginalSpeech], originalText, originalSpeech,
                        m_original, m_line);
        counted = true;
    }
    const bool translatedText = m_setTranslatedText && Has(kTranslatedText);
    const bool translatedSpeech = m_setTranslatedSpeech && Has(kTranslatedSpeech);
    if (translatedText || translatedSpeech) {
        ImportTextEntry(m_root, id, values[kTranslatedText], values[kTranslatedSpeech], translatedText,
                        translatedSpeech, m_translation, m_line);
        counted = true;
    }
    // A row counts once, even when it was handed on for both languages.
    if (counted) ++m_count;
}

int32_t TCsvImport::Run(const std::vector<std::string>& lines) {
    if (lines.empty()) return -1;
    for (const std::string& line : lines) {
        ++m_line;
        if (m_line == 1) {
            if (!Header(line)) return -1;
            continue;
        }
        // Blank lines are skipped but counted, so the line numbers in warnings match the file.
        if (!line.empty()) Row(line);
    }
    return m_count;
}

} // namespace

std::string DecodePoEscapes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // One pass from left to right, so an escaped backslash cannot start another sequence: \\n
    // becomes a backslash and an n, not a line break.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[i + 1];
        const char decoded = next == '\\' ? '\\' : next == '"' ? '"' : next == 'n' ? '\n' : next == 't' ? '\t' : 0;
        // Just the backslash is copied here; the next round copies the character after it, so \x
        // stays \x.
        if (decoded == 0) {
            out += '\\';
            continue;
        }
        out += decoded;
        ++i;
    }
    return out;
}

// Each kind in a pass of its own, as the import always did: two double quotes
// that meet where apostrophes went are removed too, not the other way round.
std::string CleanedCsvHeader(std::string_view line) {
    std::string text;
    // From a"''"b the first pass leaves a""b and the second ab. In '""' the first pass finds no
    // pair, and the two apostrophes that meet after the second one stay.
    if (!AppendWithoutPairs(line, '\'', text)) text.assign(line);
    return RemovedAll(WithoutPairs(std::move(text), '"'), "\xEF\xBB\xBF");
}

std::string UnquoteCsvField(const std::string& field, char quote) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        // say ""no"" becomes say "no": the first quote of each pair is copied, the second skipped.
        out += field[i];
        if (field[i] == quote) ++i;
    }
    return out;
}

void ImportTextEntry(TTessarline& root, int32_t textId, const std::string& text, const std::string& speechFile,
                     bool setText, bool setSpeech, const TTesObjRef& language, int32_t line) {
    if (textId == -1) {
        if (GetLogLevel() >= 1) Log(1, L"Invalid id for message \"%s\" (line %d).", Wide(text).wc_str(), line);
        return;
    }
    TTesObjRef object;
    TObjectId id;
    id.Set(textId, eTexts);
    // An id without a text or an empty language ends the call without a warning.
    if (!root.FindObjectById(id, object, false) || object.IsEmpty() || language.IsEmpty()) return;
    TRecordList records;
    // The list is changed in this local variable and handed back whole; no change reaches the
    // object before SetRecordList.
    object.GetRecordList(xn::TextTextLanguages, records);
    const int32_t languageId = language.GetRef().objectId;
    TTextRecord* entry = nullptr;
    for (TTextRecord& record : records)
        if (record.language == languageId) {
            entry = &record;
            break;
        }
    if (!entry) {
        records.emplace_back();
        entry = &records.back();
        entry->language = languageId;
    }
    // Each flag guards its own field, so the one not chosen keeps what the record held.
    if (setText) entry->text = TUtf8String::FromCStr(text.c_str());
    if (setSpeech) entry->sound = TUtf8String::FromCStr(speechFile.c_str());
    // A direct write, no command per text: the whole import is one undo
    // step, made by RunImportAsCommand; bound views redraw from the notice.
    object.SetRecordList(xn::TextTextLanguages, records, kSetChanged);
}

int32_t ImportTextsFromPO(TTessarline& root, const wxString& path, bool setText, bool setSpeech) {
    std::vector<std::string> lines;
    if (!LoadLines(path, lines)) return -1;
    return TPoImport(root, setText, setSpeech).Run(lines);
}

int32_t ImportTextsFromCSV(TTessarline& root, const wxString& path, bool setOriginalText, bool setOriginalSpeech,
                           bool setTranslatedText, bool setTranslatedSpeech) {
    std::vector<std::string> lines;
    if (!LoadLines(path, lines)) return -1;
    return TCsvImport(root, path, setOriginalText, setOriginalSpeech, setTranslatedText, setTranslatedSpeech)
        .Run(lines);
}

int32_t ImportTexts(TTessarline& root, const wxString& path, bool setOriginalText, bool setOriginalSpeech,
                    bool setTranslatedText, bool setTranslatedSpeech) {
    const std::string text = path.ToUtf8();
    // The part after the last dot decides: texts.de.po is read as PO. A path without a dot gets an
    // empty extension and is refused below.
    const size_t dot = text.rfind('.');
    const wxString extension = Wide(dot == std::string::npos ? std::string() : text.substr(dot + 1));
    if (extension.CmpNoCase(L"po") == 0)
        return ImportTextsFromPO(root, path, setTranslatedText, setTranslatedSpeech);
    if (extension.CmpNoCase(L"csv") == 0)
        return ImportTextsFromCSV(root, path, setOriginalText, setOriginalSpeech, setTranslatedText,
                                  setTranslatedSpeech);
    if (GetLogLevel() >= 0)
        Log(0, L"Invalid file extension. '%s' is not supported for text import.", extension.wc_str());
    return -1;
}
