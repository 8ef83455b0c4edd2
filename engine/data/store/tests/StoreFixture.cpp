/*
 * Builds the shared test data root and its helpers. Names are registered first, then tables are
 * added in index order, then the schema is declared, and only then are scenes and objects created
 * through the root. The log capture redirects the process-wide log into a temporary file and reads
 * it back on demand.
 */
#include "StoreFixture.h"

#include <cstring>

#include "data/store/TTypeGroup.h"

namespace storetest {

namespace {

struct Name {
    int32_t id;
    const char* name;
};

const Name kNames[] = {
    {kGameXml, "TestGame"},
    {kScenesXml, "Scenes"},
    {kSceneXml, "Scene"},
    {kObjectsXml, "Objects"},
    {kObjectXml, "Object"},
    {kValuesXml, "Values"},
    {kValueXml, "Value"},
    {kActiveTextsXml, "ActiveTexts"},
    {kActiveTextXml, "ActiveText"},
    {kSceneObjects, "SceneObjects"},
    {kWidth, "Width"},
    {kScale, "Scale"},
    {kTitle, "Title"},
    {kMusic, "Music"},
    {kOrigin, "Origin"},
    {kBounds, "Bounds"},
    {kVisible, "Visible"},
    {kBackground, "Background"},
    {kTags, "Tags"},
    {kNumbers, "Numbers"},
    {kWeights, "Weights"},
    {kCorners, "Corners"},
    {kAreas, "Areas"},
    {kFrames, "Frames"},
    {kSounds, "Sounds"},
    {kTexts, "Texts"},
    {kFlags, "Flags"},
    {kMainObject, "MainObject"},
    {kVisitors, "Visitors"},
    {kTarget, "Target"},
    {kChildren, "Children"},
    {kPart, "Part"},
    {kSize, "Size"},
    {kGameTitle, "GameTitle"},
    {kStartScene, "StartScene"},
    {kGameScenes, "GameScenes"},
    {kValueInt, "ValueInt"},
    {kTextSavedObject, "TextSavedObject"},
    {kValueFloat, "ValueFloat"},
    {kConditionConditions, "ConditionConditions"},
    {kComponentLinks, "ComponentLinks"},
};

// Linear search through the table. Ids between the named ones still need a name, so 111, which has
// no entry, gets "Filler".
const char* NameOf(int32_t id) {
    for (const Name& n : kNames)
        if (n.id == id) return n.name;
    return "Filler";
}

// Adds a field with both version bounds open at -1, so it exists whatever version is declared. A
// link table of -2 stands for no table named.
void Field(TTypeGroup* group, int32_t id, int32_t type, int32_t linkTable = -2) {
    TFieldDef def;
    def.InitRange(id, type, linkTable, -1, -1);
    group->AddField(def);
}

} // namespace

// The static flag makes later calls return at once, so every fixture and root may call this
// freely. Built-in names go in first, then each id from 100 to 961 inclusive. The flag is a plain
// bool, so the first call belongs on one thread.
void RegisterTestNames() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterBuiltinXmlNames();
    for (int32_t id = 100; id <= kLastXml; ++id)
        AddXMLName(NameOf(id), id);
}

// The indexes passed to AddTable follow the enum in the header, and DeclareSchema looks the groups
// up by the same indexes, so the tables must exist before it runs.
TestRoot::TestRoot() : TTessarline(new TTypeGroup(this, kGameXml, -1, -1, -1), kDataVersion) {
    RegisterTestNames();
    ReserveTables(kTestTables);
    AddTable(kScenesXml, kScenes, L"eScenes", L"Scene", L"Scenes",
             new TTypeGroup(this, kSceneXml, kScenes, -1, -1), -1, false);
    AddTable(kObjectsXml, kObjects, L"eObjects", L"Object", L"Objects",
             new TTypeGroup(this, kObjectXml, kObjects, -1, -1), -1, false);
    AddTable(kValuesXml, kValues, L"eValues", L"Value", L"Values",
             new TTypeGroup(this, kValueXml, kValues, -1, -1), -1, false);
    // Unlike the other tables, this one has savegame storage and passes a field id, the link to
    // its data object, where the others pass -1.
    AddTable(kActiveTextsXml, kActiveTexts, L"eActiveTexts", L"ActiveText", L"ActiveTexts",
             new TTypeGroup(this, kActiveTextXml, kActiveTexts, kStorageSavegame, -1, -1, -1, -1),
             kTextSavedObject, false);
    DeclareSchema(kDataVersion);
    ClearData();
}

// Does nothing when the version is already the declared one. Otherwise each group is reset before
// its fields are added, and the version is recorded last, which is what lets the early return work
// on the next call.
void TestRoot::DeclareSchema(int32_t version) {
    if (version == GetDeclaredSchemaVersion()) return;
    PrepareFieldDirectory(kLastXml);
    TTypeGroup* game = GetGameTypeGroup();
    game->Reset(version, kDataVersion);
    Field(game, kGameTitle, kTypeString);
    Field(game, kStartScene, kTypeLink);
    Field(game, kGameScenes, kTypeLinkList, kScenes);

    TTypeGroup* scene = GetTableSchema(kScenes);
    scene->Reset(version, kDataVersion);
    Field(scene, kSceneObjects, kTypeLinkList, kObjects);
    // Pairs of field id and type. The link fields here name no table and so refer to objects,
    // while kSceneObjects above names kObjects and owns them.
    const int32_t plain[][2] = {{kWidth, kTypeInt},         {kScale, kTypeFloat},
                                {kTitle, kTypeString},      {kMusic, kTypePath},
                                {kOrigin, kTypePoint},      {kBounds, kTypeRect},
                                {kVisible, kTypeBool},      {kBackground, kTypeSprite},
                                {kTags, kTypeStringList},   {kNumbers, kTypeIntList},
                                {kWeights, kTypeFloatList}, {kCorners, kTypePointList},
                                {kAreas, kTypeRectList},    {kFrames, kTypeSpriteList},
                                {kSounds, kTypePathList},   {kTexts, kTypeRecordList},
                                {kFlags, kTypeBoolList},    {kMainObject, kTypeLink},
                                {kVisitors, kTypeLinkList}, {kComponentLinks, kTypeLinkList}};
    for (const auto& f : plain)
        Field(scene, f[0], f[1]);

    TTypeGroup* object = GetTableSchema(kObjects);
    object->Reset(version, kDataVersion);
    Field(object, kTarget, kTypeLink);
    Field(object, kChildren, kTypeLinkList, kObjects);
    Field(object, kPart, kTypeLink);
    Field(object, kSize, kTypeInt);

    TTypeGroup* value = GetTableSchema(kValues);
    value->Reset(version, kDataVersion);
    Field(value, kValueInt, kTypeInt);
    Field(value, kValueFloat, kTypeFloat);

    TTypeGroup* active = GetTableSchema(kActiveTexts);
    active->Reset(version, kDataVersion);
    // Set is used instead of the Field helper because this field needs savegame storage, which the
    // helper has no parameter for.
    TFieldDef saved;
    saved.Set(kTextSavedObject, kTypeLink, kStorageSavegame, -1, -1, -1, -1, -2);
    active->AddField(saved);
    SetDeclaredSchemaVersion(version);
}

// The new scene hangs in the game object's scene list, so it has an owner from the start.
TTesObjRef TestRoot::Scene(const char* name) {
    TTesObjRef scene = Create(kScenes, GetGameObject(), kGameScenes);
    scene.SetName(U(name));
    return scene;
}

TTesObjRef TestRoot::Object(const TTesObjRef& scene, const char* name) {
    TTesObjRef object = Create(kObjects, scene, kSceneObjects);
    object.SetName(U(name));
    return object;
}

TUtf8String U(const char* text) {
    return TUtf8String::FromCStr(text);
}

std::string Narrow(const wxString& text) {
    return text.ToUtf8();
}

LogCapture::LogCapture() : m_file(std::tmpfile()) {
    SetLogFile(m_file);
}

// The log is detached before the file is closed, or later messages would go to a closed stream. It
// is set to null, not to the file used before, so captures must not be nested.
LogCapture::~LogCapture() {
    SetLogFile(nullptr);
    std::fclose(m_file);
}

// The stream is both written and read, and C requires a flush or a seek when switching between the
// two. Seeking back to the end lets the next messages append after the text already captured.
// Reading goes in chunks: 5000 bytes arrive as 4096, then 904, then 0 ends the loop.
std::string LogCapture::Text() {
    std::fflush(m_file);
    std::rewind(m_file);
    std::string text;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), m_file)) > 0)
        text.append(chunk, n);
    std::fseek(m_file, 0, SEEK_END);
    return text;
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
int LogCapture::Count(const std::string& part) {
    std::string text = Text();
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace storetest
