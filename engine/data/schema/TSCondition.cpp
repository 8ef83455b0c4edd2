#include "data/schema/TSCondition.h"

#include <cstring>

#include "data/schema/ConditionScript.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TTessarline.h"
#include "platform/Log.h"
#include "platform/wxString.h"

namespace {

// Where one entry of a condition's entry list leads.
enum class EntryKind {
    kScript,   // no link at all: the settings text is a Lua chunk
    kNothing,  // the any-link or a removed object: contributes nothing
    kDangling, // the linked object no longer exists
    kObject,
};

struct Entry {
    EntryKind kind = EntryKind::kNothing;
    TTesObjRef object;
};

// The store's placeholder read cannot tell a slot that never had a link from
// one whose object was deleted; the link record can. A deleted value's
// comparison text must never run as a script.
Entry ResolveEntry(const TTessarline& root, const TLink& link) {
    Entry entry;
    if (link.IsAny()) return entry;
    if (link.target.objectId == -1) {
        entry.kind = EntryKind::kScript;
        return entry;
    }
    TTessarlineObject* object = root.FindObject(link.target);
    if (!object) {
        entry.kind = EntryKind::kDangling;
        return entry;
    }
    if (object->IsEmpty()) return entry;
    entry.kind = EntryKind::kObject;
    entry.object = TTesObjRef(object);
    return entry;
}

bool CompareValue(int32_t value, const TUtf8String* settings) {
    const char* text = settings ? settings->c_str() : "";
    if (std::strlen(text) < 2) return value == 0;
    int32_t number = ParseDecimal(text + 2);
    switch (text[0]) {
    case '0':
        return value == number;
    case '1':
        return value != number;
    case '2':
        return value <= number;
    case '3':
        return value < number;
    case '4':
        return value >= number;
    case '5':
        return value > number;
    default:
        return true;
    }
}

// False when the entry is left out of the combination.
bool RunScriptEntry(const TUtf8String& chunk, bool& result) {
    TConditionScriptRunner* runner = GetConditionScriptRunner();
    if (!runner) {
        if (GetLogLevel() >= 1) Log(1, L"Condition script not run, no Lua state: %s", chunk.ToWx().wc_str());
        return false;
    }
    TConditionScriptRunner::Result outcome = runner->RunConditionChunk(chunk, result);
    if (outcome == TConditionScriptRunner::kNotBoolean && GetLogLevel() >= 0)
        Log(0, L"Action part '%s' must return a boolean", chunk.ToWx().wc_str());
    return outcome == TConditionScriptRunner::kBoolean;
}

wxString DescribeChain(const TObjectVector& guard, const TTesObjRef& closing) {
    wxString chain;
    for (const TTesObjRef& element : guard)
        chain += wxString::Format(L"'%s' (id: %d) - ", element.GetName().ToWx().wc_str(),
                                  element.GetRef().objectId);
    chain += wxString::Format(L"'%s' (id: %d)", closing.GetName().ToWx().wc_str(), closing.GetRef().objectId);
    return chain;
}

bool GuardHolds(const TObjectVector& guard, const TTesObjRef& condition) {
    for (const TTesObjRef& element : guard)
        if (element == condition) return true;
    return false;
}

// The entries' results as they combine: no result is false, one result is
// itself whatever the operator, more combine by the operator.
class TResults {
public:
    void Add(bool value) {
        ++m_count;
        m_any = m_any || value;
        m_all = m_all && value;
    }
    bool Combine(int32_t op) const {
        if (m_count <= 1) return m_count == 1 && m_any;
        if (op == 1) return m_any;
        return op == 0 && m_all;
    }

private:
    int m_count = 0;
    bool m_any = false;
    bool m_all = true;
};

// A list field of the condition in place; null when its schema lacks it.
template <typename T> const T* ListField(TTessarlineObject* object, int32_t field, int32_t type) {
    TTypeGroup* group = object->GetSchema();
    const TFieldDef* def = group ? group->HasField(field) : nullptr;
    if (!def || def->type != type) return nullptr;
    return static_cast<const T*>(object->GetFieldAddress(def));
}

} // namespace

bool TSCondition::Evaluate() const {
    TObjectVector guard;
    return EvaluateGuarded(guard);
}

bool TSCondition::EvaluateGuarded(TObjectVector& guard) const {
    if (IsEmpty()) return true;
    if (GetBool(xn::ConditionIsVariable)) return GetBool(xn::ConditionValue);
    if (GuardHolds(guard, *this)) {
        if (GetLogLevel() >= 1) {
            const TTesObjRef& outer = guard.front();
            Log(1, L"Tried to evaluate condition '%s' (id: %d) which has a cyclic reference: %s",
                outer.GetName().ToWx().wc_str(), outer.GetRef().objectId,
                DescribeChain(guard, *this).wc_str());
        }
        return false;
    }
    guard.push_back(*this);
    bool result = EvaluateEntries(guard);
    guard.pop_back();
    return GetBool(xn::ConditionReturnNegate) ? !result : result;
}

bool TSCondition::EvaluateEntries(TObjectVector& guard) const {
    TTessarlineObject* self = Get();
    TTessarline* root = GetRoot();
    // The slots stay where they are, but a script entry or a nested
    // condition may change the lists in them: sizes are checked every time.
    const TLinkList* links = ListField<TLinkList>(self, xn::ConditionConditions, kTypeLinkList);
    const TBoolList* negations = ListField<TBoolList>(self, xn::ConditionConditionsNegate, kTypeBoolList);
    const TStringList* settings = ListField<TStringList>(self, xn::ConditionSettings, kTypeStringList);
    if (!links) return TResults().Combine(0);

    // More settings than entries: an entry was taken out of the list after
    // its settings were written, so the texts no longer line up with the
    // entries and none of them may run as a script.
    bool inStep = !settings || settings->size() <= links->size();
    if (!inStep && GetLogLevel() >= 1)
        Log(1, L"Condition '%s' (id: %d) has more settings than entries; its script entries are skipped",
            TTesObjRef::GetName().ToWx().wc_str(), GetRef().objectId);

    TResults results;
    for (size_t n = 0; n < links->size(); ++n) {
        Entry entry = ResolveEntry(*root, (*links)[n]);
        const TUtf8String* text = settings && n < settings->size() ? &(*settings)[n] : nullptr;
        if (entry.kind == EntryKind::kScript) {
            bool value = false;
            if (inStep && text && text->HasText() && RunScriptEntry(TUtf8String(*text), value))
                results.Add(value);
        } else if (entry.kind == EntryKind::kDangling) {
            results.Add(false);
        } else if (entry.kind == EntryKind::kObject && entry.object.GetRef().tableIndex == eConditions) {
            bool value = TSCondition(entry.object).EvaluateGuarded(guard);
            bool negate = negations && n < negations->size() && (*negations)[n];
            results.Add(negate ? !value : value);
        } else if (entry.kind == EntryKind::kObject && entry.object.GetRef().tableIndex == eValues) {
            results.Add(CompareValue(entry.object.GetInt(xn::ValueInt), text));
        }
    }
    return results.Combine(GetInt(xn::ConditionOperator));
}

bool TSCondition::SetValue(bool value) {
    if (IsEmpty() || !GetBool(xn::ConditionIsVariable)) return false;
    if (GetBool(xn::ConditionValue) == value) return false;
    SetBool(xn::ConditionValue, value, kSetChanged);
    return true;
}
