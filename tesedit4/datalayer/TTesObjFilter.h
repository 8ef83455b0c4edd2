// An object filter: a chain of steps over tables, each with optional
// conditions, linked by a field walked from owner to child (forward) or from
// child to owner. Written as path texts such as "\eScenes\VSceneObjects\eObjects".
// The filter itself is its first step; every later step is owned by the step
// before it, and copies are deep.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/store/TObjectId.h"
#include "files/XmlDocument.h"
#include "platform/TUtf8String.h"

class TObjectVector;
class TTesObjRef;
class TTessarline;
class TXMLWriter;
class wxString;

struct TObjFilterCondition {
    enum : uint32_t { kField = 0, kParentTable = 1 };
    enum : int32_t { kEqual = 0, kNotEqual = 1 };

    uint32_t kind = kField;
    int32_t fieldId = -1;
    int32_t valueType = 0; // 0 bool, 1 int, 2 text, 16 link
    int32_t op = kEqual;
    bool boolValue = false;
    int32_t intValue = 0;
    TUtf8String textValue;
    TObjectId linkValue;

    bool Test(const TTesObjRef& object) const;
};

class TTesObjFilter {
public:
    TTesObjFilter() = default;
    TTesObjFilter(const TTesObjFilter& other);
    TTesObjFilter& operator=(const TTesObjFilter& other);
    ~TTesObjFilter();

    // Texts. Parse starts from the empty filter; an invalid text logs
    // "Invalid path \"...\"", returns false and keeps the completed steps.
    bool Parse(TTessarline* root, const std::string& text) { return SetFromText(root, text); }
    bool SetFromText(TTessarline* root, const std::string& text);
    // Only an "ObjFilter" element; its text is parsed over the editor's root.
    bool ReadXml(const TXmlNode* node);
    void WriteXml(TXMLWriter& writer) const;
    wxString PathText(const char* prefix = nullptr) const;
    std::string PathTextUtf8(const char* prefix = nullptr) const;
    static bool SamePath(const TTesObjFilter& a, const TTesObjFilter& b);

    // Building and editing.
    void Init(TTessarline* root, int32_t tableIndex) { ResetTo(root, tableIndex, false); }
    void Reset();
    void ResetTo(TTessarline* root, int32_t tableIndex, bool relative);
    // Called on the last step: links it to a new step on the table.
    TTesObjFilter* AppendChild(int32_t linkFieldId, int32_t tableIndex);
    TTesObjFilter* AppendOwner(int32_t linkFieldId, int32_t tableIndex);
    void SetTable(int32_t tableIndex);
    void AddCondition(const TObjFilterCondition& condition) { conditions.push_back(condition); }
    void SetCondition(size_t index, const TObjFilterCondition& condition);
    void RemoveCondition(size_t index);
    void AddBoolCondition(int32_t fieldId, int32_t op, bool value);
    void AddIntCondition(int32_t fieldId, int32_t op, int32_t value);
    void AddIntConditionOfKind(int32_t fieldId, int32_t op, int32_t value, uint32_t kind);
    void AddTextCondition(int32_t fieldId, int32_t op, const TUtf8String& value);
    void AddLinkCondition(int32_t fieldId, int32_t op, const TObjectId& value);

    // The chain.
    TTesObjFilter* Root();
    const TTesObjFilter* Root() const;
    TTesObjFilter* Last();
    const TTesObjFilter* Last() const;
    TTesObjFilter* Prev() const { return prev; }
    TTesObjFilter* Next() const { return next; }
    int32_t TargetTable() const { return Last()->table; }
    int32_t Depth() const;
    int32_t RelativeDepth() const;

    // Evaluation (nothing changes). Order modes: 0 stored order, 1 sorted
    // tables and lists, 2 sorted tables, lists in stored order.
    bool TestStep(const TTesObjRef& object) const;
    bool Matches(const TTesObjRef& object) const;
    void CollectObjects(TObjectVector& out, int32_t orderMode, bool fromFirst) const;
    void CollectFromStep(TObjectVector& out, const TTesObjRef& object, int32_t orderMode) const;
    bool ResolveTarget(TObjectVector& out, const TTesObjRef& start, int32_t orderMode) const;
    bool HasTargets(const TTesObjRef& start) const;
    // The path from the top of the ownership tree down to the object; null
    // for an empty handle. The caller owns the result.
    static TTesObjFilter* FromObject(const TTesObjRef& object);

    TTessarline* root = nullptr;
    bool isEmpty = true;
    int32_t table = 0;
    int32_t linkField = 0;
    bool forward = true;
    bool relative = false;
    std::vector<TObjFilterCondition> conditions;
    int32_t combine = 0; // 0 any condition, 1 all
    int32_t recursion = 0;

private:
    friend class TFilterParser;
    friend class TFilterWalk;

    TTesObjFilter* AppendStep(int32_t linkFieldId, bool forwardLink, int32_t tableIndex);
    void DestroyFollowing();
    void CopyStep(const TTesObjFilter& other);

    TTesObjFilter* prev = nullptr;
    TTesObjFilter* next = nullptr;
};

// Lists of filters keep deep copies.
void ObjFilterVectorPushBack(std::vector<TTesObjFilter>& list, const TTesObjFilter& filter);
void ObjFilterVectorErase(std::vector<TTesObjFilter>& list, size_t index);
