// The writer through which objects, values and tables write themselves into a
// project file. The file formats implement it (XML into a file or a string,
// and the binary tag tree); the object store only calls it. Element and
// attribute names are XML name ids. No operation reports a failure here.
#pragma once

#include <cstdint>
#include <vector>

class TUtf8String;
class TRect;
class TSprite;
class wxPoint;
struct TTextRecord;

class TProjectFileWriter {
public:
    virtual ~TProjectFileWriter() = default;

    // The file being written: its savegame flag and its data-version test
    // (a table or field belongs in the file only for its mode and versions).
    virtual bool GetFlag() const = 0;
    virtual bool IsInVersionRange(int32_t from, int32_t to) const = 0;

    // Indentation, "<" and the name of the id.
    virtual void OpenTag(int32_t id) = 0;
    // OpenTag followed by EndLine(true): an element whose content follows.
    virtual void BeginElement(int32_t id) = 0;
    virtual void WriteAttribute(int32_t id, int32_t value) = 0;
    virtual void WriteFloatAttribute(int32_t id, float value) = 0;
    virtual void WriteBoolAttribute(int32_t id, bool value) = 0;
    virtual void WriteTextAttribute(int32_t id, const TUtf8String& value) = 0;
    // "/>" without content; ">" and one level deeper with content.
    virtual void EndLine(bool hasContent) = 0;
    virtual void CloseOpenTag(int32_t id) = 0;

    virtual void WritePoint(int32_t id, const wxPoint& value) = 0;
    virtual void WriteRect(int32_t id, const TRect& value) = 0;
    virtual void WriteSprite(int32_t id, const TSprite& value) = 0;
    virtual void WriteRectList(int32_t id, const std::vector<TRect>& value) = 0;
    virtual void WriteSpriteList(int32_t id, const std::vector<TSprite>& value) = 0;
    virtual void WriteStringList(int32_t id, const std::vector<TUtf8String>& value) = 0;
    virtual void WritePointList(int32_t id, const std::vector<wxPoint>& value) = 0;
    virtual void WriteIntList(int32_t id, const std::vector<int32_t>& value) = 0;
    virtual void WriteFloatList(int32_t id, const std::vector<float>& value) = 0;
    virtual void WriteTextRecordList(int32_t id, const std::vector<TTextRecord>& value) = 0;
    virtual void WriteBoolList(int32_t id, const std::vector<bool>& value) = 0;
};
