/*
 * Builds, copies, edits and prints object filters, which are doubly linked chains of steps. The
 * link field and direction leading to a step are stored on the step before it. Editing calls
 * change a step in place; the text methods start at the step they are called on, whereas Depth and
 * RelativeDepth start at the root. The printed path is also the stored form: WriteXml writes it,
 * ReadXml hands it to the parser and SamePath compares it, so a change to its syntax affects saved
 * files and comparisons alike.
 */
#include "datalayer/TTesObjFilter.h"

#include <cstring>

#include "data/store/TTessarline.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "files/TXMLWriter.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

constexpr const char* kFilterElement = "ObjFilter";

int32_t FilterElementId() { return LookupXmlNameIdWx(wxString::FromCStr(kFilterElement)); }

// Leaves the operand slots at their defaults; the caller fills the one that valueType selects,
// because printing reads only that slot.
TObjFilterCondition MakeCondition(int32_t fieldId, int32_t op, int32_t valueType, uint32_t kind) {
    TObjFilterCondition c;
    c.kind = kind;
    c.fieldId = fieldId;
    c.valueType = valueType;
    c.op = op;
    return c;
}

// Table -1 gets its name even when root is null; other tables then give an empty name.
std::string ClassName(const TTessarline* root, int32_t tableIndex) {
    if (tableIndex == -1) return "eGame";
    return root ? root->GetClassNameE(tableIndex, false) : std::string();
}

void AppendConditionText(std::string& out, const TObjFilterCondition& c, const TTessarline* root) {
    const char* op = c.op == TObjFilterCondition::kNotEqual ? "!=" : "=";
    if (c.kind == TObjFilterCondition::kParentTable && c.valueType == 1) {
        out += "ParentTableID";
        out += op;
        // The parser reads a table's class name but no sign: -1 is eGame.
        const std::string name = c.intValue < 0 ? ClassName(root, c.intValue) : std::string();
        // An empty name falls back to the number: 5 prints "ParentTableID=5", while -1 prints
        // "ParentTableID=eGame".
        out += name.empty() ? std::to_string(c.intValue) : name;
        return;
    }
    // Field -1 comes only from "ParentTableID" with a value that makes it a
    // field test; written so, it reads back as the same condition.
    if (c.fieldId == -1) {
        out += "ParentTableID";
    } else {
        out += 'V';
        out += GetXmlName(c.fieldId);
    }
    out += op;
    switch (c.valueType) {
    case 0:
        out += c.boolValue ? "true" : "false";
        break;
    case 1:
        // A table name as the operand gives eGame's -1, which reads back only
        // as that name (the grammar has no sign).
        out += c.intValue == -1 ? std::string("eGame") : std::to_string(c.intValue);
        break;
    case 2:
        out += '\'';
        out += c.textValue.c_str();
        out += '\'';
        break;
    case 16:
        if (c.linkValue.IsEmpty()) {
            out += "empty";
        } else {
            // A link to object 12 of a table named eObjects prints as "(eObjects,12)".
            out += '(' + ClassName(root, c.linkValue.tableIndex) + ',' + std::to_string(c.linkValue.objectId) + ')';
        }
        break;
    default:
        break;
    }
}

} // namespace

TTesObjFilter::TTesObjFilter(const TTesObjFilter& other) { CopyStep(other); }

TTesObjFilter& TTesObjFilter::operator=(const TTesObjFilter& other) {
    if (this == &other) return *this;
    TTesObjFilter copy(other); // other may be a step of this chain
    DestroyFollowing();
    // CopyStep clears prev, so it is kept and put back; otherwise an assigned middle step would
    // lose touch with its owner.
    TTesObjFilter* keptPrev = prev;
    CopyStep(copy);
    prev = keptPrev;
    return *this;
}

// Leaves the step before as a proper end of chain, with no next and no link field.
// DestroyFollowing relies on this to make progress.
TTesObjFilter::~TTesObjFilter() {
    if (prev) {
        prev->linkField = 0;
        prev->next = nullptr;
    }
    DestroyFollowing();
}

// Copies the step and, step by step, the chain after it.
void TTesObjFilter::CopyStep(const TTesObjFilter& other) {
    root = other.root;
    isEmpty = other.isEmpty;
    table = other.table;
    linkField = other.linkField;
    forward = other.forward;
    relative = other.relative;
    conditions = other.conditions;
    combine = other.combine;
    recursion = other.recursion;
    // The old next is overwritten, not freed, so following steps must be gone before the call, as
    // operator= sees to.
    prev = nullptr;
    next = nullptr;
    TTesObjFilter* tail = this;
    for (const TTesObjFilter* from = other.next; from; from = from->next) {
        // Built empty and filled field by field, since the copy constructor would copy the whole
        // rest of the chain again for each step.
        TTesObjFilter* step = new TTesObjFilter();
        step->root = from->root;
        step->isEmpty = from->isEmpty;
        step->table = from->table;
        step->linkField = from->linkField;
        step->forward = from->forward;
        step->relative = from->relative;
        step->conditions = from->conditions;
        step->combine = from->combine;
        step->recursion = from->recursion;
        step->prev = tail;
        tail->next = step;
        tail = step;
    }
}

// From the end, so no destructor recurses through a long chain.
void TTesObjFilter::DestroyFollowing() {
    while (next) {
        // Called on A in a chain A, B, C: C goes first and its destructor clears B's next, then B
        // goes and clears A's next, which ends the loop. A's linkField becomes 0 as well.
        TTesObjFilter* last = next;
        while (last->next) last = last->next;
        delete last; // unhooks itself from the step before
    }
}

// Leaves prev alone, so a step inside a chain stays hooked to its owner. The direction flag also
// keeps its value; ResetTo sets it.
void TTesObjFilter::Reset() {
    DestroyFollowing();
    root = nullptr;
    isEmpty = true;
    table = 0;
    linkField = 0;
    relative = false;
    conditions.clear();
    combine = 0;
    recursion = 0;
}

void TTesObjFilter::ResetTo(TTessarline* newRoot, int32_t tableIndex, bool isRelative) {
    Reset();
    root = newRoot;
    // Reset has just marked the step empty, and both Depth and the path text stop at an empty
    // step.
    isEmpty = false;
    table = tableIndex;
    forward = true;
    relative = isRelative;
}

// Works from the end of the chain whichever step it is called on. For
// "\eScenes\VSceneObjects\eObjects" the eScenes step receives the field and the new step only its
// table. The returned step belongs to the chain, not to the caller.
TTesObjFilter* TTesObjFilter::AppendStep(int32_t linkFieldId, bool forwardLink, int32_t tableIndex) {
    TTesObjFilter* last = Last();
    last->DestroyFollowing();
    last->linkField = linkFieldId;
    last->forward = forwardLink;
    TTesObjFilter* step = new TTesObjFilter();
    step->root = last->root;
    step->isEmpty = false;
    step->table = tableIndex;
    step->prev = last;
    last->next = step;
    return step;
}

TTesObjFilter* TTesObjFilter::AppendChild(int32_t linkFieldId, int32_t tableIndex) {
    return AppendStep(linkFieldId, true, tableIndex);
}

TTesObjFilter* TTesObjFilter::AppendOwner(int32_t linkFieldId, int32_t tableIndex) {
    return AppendStep(linkFieldId, false, tableIndex);
}

// Keeps the conditions, whose field ids may not fit the new table; the log message is the only
// reaction.
void TTesObjFilter::SetTable(int32_t tableIndex) {
    if (!conditions.empty() && tableIndex != table && GetLogLevel() >= 1)
        Log(1, L"Existing constraints could be invalid.");
    table = tableIndex;
}

void TTesObjFilter::SetCondition(size_t index, const TObjFilterCondition& condition) {
    if (index >= conditions.size()) {
        if (GetLogLevel() >= 1) Log(1, L"Index out of bounds.");
        return;
    }
    conditions[index] = condition;
}

// An index past the end is ignored without a log entry, unlike in SetCondition.
void TTesObjFilter::RemoveCondition(size_t index) {
    if (index < conditions.size()) conditions.erase(conditions.begin() + static_cast<std::ptrdiff_t>(index));
}

void TTesObjFilter::AddBoolCondition(int32_t fieldId, int32_t op, bool value) {
    TObjFilterCondition c = MakeCondition(fieldId, op, 0, TObjFilterCondition::kField);
    c.boolValue = value;
    conditions.push_back(c);
}

void TTesObjFilter::AddIntCondition(int32_t fieldId, int32_t op, int32_t value) {
    AddIntConditionOfKind(fieldId, op, value, TObjFilterCondition::kField);
}

// With kParentTable the condition prints as "ParentTableID" and fieldId does not appear in the
// text.
void TTesObjFilter::AddIntConditionOfKind(int32_t fieldId, int32_t op, int32_t value, uint32_t kind) {
    TObjFilterCondition c = MakeCondition(fieldId, op, 1, kind);
    c.intValue = value;
    conditions.push_back(c);
}

void TTesObjFilter::AddTextCondition(int32_t fieldId, int32_t op, const TUtf8String& value) {
    TObjFilterCondition c = MakeCondition(fieldId, op, 2, TObjFilterCondition::kField);
    c.textValue = value;
    conditions.push_back(c);
}

void TTesObjFilter::AddLinkCondition(int32_t fieldId, int32_t op, const TObjectId& value) {
    TObjFilterCondition c = MakeCondition(fieldId, op, 16, TObjFilterCondition::kField);
    c.linkValue = value;
    conditions.push_back(c);
}

TTesObjFilter* TTesObjFilter::Root() {
    TTesObjFilter* step = this;
    while (step->prev) step = step->prev;
    return step;
}

const TTesObjFilter* TTesObjFilter::Root() const { return const_cast<TTesObjFilter*>(this)->Root(); }

TTesObjFilter* TTesObjFilter::Last() {
    TTesObjFilter* step = this;
    while (step->next) step = step->next;
    return step;
}

const TTesObjFilter* TTesObjFilter::Last() const { return const_cast<TTesObjFilter*>(this)->Last(); }

// Stops at the first empty step: the empty filter gives 0, a path of two tables 2.
int32_t TTesObjFilter::Depth() const {
    int32_t depth = 0;
    for (const TTesObjFilter* step = Root(); step && !step->isEmpty; step = step->next) ++depth;
    return depth;
}

// Counts 1 for being relative plus 1 for each owner link at the start of the chain, ending at the
// first forward link. Two owner links followed by a child link give 3.
int32_t TTesObjFilter::RelativeDepth() const {
    if (!relative) return 0;
    int32_t depth = 1;
    for (const TTesObjFilter* step = Root(); step && !step->isEmpty && step->next && !step->forward;
         step = step->next)
        ++depth;
    return depth;
}

// Built afresh per call: a filter from a definition file or a project may be
// of any length.
std::string TTesObjFilter::PathTextUtf8(const char* prefix) const {
    std::string out = prefix ? prefix : "";
    // A filter without a root of its own borrows the editor's for the table names.
    const TTessarline* names = root ? root : GetTessarline();
    // The empty filter reads back from the empty text only.
    for (const TTesObjFilter* step = this; step && !step->isEmpty; step = step->next) {
        if (step->relative) out += '.';
        // Only a negative recursion shows, as a doubled backslash; zero and positive values print
        // alike, so SamePath treats them as equal.
        out += step->recursion < 0 ? "\\\\" : "\\";
        out += ClassName(names, step->table);
        if (!step->conditions.empty()) {
            out += '(';
            for (size_t i = 0; i < step->conditions.size(); ++i) {
                // '&' joins conditions that must all hold, ',' those where one is enough.
                if (i > 0) out += step->combine == 1 ? '&' : ',';
                AppendConditionText(out, step->conditions[i], names);
            }
            out += ')';
        }
        // A forward link gives "\eScenes\VSceneObjects", an owner link
        // "\eObjects\..VSceneObjects". A next step reached without a field gets a visible marker
        // instead.
        if (step->linkField > 0) {
            out += step->forward ? "\\V" : "\\..V";
            out += GetXmlName(step->linkField);
        } else if (step->next) {
            out += "\\!NOLINK!";
        }
    }
    return out;
}

wxString TTesObjFilter::PathText(const char* prefix) const { return wxString::FromStdString(PathTextUtf8(prefix)); }

bool TTesObjFilter::SamePath(const TTesObjFilter& a, const TTesObjFilter& b) {
    return a.PathTextUtf8() == b.PathTextUtf8();
}

bool TTesObjFilter::ReadXml(const TXmlNode* node) {
    // rapidxml names carry a length and need not end in a zero byte, so the length is compared
    // before the bytes.
    if (!node || node->name_size() != std::strlen(kFilterElement) ||
        std::memcmp(node->name(), kFilterElement, node->name_size()) != 0)
        return false;
    return SetFromText(GetTessarline(), std::string(node->value(), node->value_size()));
}

void TTesObjFilter::WriteXml(TXMLWriter& writer) const {
    const int32_t id = FilterElementId();
    writer.OpenTag(id);
    writer.WriteElement(id, PathText());
}

// The filter class has copy operations but no move, so a growing list copies its filters and
// pointers to their later steps go stale.
void ObjFilterVectorPushBack(std::vector<TTesObjFilter>& list, const TTesObjFilter& filter) {
    list.push_back(filter);
}

void ObjFilterVectorErase(std::vector<TTesObjFilter>& list, size_t index) {
    if (index < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
}
