/*
 * Builds an XML document as UTF-8 text in a memory buffer and finishes it either in memory or as a
 * file. An element starts with OpenTag, takes its attributes and is ended by EndLine or
 * WriteElement; EndLine(true) raises the shared depth, which CloseOpenTag or CloseElement lowers
 * again. The methods for rectangles, sprites and lists are put together from these steps.
 * TXMLStringWriter leaves the finished bytes in the buffer, while TXMLFileWriter sends them out
 * through WriteOut, early when OpenTagFlushing finds the buffer large, and its Close commits or
 * abandons the file.
 */
#include "files/TXMLWriter.h"

#include "data/store/FieldValue.h"
#include "data/store/XmlNames.h"
#include "files/FormatLog.h"
#include "files/FormatNameIds.h"
#include "files/XmlText.h"
#include "platform/TXMLValue.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t kFlushThreshold = 2097152;  // 2 MiB
const char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// A string-list entry in path form: "\" becomes "/", then each "//" one "/".
std::string PathForm(const TUtf8String& entry) {
    std::string text = entry.c_str();
    for (char& c : text)
        if (c == '\\') c = '/';
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // One slash is skipped for each slash written, so pairs collapse but not whole runs:
        // "a///b" becomes "a//b".
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '/') ++i;
    }
    return out;
}

// A value's text form as it stands in an attribute: kind 1 in decimal, 3 as
// "T" or "F", 4 in the "%f" form, 2 and 5 the text escaped; nothing for any
// other kind.
void XmlValueToText(TMemoryBuffer& out, const TXMLValue& value) {
    char digits[kXmlNumberBuffer];
    switch (value.kind) {
    case 1:
        out.Append(digits, FormatXmlInt(digits, value.integer));
        return;
    case 3:
        out.Append(value.flag ? "T" : "F", 1);
        return;
    case 4:
        out.Append(digits, FormatXmlFloat(digits, value.number));
        return;
    case 2:
    case 5: {
        const auto utf8 = (value.kind == 2 ? value.text : value.path).ToUtf8();
        AppendXmlEscaped(out, utf8.c_str(), std::strlen(utf8.c_str()));
        return;
    }
    default:
        return;
    }
}

} // namespace

TXMLWriter::TXMLWriter(uint64_t initialCapacity) {
    m_buffer.Prepare(std::max<uint64_t>(initialCapacity, sizeof kDeclaration));
    // sizeof counts the terminating zero, which must not get into the document.
    m_buffer.Append(kDeclaration, sizeof kDeclaration - 1);
}

TXMLWriter::~TXMLWriter() = default;

void TXMLWriter::AppendText(const char* text) {
    m_buffer.Append(text, std::strlen(text));
}

void TXMLWriter::AppendName(int32_t id) {
    AppendText(GetXmlName(id));
}

void TXMLWriter::Indent() {
    static const char tabs[] = "\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t";
    // Tabs go out in blocks of up to 16: depth 20 appends 16, then 4.
    for (int left = m_depth; left > 0; left -= 16)
        m_buffer.Append(tabs, left < 16 ? left : 16);
}

// Leaves the value's quote open; the caller appends the value, escaped where it is text, and then
// the closing quote.
void TXMLWriter::BeginAttribute(int32_t id) {
    m_buffer.AppendByte(' ');
    AppendName(id);
    m_buffer.Append("=\"", 2);
}

void TXMLWriter::OpenTag(int32_t id) {
    OpenTagByName(GetXmlName(id));
}

// The tag stays open for attributes, so EndLine or WriteElement has to follow before any other tag
// starts.
void TXMLWriter::OpenTagByName(const char* name) {
    Indent();
    m_buffer.AppendByte('<');
    AppendText(name);
}

void TXMLWriter::BeginElement(int32_t id) {
    OpenTag(id);
    EndLine(true);
}

void TXMLWriter::WriteAttribute(int32_t id, int32_t value) {
    char digits[kXmlNumberBuffer];
    size_t n = FormatXmlInt(digits, value);
    BeginAttribute(id);
    m_buffer.Append(digits, n);
    m_buffer.AppendByte('"');
}

void TXMLWriter::WriteFloatAttribute(int32_t id, float value) {
    char digits[kXmlNumberBuffer];
    size_t n = FormatXmlFloat(digits, value);
    BeginAttribute(id);
    m_buffer.Append(digits, n);
    m_buffer.AppendByte('"');
}

void TXMLWriter::WriteBoolAttribute(int32_t id, bool value) {
    BeginAttribute(id);
    // The closing quote is part of the literal, hence two bytes.
    m_buffer.Append(value ? "T\"" : "F\"", 2);
}

void TXMLWriter::WriteTextAttribute(int32_t id, const char* utf8) {
    BeginAttribute(id);
    // A null text still produces the attribute, with an empty value.
    if (utf8) AppendXmlEscaped(m_buffer, utf8, std::strlen(utf8));
    m_buffer.AppendByte('"');
}

void TXMLWriter::WriteTextAttribute(int32_t id, const TUtf8String& value) {
    WriteTextAttribute(id, value.c_str());
}

void TXMLWriter::WriteStringAttribute(int32_t id, const TXMLValue& value) {
    BeginAttribute(id);
    XmlValueToText(m_buffer, value);
    m_buffer.AppendByte('"');
}

void TXMLWriter::WriteWideAttribute(int32_t id, const wxString& value) {
    WriteStringAttribute(id, TXMLValue(value));
}

// Without children the element ends here and the depth stays. With children the depth grows by
// one, and a matching CloseOpenTag or CloseElement must follow, or all later lines are indented
// too far.
void TXMLWriter::EndLine(bool hasChildren) {
    if (!hasChildren) {
        m_buffer.Append("/>\r\n", 4);
        return;
    }
    m_buffer.Append(">\r\n", 3);
    ++m_depth;
}

void TXMLWriter::CloseOpenTag(int32_t id) {
    CloseElement(GetXmlName(id));
}

void TXMLWriter::CloseElement(const char* name) {
    // Lowered before indenting, so the end tag lines up with its start tag. An unmatched close at
    // depth 0 leaves the depth there.
    if (m_depth > 0) --m_depth;
    Indent();
    m_buffer.Append("</", 2);
    AppendText(name);
    m_buffer.Append(">\r\n", 3);
}

void TXMLWriter::WriteQuotedAttribute(const char* name, const wxString& value) {
    std::string utf8 = value.ToUtf8();
    m_buffer.AppendByte(' ');
    AppendText(name);
    m_buffer.Append("=\"", 2);
    AppendXmlEscaped(m_buffer, utf8.data(), utf8.size());
    m_buffer.AppendByte('"');
}

// Continues a tag begun with OpenTag and takes the place of EndLine and CloseOpenTag. Text and end
// tag stay on the same line, so no line break or tab becomes part of the text, and the depth is
// untouched.
void TXMLWriter::WriteElement(int32_t id, const wxString& text) {
    std::string utf8 = text.ToUtf8();
    m_buffer.AppendByte('>');
    AppendXmlEscaped(m_buffer, utf8.data(), utf8.size());
    m_buffer.Append("</", 2);
    AppendName(id);
    m_buffer.Append(">\r\n", 3);
}

void TXMLWriter::WritePoint(int32_t id, const wxPoint& value) {
    OpenTag(id);
    WriteAttribute(fid::kX, value.x);
    WriteAttribute(fid::kY, value.y);
    EndLine(false);
}

void TXMLWriter::WriteRect(int32_t id, const TRect& value) {
    OpenTag(id);
    WriteAttribute(fid::kTop, value.y);
    WriteAttribute(fid::kLeft, value.x);
    // Bottom and right are the last row and column inside the rectangle: y 10 with height 5 gives
    // bottom 14. A height of 0 gives a bottom one less than the top.
    WriteAttribute(fid::kBottom, value.y + value.height - 1);
    WriteAttribute(fid::kRight, value.x + value.width - 1);
    EndLine(false);
}

void TXMLWriter::WriteSprite(int32_t id, const TSprite& value) {
    OpenTag(id);
    WriteTextAttribute(fid::kName, value.name);
    WriteAttribute(fid::kPause, value.pause);
    WriteTextAttribute(fid::kPath, value.path);
    WriteAttribute(fid::kTransparency, 2);
    EndLine(true);
    // The position is a child element, which is why the sprite's tag was ended with children and
    // needs its own end tag.
    WritePoint(fid::kPosition, value.position);
    CloseOpenTag(id);
}

void TXMLWriter::WriteRectList(int32_t id, const std::vector<TRect>& value) {
    BeginElement(id);
    for (const TRect& r : value)
        WriteRect(fid::kRect, r);
    CloseOpenTag(id);
}

void TXMLWriter::WriteSpriteList(int32_t id, const std::vector<TSprite>& value) {
    BeginElement(id);
    for (const TSprite& s : value)
        WriteSprite(fid::kSprite, s);
    CloseOpenTag(id);
}

// An empty list still writes its start and end tags.
void TXMLWriter::WriteStringList(int32_t id, const std::vector<TUtf8String>& value) {
    BeginElement(id);
    for (const TUtf8String& entry : value) {
        OpenTag(fid::kPath);
        WriteTextAttribute(fid::kPath, PathForm(entry).c_str());
        EndLine(false);
    }
    CloseOpenTag(id);
}

void TXMLWriter::WritePointList(int32_t id, const std::vector<wxPoint>& value) {
    BeginElement(id);
    for (const wxPoint& p : value)
        WritePoint(fid::kPoint, p);
    CloseOpenTag(id);
}

void TXMLWriter::WriteIntList(int32_t id, const std::vector<int32_t>& value) {
    BeginElement(id);
    for (int32_t v : value) {
        OpenTag(fid::kInt);
        WriteAttribute(fid::kInt, v);
        EndLine(false);
    }
    CloseOpenTag(id);
}

void TXMLWriter::WriteFloatList(int32_t id, const std::vector<float>& value) {
    BeginElement(id);
    for (float v : value) {
        OpenTag(fid::kFloat);
        WriteFloatAttribute(fid::kFloat, v);
        EndLine(false);
    }
    CloseOpenTag(id);
}

void TXMLWriter::WriteTextRecordList(int32_t id, const std::vector<TTextRecord>& value) {
    // An empty list leaves no element at all, unlike the string, point and number lists.
    if (value.empty()) return;
    BeginElement(id);
    for (const TTextRecord& r : value) {
        OpenTag(fid::kText);
        WriteTextAttribute(fid::kRecordText, r.text);
        WriteTextAttribute(fid::kPath, r.sound);
        WriteAttribute(fid::kInt, r.language);
        EndLine(false);
    }
    CloseOpenTag(id);
}

void TXMLWriter::WriteBoolList(int32_t id, const std::vector<bool>& value) {
    if (value.empty()) return;
    BeginElement(id);
    for (bool v : value) {
        OpenTag(fid::kValue);
        WriteBoolAttribute(fid::kValue, v);
        EndLine(false);
    }
    CloseOpenTag(id);
}

// Works on the buffer in place, compressing before scrambling, so a reader must unscramble first
// and then inflate. A second call would transform the already transformed bytes again.
bool TXMLStringWriter::Flush() {
    if (IsCompressed() && !m_buffer.Compress()) return false;
    if (IsScrambled()) return m_buffer.Scramble(m_password);
    return true;
}

TXMLFileWriter::TXMLFileWriter(const wxString& path, TReplaceBackup backup) : m_outputPath(path) {
    // The result of opening is not kept; if it failed, WriteOut and Close find no open file and
    // return false.
    OpenForWriting(path, backup);
}

TXMLFileWriter::~TXMLFileWriter() {
    // A writer never finished leaves the file as it was.
    if (!m_closed) Abandon();
}

bool TXMLFileWriter::WriteOut() {
    if (!IsOpened()) return false;
    // Scrambles the buffer itself, so its text is unusable afterwards and both callers empty it.
    // The position is a member because a document may go out in several pieces, and each call gets
    // what the previous one left there.
    if (IsScrambled() && !m_buffer.Scramble(m_password, &m_scramblePosition)) return false;
    uint64_t written = WriteBuffer(m_buffer, false);
    // A negative count from WriteBuffer becomes a huge unsigned number here and so also counts as
    // a failure.
    return written == m_buffer.GetSize();
}

bool TXMLFileWriter::Close() {
    // A repeated call does nothing and returns the first call's result.
    if (m_closed) return !m_failed;
    // A piece that failed earlier rules out the commit, even if the rest could be written.
    bool ok = IsOpened() && !m_failed && WriteOut();
    if (ok)
        ok = Commit();
    else
        Abandon();
    m_buffer.Clear();
    // Also tells the destructor that there is nothing left to abandon.
    m_closed = true;
    m_failed = !ok;
    if (!ok && FormatLogEnabled(0)) FormatLogError(L"Could not write file '%ls'", m_outputPath.wc_str());
    return ok;
}

void TXMLFileWriter::OpenTagFlushing(const wxString& name) {
    if (m_buffer.GetSize() > kFlushThreshold) {
        if (!WriteOut()) m_failed = true;
        // The buffer is emptied even after a failed write; m_failed remembers the loss, and Close
        // then abandons the file.
        m_buffer.ResetLength();
    }
    OpenTagByName(name.ToUtf8().c_str());
}
