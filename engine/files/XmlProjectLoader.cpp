/*
 * Gets project, savegame or clipboard XML into memory, parses it in place and hands the tree to
 * ReadXmlNodes, which fills the data root. A file is read chunk by chunk or as a whole into the
 * buffer returned by Kept(), closed with a zero and parsed there. A successful pass 0 leaves
 * buffer and tree behind for pass 1; the other ways out of LoadProjectXml that read or parse
 * release both. Clipboard text is parsed from a local string, but into the same shared document.
 */
#include "files/XmlProjectLoader.h"

#include "data/store/LoadSaveProgress.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "files/FormatLog.h"
#include "files/TKedFile.h"
#include "files/TMemoryBuffer.h"
#include "files/XmlDocument.h"
#include "files/XmlProjectReader.h"

#include <cstring>
#include <string>

namespace {

// Stands where a chunk header has its plain size and ends the chunk list. It is larger than
// kXmlChunkMaxPlain, so no acceptable size can be mistaken for it.
constexpr uint32_t kChunkTrailer = 0xFFEEFFEEu;

uint64_t s_textLimit = uint64_t{1} << 30;

// The nodes of doc point into text, so the buffer must not be changed or freed while the tree is
// in use. kept is true only between a successful pass 0 and the next release.
struct TKeptText {
    TMemoryBuffer text;
    TXmlDocument doc;
    bool kept = false;
};

TKeptText& Kept() {
    static TKeptText kept;
    return kept;
}

// The tree goes before the text its names and values point into.
void Release() {
    Kept().doc.clear();
    Kept().text.Clear();
    Kept().kept = false;
}

// Unsigned, unlike ReadBigEndian32, so that sizes and the trailer compare as they stand in the
// file.
uint32_t BigEndian32(const uint8_t* b) {
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

// Returns false so that a caller can log and give up in one statement. The message is passed as an
// argument, not as the format, so a percent sign in it is harmless.
bool Fail(const wchar_t* message) {
    if (FormatLogEnabled(0)) FormatLogError(L"%ls", message);
    return false;
}

// The text the chunks claim to inflate to, from their headers alone: the sum
// up to the trailer or the first header the reader would refuse. Knowing it
// first, a load beyond the limit is refused before anything is inflated, and
// the text is allocated once instead of growing chunk by chunk.
uint64_t ClaimedTextSize(TKedFile& file) {
    const int64_t start = file.Tell();
    uint64_t total = 0;
    uint8_t header[8];
    while (file.Read(header, 8) == 8) {
        const uint32_t plain = BigEndian32(header), stored = BigEndian32(header + 4);
        // No message here: ReadChunks comes to the same header again and reports what is wrong
        // with it.
        if (plain == kChunkTrailer || plain > kXmlChunkMaxPlain || stored > kXmlChunkMaxCompressed) break;
        total += plain;
        if (!file.Seek(stored, 1)) break;
    }
    // ReadChunks has to start at the first header again.
    file.Seek(start, 0);
    return total;
}

bool ReadChunks(TKedFile& file, const wxString& password, TMemoryBuffer& text) {
    const uint64_t claimed = ClaimedTextSize(file);
    // The limit itself is still allowed: with 1 GiB, 128 chunks of 8388608 bytes pass and one byte
    // more is refused.
    if (claimed > s_textLimit) {
        if (FormatLogEnabled(0))
            FormatLogError(L"The project text inflates to more than %llu bytes, the most one load reads. "
                           L"File is refused.",
                           static_cast<unsigned long long>(s_textLimit));
        return false;
    }
    text.Reserve(claimed + 1); // the terminator too, so appending it does not copy the text
    TMemoryBuffer chunk;
    for (;;) {
        uint8_t header[8];
        int64_t got = file.Read(header, 8);
        // The end of the file between two chunks ends the list just as the trailer does; 1 to 7
        // bytes are a header cut short.
        if (got <= 0) return true;
        if (got < 8) return Fail(L"Invalid chunk, file is corrupt.");
        uint32_t plain = BigEndian32(header), stored = BigEndian32(header + 4);
        // Must come before the size checks, which would refuse the trailer as an oversized chunk.
        if (plain == kChunkTrailer) return true;
        if (stored > kXmlChunkMaxCompressed) {
            if (FormatLogEnabled(0))
                FormatLogError(
                    L"Invalid chunk size, compressed chunk size is %d, maximum chunk size is %d. File is "
                    L"corrupt.",
                    int(stored), int(kXmlChunkMaxCompressed));
            return false;
        }
        if (plain > kXmlChunkMaxPlain) {
            if (FormatLogEnabled(0))
                FormatLogError(
                    L"Invalid chunk size, uncompressed chunk size is %u, maximum is %d. File is corrupt.",
                    plain, int(kXmlChunkMaxPlain));
            return false;
        }
        // ReadWhole passes a count of 0 to get the rest of the file, so an empty chunk must not
        // reach ReadAll. The buffer is emptied instead, or the previous chunk would be inflated a
        // second time.
        int64_t read = stored ? file.ReadAll(chunk, stored) : 0;
        if (stored == 0) chunk.ResetLength();
        if (read != int64_t(stored)) {
            if (FormatLogEnabled(0))
                FormatLogError(
                    L"Invalid chunk size, expected chunk size is %d, read chunk size is %d. File is corrupt.",
                    int(stored), int(read < 0 ? 0 : read));
            return false;
        }
        // The stored bytes were scrambled after compression, so they are restored chunk by chunk
        // before inflating.
        if (file.IsScrambled() && !chunk.Scramble(password))
            return Fail(L"Failed to read buffer of project file. File is corrupt.");
        if (!text.AppendDecompressed(chunk, plain))
            return Fail(L"Failed to uncompress buffer of project file. File is corrupt.");
    }
}

bool ReadWhole(TKedFile& file, const wxString& password, TMemoryBuffer& text) {
    // Counts from the current position, so whatever the caller has already read is left out. With
    // nothing left the text becomes empty and ParseKeptText refuses it.
    int64_t expected = file.GetSize() - file.Tell();
    // Room for the terminator too, so appending it does not copy the text.
    if (expected > 0) text.Prepare(uint64_t(expected) + 1);
    int64_t got = expected > 0 ? file.ReadAll(text, 0) : 0;
    if (expected <= 0) text.ResetLength();
    if (got != (expected > 0 ? expected : 0) || (file.IsScrambled() && !text.Scramble(password)))
        return Fail(L"Failed to read buffer of project file. File is corrupt.");
    return true;
}

void PrepareState(TXmlReadState& s, TTessarline* root, bool savegame, int rootId, int filter, int* versionOut,
                  TProgressReceiver* progress) {
    // Starts from a fresh state, so nothing of an earlier pass, such as an open table or the error
    // mark, is carried over.
    s = TXmlReadState();
    s.root = root;
    s.savegame = savegame;
    s.expectedRootId = rootId;
    s.tableFilter = filter;
    s.versionOut = versionOut;
    s.progress = progress;
    s.textStart = reinterpret_cast<const char*>(Kept().text.GetData());
    // The buffer's size includes the terminator that ParseKeptText appended; the range used for
    // progress does not.
    s.textEnd = s.textStart + (Kept().text.GetSize() ? Kept().text.GetSize() - 1 : 0);
}

void Signal(TSignalSlot* listener) {
    if (listener) listener->OnLoadSignal(TSignalSlot::kLoadSignal, 0, 12);
}

// The pass number serves as the reader's table filter. Problems found on the way are collected in
// state.error, so a false result can leave a partly filled root.
bool ReadKeptTree(TTessarline* root, TKedFile& file, int rootId, int pass, int* versionOut,
                  TSignalSlot* listener, TProgressReceiver* progress) {
    Signal(listener);
    TXmlReadState state;
    PrepareState(state, root, file.GetFlag() == 1, rootId, pass, versionOut, progress);
    ReadXmlNodes(Kept().doc.first_node(), state);
    return !state.error;
}

bool ParseKeptText() {
    TMemoryBuffer& text = Kept().text;
    // The parser finds the end of the text by this zero. It has to be appended before GetData is
    // taken, since appending may move the buffer.
    text.AppendByte(0);
    char* start = reinterpret_cast<char*>(text.GetData());
    TXmlParseError error;
    if (!ParseXmlText(Kept().doc, start, error)) {
        if (FormatLogEnabled(0)) {
            // Shows up to eight bytes before the error: position 20 prints bytes 12 to 19,
            // position 5 prints bytes 0 to 4.
            long from = error.position > 8 ? error.position - 8 : 0;
            std::string near(start + from, start + error.position);
            wxString where = wxString::FromUtf8(near.data(), near.size());
            wxString what = wxString::FromCStr(error.description.c_str());
            FormatLogError(
                L"Failed to read buffer of project file. File is corrupt. Error: %ls Position: %d %ls",
                what.wc_str(), int(error.position), where.wc_str());
        }
        return false;
    }
    // The default parse makes no nodes for the declaration or for comments, so a text holding
    // nothing else counts as empty too.
    if (!Kept().doc.first_node()) return Fail(L"Failed to read buffer of project file. File is empty.");
    return true;
}

} // namespace

uint64_t GetXmlProjectTextLimit() {
    return s_textLimit;
}

void SetXmlProjectTextLimit(uint64_t bytes) {
    s_textLimit = bytes;
}

bool HasKeptXmlTree() {
    return Kept().kept;
}

bool LoadProjectXml(TTessarline* root, TKedFile& file, const wxString& password, int rootId, int pass,
                    int* versionOut, TSignalSlot* listener, TProgressReceiver* progress, int spare) {
    (void)spare;
    // The file is asked only for its savegame flag here; the contents come from the kept tree. The
    // tree is released whatever the result, so a failed pass 1 cannot be repeated without a new
    // pass 0.
    if (pass == 1) {
        if (!Kept().kept) return Fail(L"Failed to read project file. There is no first pass to complete.");
        bool ok = ReadKeptTree(root, file, rootId, 1, versionOut, listener, progress);
        Release();
        return ok;
    }
    if (pass != 0 && pass != 2) return false;
    // Drops a tree still waiting for its pass 1 before the buffer is filled again.
    Release();
    TMemoryBuffer& text = Kept().text;
    bool read = file.IsChunked() ? ReadChunks(file, password, text) : ReadWhole(file, password, text);
    if (!read || !ParseKeptText()) {
        Release();
        return false;
    }
    bool ok = ReadKeptTree(root, file, rootId, pass, versionOut, listener, progress);
    // Only a pass 0 without errors leaves its tree behind.
    if (pass == 2 || !ok) {
        Release();
        return ok;
    }
    Kept().kept = true;
    if (TTessarlineObject* game = root->GetGameObjectPtr()) game->FreeOutOfLineFields();
    return true;
}

// Uses the shared document, so a pass-0 tree still waiting is lost. The nodes point into the local
// utf8 string, which is why the document is cleared before returning; after a failed parse
// ParseXmlText has already emptied it.
bool LoadFromClipboardXml(TTessarline* clipboardRoot, const wxString& text) {
    std::string utf8 = text.ToUtf8();
    TXmlDocument& doc = Kept().doc;
    Release();
    TXmlParseError error;
    if (!ParseXmlText(doc, utf8.data(), error)) {
        if (FormatLogEnabled(0)) {
            wxString what = wxString::FromCStr(error.description.c_str());
            FormatLogError(L"Failed to read buffer from clipboard. Error: %ls Position: %d", what.wc_str(),
                           int(error.position));
        }
        return false;
    }
    TXmlReadState state;
    PrepareState(state, clipboardRoot, false, 100, 2, nullptr, nullptr);
    // PrepareState took the range of the kept buffer, which Release has just emptied; the progress
    // fraction needs the range of the string that was parsed.
    state.textStart = utf8.data();
    state.textEnd = utf8.data() + utf8.size();
    ReadXmlNodes(doc.first_node(), state);
    doc.clear();
    return !state.error;
}
