// A small data root for the store's tests: scenes that own a list of objects,
// objects that refer to each other and own children, values with the paired
// int and float fields, and active texts bound to their data objects. Also a
// log capture and a writer that records what it is asked to write.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/store/TProjectFileWriter.h"
#include "data/store/TTable.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "data/store/XmlNames.h"
#include "platform/Log.h"

namespace storetest {

// Table indexes.
enum : int32_t { kScenes = 0, kObjects = 1, kValues = 2, kActiveTexts = 3, kTestTables = 4 };

// XML name ids: tables, object elements and fields. Ids the store itself
// treats specially keep their real numbers (328, 805, 624, 844, 901).
enum : int32_t {
    kGameXml = 100,
    kScenesXml = 101,
    kSceneXml = 102,
    kObjectsXml = 103,
    kObjectXml = 104,
    kValuesXml = 105,
    kValueXml = 106,
    kActiveTextsXml = 107,
    kActiveTextXml = 108,
    // Scene fields.
    kSceneObjects = 110, // owning list of objects
    kWidth = 112,
    kScale = 113,
    kTitle = 114,
    kMusic = 115,
    kOrigin = 116,
    kBounds = 117,
    kVisible = 118,
    kBackground = 119,
    kTags = 120,
    kNumbers = 121,
    kWeights = 122,
    kCorners = 123,
    kAreas = 124,
    kFrames = 125,
    kSounds = 126,
    kTexts = 127,
    kFlags = 128,
    kMainObject = 129, // referring link to an object
    kVisitors = 130,   // referring list of objects
    // Object fields.
    kTarget = 131,   // referring link
    kChildren = 132, // owning list of objects
    kPart = 133,     // owning link to an object
    kSize = 134,
    // Game object fields.
    kGameTitle = 141,
    kStartScene = 142, // referring link to a scene
    kGameScenes = 143, // owning list of scenes
    kValueInt = 328,
    kTextSavedObject = 624,
    kValueFloat = 805,
    kConditionConditions = 844,
    kComponentLinks = 901,
    kLastXml = 961,
};

constexpr int32_t kDataVersion = 209;

// Registers the built-in names and the test schema's names once per process.
void RegisterTestNames();

class TestRoot : public TTessarline {
public:
    TestRoot();
    void DeclareSchema(int32_t version) override;

    TTesObjRef Create(int32_t table, const TTesObjRef& parent = TTesObjRef(), int32_t field = -1) {
        return CreateObject(table, parent, field, true);
    }
    TTesObjRef Scene(const char* name = "scene");
    TTesObjRef Object(const TTesObjRef& scene, const char* name);
};

TUtf8String U(const char* text);
std::string Narrow(const wxString& text);

// Sends the log into a temporary file for the life of the capture.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    std::string Text();
    bool Contains(const std::string& part) { return Text().find(part) != std::string::npos; }
    int Count(const std::string& part);

private:
    FILE* m_file;
};

// Keeps the process-wide log level for one scope.
class LogLevelScope {
public:
    explicit LogLevelScope(int level) : m_old(GetLogLevel()) { SetLogLevel(level); }
    ~LogLevelScope() { SetLogLevel(m_old); }

private:
    int m_old;
};

// Records each call as one line, names given by XML name.
class RecordingWriter : public TProjectFileWriter {
public:
    std::vector<std::string> lines;
    bool savegame = false;
    int32_t version = kDataVersion;

    bool GetFlag() const override { return savegame; }
    bool IsInVersionRange(int32_t from, int32_t to) const override {
        return version >= from && (to == -1 || version < to);
    }
    void OpenTag(int32_t id) override { Add("open " + Name(id)); }
    void BeginElement(int32_t id) override { Add("begin " + Name(id)); }
    void WriteAttribute(int32_t id, int32_t v) override { Add(Name(id) + "=" + std::to_string(v)); }
    void WriteFloatAttribute(int32_t id, float v) override { Add(Name(id) + "=" + std::to_string(v)); }
    void WriteBoolAttribute(int32_t id, bool v) override { Add(Name(id) + "=" + (v ? "T" : "F")); }
    void WriteTextAttribute(int32_t id, const TUtf8String& v) override { Add(Name(id) + "=" + v.c_str()); }
    void EndLine(bool content) override { Add(content ? ">" : "/>"); }
    void CloseOpenTag(int32_t id) override { Add("close " + Name(id)); }
    void WritePoint(int32_t id, const wxPoint&) override { Add("point " + Name(id)); }
    void WriteRect(int32_t id, const TRect&) override { Add("rect " + Name(id)); }
    void WriteSprite(int32_t id, const TSprite&) override { Add("sprite " + Name(id)); }
    void WriteRectList(int32_t id, const std::vector<TRect>&) override { Add("rects " + Name(id)); }
    void WriteSpriteList(int32_t id, const std::vector<TSprite>&) override { Add("sprites " + Name(id)); }
    void WriteStringList(int32_t id, const std::vector<TUtf8String>&) override { Add("strings " + Name(id)); }
    void WritePointList(int32_t id, const std::vector<wxPoint>&) override { Add("points " + Name(id)); }
    void WriteIntList(int32_t id, const std::vector<int32_t>&) override { Add("ints " + Name(id)); }
    void WriteFloatList(int32_t id, const std::vector<float>&) override { Add("floats " + Name(id)); }
    void WriteTextRecordList(int32_t id, const std::vector<TTextRecord>&) override {
        Add("records " + Name(id));
    }
    void WriteBoolList(int32_t id, const std::vector<bool>&) override { Add("bools " + Name(id)); }

private:
    static std::string Name(int32_t id) { return GetXmlName(id); }
    void Add(const std::string& line) { lines.push_back(line); }
};

// One data root per test.
class StoreTest : public testing::Test {
protected:
    StoreTest() { RegisterTestNames(); }
    TestRoot root;
};

} // namespace storetest
