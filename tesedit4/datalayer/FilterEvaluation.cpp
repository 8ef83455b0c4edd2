// Filters read against the data: tests, walks that collect objects, and the
// filter of an object's place in the ownership tree.

#include <cstring>
#include <utility>
#include <vector>

#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TTesObjFilter.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// Ownership nests far less deeply than this; data deeper than it (or a chain
// of parents that loops) is damaged, and the walk stops there.
constexpr size_t kMaxWalkDepth = 1024;

int32_t OwnerTable(const TTesObjRef& object) { return object.GetParent().GetRef().tableIndex; }

// The return value says whether the value type can be compared at all; the outcome of the
// comparison goes into equal. The types are 0 for bool, 1 for integer, 2 for text and 16 for a
// link.
bool ConditionValueEquals(const TObjFilterCondition& c, const TTesObjRef& object, bool& equal) {
    switch (c.valueType) {
    case 0:
        equal = object.GetBool(c.fieldId) == c.boolValue;
        return true;
    case 1: {
        // Stays -1 for a kind that is neither a field nor the parent table.
        int32_t value = -1;
        if (c.kind == TObjFilterCondition::kField)
            value = object.GetInt(c.fieldId);
        else if (c.kind == TObjFilterCondition::kParentTable)
            value = OwnerTable(object);
        equal = value == c.intValue;
        return true;
    }
    case 2: {
        const TUtf8String& text = object.GetString(c.fieldId);
        // An empty text equals nothing, not even an empty condition value, so a kNotEqual
        // condition holds for it.
        equal = text.HasText() && std::strcmp(text.c_str(), c.textValue.c_str()) == 0;
        return true;
    }
    case 16:
        equal = object.GetLink(c.fieldId).GetRef() == c.linkValue;
        return true;
    default:
        return false;
    }
}

} // namespace

// An empty object, a field of another type or a type that cannot be compared fails under every
// operator. With kNotEqual too, a field of the wrong type counts as failed and not as different.
bool TObjFilterCondition::Test(const TTesObjRef& object) const {
    if (object.IsEmpty()) return false;
    if (kind == kField && object.GetFieldType(fieldId) != valueType) return false;
    bool equal = false;
    if (!ConditionValueEquals(*this, object, equal)) return false;
    if (op == kEqual) return equal;
    if (op == kNotEqual) return !equal;
    // Any other operator holds as soon as the value could be compared, whatever the outcome.
    return true;
}

// Tests one object against one step: its table, the field that ties it to its owner, then the
// conditions. A step without conditions accepts each object that passes the first two.
bool TTesObjFilter::TestStep(const TTesObjRef& object) const {
    if (object.IsEmpty()) return false;
    if (object.GetRef().tableIndex != table) return false;
    // The tie between two steps is checked on the owned object. On a step that climbs, that is
    // this object and the step's own link field; after a forward step, it is the link field of the
    // step before.
    if (next && !forward && object.GetParentField() != linkField) return false;
    if (prev && prev->forward && object.GetParentField() != prev->linkField) return false;
    if (conditions.empty()) return true;
    size_t held = 0;
    for (const TObjFilterCondition& condition : conditions) {
        if (!condition.Test(object)) continue;
        // With combine 0 one condition that holds is enough. With combine 1 all must hold, which
        // the count after the loop decides.
        if (combine == 0) return true;
        ++held;
    }
    return combine == 1 && held == conditions.size();
}

// Checks an object by climbing its owners, without collecting anything. For forward steps A, B, C
// the object is tested against C, its parent against B and the grandparent against A. Running out
// of owners fails, because TestStep refuses an empty object.
bool TTesObjFilter::Matches(const TTesObjRef& object) const {
    TTesObjRef current = object;
    if (forward) {
        for (const TTesObjFilter* step = Last();; step = step->prev) {
            if (!step->TestStep(current)) return false;
            if (!step->prev || !step->prev->forward) return true;
            current = current.GetParent();
        }
    }
    // A climbing filter already lists its steps from the object upwards, so it is read from this
    // step on and ends at a forward step or at the last one.
    for (const TTesObjFilter* step = this;; step = step->next) {
        if (!step->TestStep(current)) return false;
        if (step->forward || !step->next) return true;
        current = current.GetParent();
    }
}

// One walk from a step with an object: the steps and objects on the current
// path, so that data whose links lead back to an object already on it end
// the branch instead of running on without end.
class TFilterWalk {
public:
    TFilterWalk(TObjectVector& out, int32_t orderMode) : m_out(out), m_orderMode(orderMode) {}

    void Walk(const TTesObjFilter* step, const TTesObjRef& object) {
        if (!step->TestStep(object)) return;
        // Step and object are compared as a pair, because a recursive filter may properly meet the
        // same object again at another step.
        if (OnPath(step, object.Get())) return;
        if (m_path.size() >= kMaxWalkDepth) {
            if (!m_reportedDepth && GetLogLevel() >= 0)
                Log(0, L"Object filter walk deeper than %d levels, stopped.", static_cast<int>(kMaxWalkDepth));
            m_reportedDepth = true;
            return;
        }
        // The entry is on the path only while its branch is followed. An object reached through
        // two separate branches is therefore walked twice and not mistaken for a loop.
        m_path.emplace_back(step, object.Get());
        Continue(step, object);
        m_path.pop_back();
    }

private:
    bool OnPath(const TTesObjFilter* step, const TTessarlineObject* object) const {
        for (const auto& entry : m_path)
            if (entry.first == step && entry.second == object) return true;
        return false;
    }

    void Continue(const TTesObjFilter* step, const TTesObjRef& object) {
        if (!step->next) {
            // On the last step, zero or less collects the object. A positive number goes back that
            // many steps, or to the first if there are fewer, and walks on from the same object:
            // with two steps and recursion 1, the object found by the second is tested against the
            // first again.
            if (step->recursion <= 0) {
                TObjectVector::PushBackRef(m_out, object, false);
                return;
            }
            const TTesObjFilter* anchor = step;
            for (int32_t i = 0; i < step->recursion && anchor->prev; ++i) anchor = anchor->prev;
            Walk(anchor, object);
            return;
        }
        // A negative number on a step before the last collects its object as well, and the walk
        // still goes on.
        if (step->recursion < 0) TObjectVector::PushBackRef(m_out, object, false);
        if (!step->forward) {
            Walk(step->next, object.GetParent());
            return;
        }
        const int32_t type = object.GetFieldType(step->linkField);
        // Type 16 holds one link and type 17 a list of them. An empty link needs no test here,
        // since TestStep refuses it.
        if (type == 16) {
            Walk(step->next, object.GetLink(step->linkField));
            return;
        }
        if (type == 17) {
            TObjectVector children;
            object.GetLinkObjects(step->linkField, m_orderMode == 1 ? 1 : 0, children);
            for (const TTesObjRef& child : children) Walk(step->next, child);
            return;
        }
        if (GetLogLevel() >= 0)
            Log(0, L"Invalid field-type (%s), expected link(s).", FieldTypeName(type).wc_str());
    }

    TObjectVector& m_out;
    int32_t m_orderMode;
    std::vector<std::pair<const TTesObjFilter*, const TTessarlineObject*>> m_path;
    bool m_reportedDepth = false;
};

void TTesObjFilter::CollectFromStep(TObjectVector& out, const TTesObjRef& object, int32_t orderMode) const {
    TFilterWalk(out, orderMode).Walk(this, object);
}

void TTesObjFilter::CollectObjects(TObjectVector& out, int32_t orderMode, bool fromFirst) const {
    const TTesObjFilter* start = Root();
    if (!fromFirst) {
        // Starts at the first step of the forward run that ends the filter: with A climbing and B
        // and C forward, that is B.
        start = Last();
        while (start->prev && start->prev->forward) start = start->prev;
    }
    // A root set in the filter goes before the open project.
    const TTessarline* data = start->root ? start->root : GetTessarline();
    if (!data) return;
    TFilterWalk walk(out, orderMode);
    // Index -1 stands for the single game object, so there is no table to list.
    if (start->table == -1) {
        walk.Walk(start, data->GetGameObject());
        return;
    }
    TObjectVector objects;
    data->GetObjects(start->table, objects, orderMode != 0);
    // A filter of one table and nothing else is the table's objects.
    const bool wholeTable = !start->next && !start->prev && start->recursion <= 0 && start->conditions.empty();
    // Needs an empty output, because the move below replaces its contents, while the walk adds to
    // them.
    if (wholeTable && out.empty()) {
        std::erase_if(objects, [](const TTesObjRef& object) { return object.IsEmpty(); });
        out = std::move(objects);
        return;
    }
    out.reserve(out.size() + objects.size());
    for (const TTesObjRef& object : objects)
        if (!object.IsEmpty()) walk.Walk(start, object);
}

// Climbs from the start object through the steps that are not forward, and hands over to a walk at
// the first forward one. True means that the climb held, not that objects were found. If a test
// fails on the way, the output is left as it was.
bool TTesObjFilter::ResolveTarget(TObjectVector& out, const TTesObjRef& start, int32_t orderMode) const {
    TTesObjRef current = start;
    for (const TTesObjFilter* step = Root();; step = step->next) {
        if (current.IsEmpty() || !step->TestStep(current)) return false;
        if (step->forward) {
            TFilterWalk(out, orderMode).Walk(step, current);
            return true;
        }
        // A filter that only climbs ends here with true and adds nothing to the output.
        if (!step->next) return true;
        current = current.GetParent();
    }
}

bool TTesObjFilter::HasTargets(const TTesObjRef& start) const {
    TObjectVector found;
    ResolveTarget(found, start, 0);
    // The list is asked and not the return value, which can be true with nothing collected.
    return !found.empty();
}

// Builds the forward filter that leads from the topmost owner down to the object. The result is
// allocated with new and passes to the caller; an empty object gives null.
TTesObjFilter* TTesObjFilter::FromObject(const TTesObjRef& object) {
    std::vector<TTesObjRef> chain;
    TTesObjRef current = object;
    while (!current.IsEmpty() && current.GetRef().tableIndex >= 0 && chain.size() < kMaxWalkDepth) {
        chain.push_back(current);
        current = current.GetParent();
    }
    // The loop above stops before the game object because its index is negative, so it is added
    // here as the top of the chain.
    if (!current.IsEmpty() && current.GetRef().tableIndex == -1) chain.push_back(current);
    if (chain.empty()) return nullptr;
    TTesObjFilter* filter = new TTesObjFilter();
    filter->ResetTo(GetTessarline(), chain.back().GetRef().tableIndex, false);
    // The chain runs from the object upwards, so it is read backwards. With three entries the
    // filter starts from entry 2, then entries 1 and 0 are appended; with one entry nothing is.
    for (size_t i = chain.size() - 1; i-- > 0;)
        filter->AppendChild(chain[i].GetParentField(), chain[i].GetRef().tableIndex);
    return filter;
}
