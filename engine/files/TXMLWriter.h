#pragma once

// The XML writers of the project formats: elements and attributes named by XML
// name ids, values in the system's text forms, one TAB per nesting level and
// CR LF line ends, all assembled in one growing buffer. TXMLFileWriter sends
// the buffer to a file when it is finished, TXMLStringWriter keeps it in
// memory. They know nothing of objects or tables: the object store writes a
// data root through the TProjectFileWriter interface.

#include "data/store/TProjectFileWriter.h"
#include "files/TKedFile.h"
#include "files/TMemoryBuffer.h"
#include "platform/wxString.h"

#include <cstdint>
#include <vector>

struct TXMLValue;

class TXMLWriter : public TKedFile, public TProjectFileWriter {
public:
    // The buffer starts with room for 4 MiB of text: a project of that size
    // is written without copying.
    static constexpr uint64_t kInitialCapacity = 4194304;

    explicit TXMLWriter(uint64_t initialCapacity = kInitialCapacity);
    ~TXMLWriter() override;

    // Finishes the output (TXMLStringWriter::Flush, TXMLFileWriter::Close).
    virtual bool Finish() = 0;

    bool GetFlag() const override { return TKedFile::GetFlag() != 0; }
    bool IsInVersionRange(int32_t from, int32_t to) const override {
        return TKedFile::IsVersionInRange(from, to);
    }

    void OpenTag(int32_t id) override;
    void BeginElement(int32_t id) override;
    void WriteAttribute(int32_t id, int32_t value) override;
    void WriteFloatAttribute(int32_t id, float value) override;
    void WriteBoolAttribute(int32_t id, bool value) override;
    void WriteTextAttribute(int32_t id, const TUtf8String& value) override;
    void WriteTextAttribute(int32_t id, const char* utf8);
    virtual void WriteStringAttribute(int32_t id, const TXMLValue& value);
    void EndLine(bool hasChildren) override;
    void CloseOpenTag(int32_t id) override;
    virtual void WriteWideAttribute(int32_t id, const wxString& value);

    void WritePoint(int32_t id, const wxPoint& value) override;
    void WriteRect(int32_t id, const TRect& value) override;
    void WriteSprite(int32_t id, const TSprite& value) override;
    void WriteRectList(int32_t id, const std::vector<TRect>& value) override;
    void WriteSpriteList(int32_t id, const std::vector<TSprite>& value) override;
    void WriteStringList(int32_t id, const std::vector<TUtf8String>& value) override;
    void WritePointList(int32_t id, const std::vector<wxPoint>& value) override;
    void WriteIntList(int32_t id, const std::vector<int32_t>& value) override;
    void WriteFloatList(int32_t id, const std::vector<float>& value) override;
    void WriteTextRecordList(int32_t id, const std::vector<TTextRecord>& value) override;
    void WriteBoolList(int32_t id, const std::vector<bool>& value) override;
    virtual void OpenTagByName(const char* name);

    // The editor's writing of its own definition files, by plain name. Values
    // and texts are escaped like every other attribute value.
    void WriteQuotedAttribute(const char* name, const wxString& value);
    void WriteElement(int32_t id, const wxString& text);
    void CloseElement(const char* name);

    TMemoryBuffer& GetOutput() { return m_buffer; }
    // The password of scrambled output (entry flag 0x02).
    void SetPassword(const wxString& password) { m_password = password; }
    int GetDepth() const { return m_depth; }

protected:
    void Indent();
    void AppendText(const char* text);
    void AppendName(int32_t id);
    // ' name="'
    void BeginAttribute(int32_t id);

    TMemoryBuffer m_buffer;
    wxString m_password;
    int m_depth = 0;
};

// Access to a writer's memory buffer (the binary project writer puts its
// output there).
class TBufferedProjectFileWriter {
public:
    virtual ~TBufferedProjectFileWriter() = default;
    virtual TMemoryBuffer* GetBuffer() = 0;
    virtual const wxString* GetPath() = 0;
};

class TXMLStringWriter : public TXMLWriter, public TBufferedProjectFileWriter {
public:
    explicit TXMLStringWriter(uint64_t initialCapacity = kInitialCapacity) : TXMLWriter(initialCapacity) {}

    // Compresses (entry flag 0x01) and scrambles (0x02) the text in place;
    // false when either fails.
    bool Flush();
    bool Finish() override { return Flush(); }

    TMemoryBuffer* GetBuffer() override { return &m_buffer; }
    const wxString* GetPath() override { return &m_outputPath; }

private:
    wxString m_outputPath;
};

// Writes a new version of the file at the path the safe way
// (FileReplacement.h), keeping the previous one as ".bak" when asked: the
// file holds the old text until Close puts the whole new one in place.
class TXMLFileWriter : public TXMLWriter {
public:
    explicit TXMLFileWriter(const wxString& path, TReplaceBackup backup = kNoBackup);
    ~TXMLFileWriter() override;

    // Writes the buffer (scrambled with the password when flag 0x02 is set)
    // and puts the file in place; false when the file was not open or any
    // write, the sync, the close or the rename failed, so a caller never takes
    // a cut file for a saved one. The file is then as it was.
    bool Close();
    bool Finish() override { return Close(); }

    // Sends the buffer on once it holds more than 2 MiB, then starts an
    // element by name; the editor writes long definition files with it.
    void OpenTagFlushing(const wxString& name);

private:
    bool WriteOut();

    wxString m_outputPath;
    int m_scramblePosition = 0;
    bool m_failed = false;
    bool m_closed = false;
};
