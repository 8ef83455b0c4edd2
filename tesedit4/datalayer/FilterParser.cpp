// The grammar of filter texts. Tokens: each of \ ( ) = , | & alone, "!=",
// and words (runs of other characters, at most 63). A text that ends early
// keeps what was completed and succeeds without recursion marks.

#include <cstdint>
#include <string>

#include "data/store/TTessarline.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "datalayer/TTesObjFilter.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// Caps a word at 63 characters; what follows becomes a second word. Apart from a stray last token
// after a table, no place in the grammar takes two words in a row, so an overlong word normally
// makes the text invalid.
constexpr size_t kMaxWord = 63;

bool IsSpecial(char c) {
    return c == '\\' || c == '(' || c == ')' || c == '=' || c == '!' || c == ',' || c == '|' || c == '&';
}

// An empty token is no number, so DecimalValue gets at least one digit. A sign is not a digit
// either: "-5" falls through to the table lookup in ParseValue.
bool IsDigits(const std::string& token) {
    if (token.empty()) return false;
    for (char c : token)
        if (c < '0' || c > '9') return false;
    return true;
}

// A number beyond the int range would turn into another number (written back
// with a sign the grammar has not): it is refused.
bool DecimalValue(const std::string& digits, int32_t& value) {
    // The sum is checked after each digit, so it never grows past ten times INT32_MAX plus nine
    // and the 64-bit value cannot overflow, however many digits come. 2147483647 passes,
    // 2147483648 is refused and leaves value untouched.
    int64_t v = 0;
    for (char c : digits) {
        v = v * 10 + (c - '0');
        if (v > INT32_MAX) return false;
    }
    value = static_cast<int32_t>(v);
    return true;
}

// Folds only the ASCII capitals of the token, so word must be given in lower case.
bool EqualsNoCase(const std::string& token, const char* word) {
    size_t i = 0;
    for (; word[i]; ++i) {
        if (i >= token.size()) return false;
        char c = token[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    // The whole token has to match: "trueX" runs out of word first and is rejected here.
    return i == token.size();
}

} // namespace

// Friend of TTesObjFilter: builds the chain while it reads.
class TFilterParser {
public:
    // kEnded means the text stopped inside a construct: Run still reports success, but sets no
    // recursion marks. Only kInvalid makes the parse fail.
    enum class TResult { kOk, kEnded, kInvalid };

    TFilterParser(TTesObjFilter& filter, TTessarline* root, const std::string& text)
        : m_filter(filter), m_root(root), m_text(text) {}

    bool Run() {
        // The former content is gone from here on, even when the text turns out to be invalid.
        m_filter.Reset();
        // Stays in force when the text ends before its first table; otherwise the first MakeStep
        // replaces it with the caller's root.
        m_filter.root = GetTessarline();
        const TResult result = ParsePath();
        if (result == TResult::kInvalid) {
            if (GetLogLevel() >= 0) Log(0, L"Invalid path \"%s\"", wxString::FromStdString(m_text).wc_str());
            return false;
        }
        if (result == TResult::kOk) SetRecursionMarks();
        return true;
    }

private:
    bool AtEnd() const { return m_pos >= m_text.size(); }

    // False for a lone "!".
    bool NextToken(std::string& token) {
        // Reads m_text at m_pos unchecked, so callers must have ruled out AtEnd first. A
        // successful call consumes at least one character, which lets the parse loops terminate.
        token.clear();
        const char c = m_text[m_pos];
        if (c == '!') {
            if (m_pos + 1 >= m_text.size() || m_text[m_pos + 1] != '=') return false;
            token = "!=";
            m_pos += 2;
            return true;
        }
        if (IsSpecial(c)) {
            token.assign(1, c);
            ++m_pos;
            return true;
        }
        const size_t start = m_pos;
        while (m_pos < m_text.size() && !IsSpecial(m_text[m_pos]) && m_pos - start < kMaxWord) ++m_pos;
        token.assign(m_text, start, m_pos - start);
        return true;
    }

    // Callers take anything below -1 as an unknown table; -1 itself is a valid result. Without any
    // root only "eGame" can be resolved, to that -1.
    int32_t TableOf(const std::string& name) const {
        const TTessarline* root = m_root ? m_root : GetTessarline();
        if (!root) return name == "eGame" ? -1 : -2;
        return root->GetTableIndexByClassName(wxString::FromStdString(name), true);
    }

    // The registered name after the conventional first character; 0 for
    // none.
    static int32_t FieldOf(const std::string& token) {
        if (token.size() < 2) return 0;
        const int32_t id = LookupXmlNameIdWx(wxString::FromStdString(token.substr(1)));
        return id > 0 ? id : 0;
    }

    // Reads a table, an optional condition list and a link, over and over. The link read in one
    // round is stored in linkField and forward and used by MakeStep in the next, once its target
    // table is known. A link without a table after it therefore adds no step.
    TResult ParsePath() {
        // Names are looked up as C texts: a zero byte would cut one short.
        if (m_text.find('\0') != std::string::npos) return TResult::kInvalid;
        if (!AtEnd() && m_text[0] == '.') {
            m_relative = true;
            ++m_pos;
        }
        if (AtEnd()) return TResult::kOk;
        std::string token;
        int32_t linkField = 0;
        bool forward = true;
        for (;;) {
            if (!NextToken(token) || token != "\\") return TResult::kInvalid;
            if (AtEnd()) return TResult::kEnded;
            if (!NextToken(token)) return TResult::kInvalid;
            bool anchor = false;
            // A doubled backslash before a table marks that step as the anchor of a recursion. If
            // several steps are marked, the last one counts.
            if (token == "\\") {
                anchor = true;
                if (AtEnd()) return TResult::kEnded;
                if (!NextToken(token)) return TResult::kInvalid;
            }
            const int32_t table = TableOf(token);
            if (table < -1) return TResult::kInvalid;
            MakeStep(table, linkField, forward);
            if (anchor) m_anchor = m_stepCount - 1;
            if (AtEnd()) return TResult::kOk;
            if (!NextToken(token)) return TResult::kInvalid;
            if (token == "(") {
                // The list belongs to the step just made, which m_last points to. Both kEnded and
                // kInvalid end the path at once.
                const TResult list = ParseConditions();
                if (list != TResult::kOk) return list;
                if (AtEnd()) return TResult::kOk;
                if (!NextToken(token)) return TResult::kInvalid;
            }
            if (AtEnd()) return TResult::kOk; // a last token alone is ignored
            if (token != "\\") return TResult::kInvalid;
            if (!NextToken(token)) return TResult::kInvalid;
            // Dots are ordinary word characters, so "..mParts" arrives as one token: it gives a
            // backward link, and FieldOf then looks up "Parts". A bare ".." leaves an empty name
            // and is refused.
            forward = token.compare(0, 2, "..") != 0;
            if (!forward) token.erase(0, 2);
            linkField = FieldOf(token);
            if (linkField == 0) return TResult::kInvalid;
            if (AtEnd()) return TResult::kOk; // the trailing link is dropped
        }
    }

    // The first step fills the caller's filter itself; later ones are appended behind m_last.
    // linkField and forward describe the way from the previous step, so they are not used for the
    // first.
    void MakeStep(int32_t table, int32_t linkField, bool forward) {
        if (m_stepCount == 0) {
            m_filter.root = m_root;
            m_filter.isEmpty = false;
            m_filter.table = table;
            m_filter.forward = true;
            m_filter.linkField = 0;
            m_filter.relative = m_relative;
            m_last = &m_filter;
        } else {
            m_last = m_last->AppendStep(linkField, forward, table);
        }
        ++m_stepCount;
    }

    // Expects the opening bracket to be consumed already. At least one condition is required,
    // since ")" in place of a field name is too short for FieldOf.
    TResult ParseConditions() {
        bool allOf = false;
        std::string token;
        for (;;) {
            TObjFilterCondition condition;
            if (AtEnd()) return TResult::kEnded;
            if (!NextToken(token)) return TResult::kInvalid;
            if (token == "ParentTableID") {
                condition.kind = TObjFilterCondition::kParentTable;
                // The parent table is no field, so -1 stands in and stays clear of the 0 that
                // FieldOf returns for an unknown name.
                condition.fieldId = -1;
            } else {
                condition.fieldId = FieldOf(token);
                if (condition.fieldId == 0) return TResult::kInvalid;
            }
            if (AtEnd()) return TResult::kEnded;
            if (!NextToken(token)) return TResult::kInvalid;
            if (token == "=")
                condition.op = TObjFilterCondition::kEqual;
            else if (token == "!=")
                condition.op = TObjFilterCondition::kNotEqual;
            else
                return TResult::kInvalid;
            const TResult value = ParseValue(condition);
            if (value != TResult::kOk) return value;
            // Added only once its value is complete, so a text that breaks off in the middle of a
            // condition keeps just the ones before it.
            m_last->conditions.push_back(condition);
            if (AtEnd()) return TResult::kEnded;
            if (!NextToken(token)) return TResult::kInvalid;
            if (token == ")") {
                // Written only at the closing bracket; a list that breaks off leaves combine as it
                // was. 1 asks for all conditions, 0 for any of them.
                m_last->combine = allOf ? 1 : 0;
                return TResult::kOk;
            }
            if (token == "&") {
                allOf = true;
            } else if (token == "," || token == "|") {
                if (allOf) return TResult::kInvalid;
            } else {
                return TResult::kInvalid;
            }
        }
    }

    // The order of the tests matters: fixed words, digits, quoted text and links are recognised
    // first, and whatever is left must be a table name.
    TResult ParseValue(TObjFilterCondition& condition) {
        std::string token;
        if (AtEnd()) return TResult::kEnded;
        if (!NextToken(token)) return TResult::kInvalid;
        if (EqualsNoCase(token, "true") || EqualsNoCase(token, "false")) {
            condition.kind = TObjFilterCondition::kField;
            condition.valueType = 0;
            condition.boolValue = EqualsNoCase(token, "true");
            return TResult::kOk;
        }
        if (IsDigits(token)) {
            // The kind is left alone here and for table names below, so ParentTableID keeps
            // kParentTable and can be compared with a table index.
            condition.valueType = 1;
            return DecimalValue(token, condition.intValue) ? TResult::kOk : TResult::kInvalid;
        }
        if (token == "empty") {
            condition.kind = TObjFilterCondition::kField;
            condition.valueType = 16;
            condition.linkValue = TObjectId();
            return TResult::kOk;
        }
        if (token.size() >= 2 && token[0] == '\'') {
            condition.kind = TObjFilterCondition::kField;
            condition.valueType = 2;
            // Drops the first and last character: 'abc' gives abc. The text cannot contain special
            // characters such as a comma or bracket, because NextToken ends the word there.
            condition.textValue = TUtf8String::FromRange(token.data() + 1, token.data() + token.size() - 1);
            return TResult::kOk;
        }
        if (token == "(") return ParseLinkValue(condition);
        const int32_t table = TableOf(token);
        if (table < -1) return TResult::kInvalid;
        // A table name is stored as its index, just like a number written out in digits.
        condition.valueType = 1;
        condition.intValue = table;
        return TResult::kOk;
    }

    // "(" eTable "," digits ")"
    TResult ParseLinkValue(TObjFilterCondition& condition) {
        std::string token;
        if (AtEnd()) return TResult::kEnded;
        if (!NextToken(token)) return TResult::kInvalid;
        const int32_t table = TableOf(token);
        if (table < -1) return TResult::kInvalid;
        if (AtEnd()) return TResult::kEnded;
        if (!NextToken(token) || token != ",") return TResult::kInvalid;
        if (AtEnd()) return TResult::kEnded;
        int32_t id = 0;
        if (!NextToken(token) || !IsDigits(token) || !DecimalValue(token, id)) return TResult::kInvalid;
        if (AtEnd()) return TResult::kEnded;
        if (!NextToken(token) || token != ")") return TResult::kInvalid;
        condition.kind = TObjFilterCondition::kField;
        condition.valueType = 16;
        condition.linkValue = TObjectId(id, table);
        return TResult::kOk;
    }

    // Marks both ends of the recursion with their distance. With steps A, B, C and the anchor on
    // B, distance is 3 - 1 - 1 = 1: C gets 1 and B gets -1. An anchor on the last step gives 0 and
    // no second mark.
    void SetRecursionMarks() {
        if (m_anchor < 0 || !m_last) return;
        const int32_t distance = m_stepCount - 1 - m_anchor;
        m_last->recursion = distance;
        if (distance <= 0) return;
        TTesObjFilter* anchor = m_last;
        // Cannot run past the first step, since distance is at most m_stepCount - 1.
        for (int32_t i = 0; i < distance; ++i) anchor = anchor->prev;
        anchor->recursion = -distance;
    }

    TTesObjFilter& m_filter;
    TTessarline* m_root;
    // Only a reference: the text must outlive the parser, as it does in SetFromText, where the
    // parser is a temporary.
    const std::string& m_text;
    size_t m_pos = 0;
    bool m_relative = false;
    int32_t m_stepCount = 0;
    // Index of the anchor step, -1 while there is none.
    int32_t m_anchor = -1;
    // The step that conditions and new steps are attached to; null until the first MakeStep.
    TTesObjFilter* m_last = nullptr;
};

bool TTesObjFilter::SetFromText(TTessarline* parseRoot, const std::string& text) {
    return TFilterParser(*this, parseRoot, text).Run();
}
