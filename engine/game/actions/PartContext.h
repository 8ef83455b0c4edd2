#pragma once

// Inside the action interpreter: what one execution of a part sees, the
// dispatch of a part by its command id and the helpers the built-in parts
// share. Each file of built-in parts adds its parts to the dispatch table.
// A part tells the step loop through three flags: wait (run this part again
// next frame), noAdvance (it moved the position itself) and elseReached (a
// false If landed on an Else or ElseIf, which the loop must execute rather
// than skip). Not for use outside this library; main thread only.

#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "game/actions/PartDeclarations.h"
#include "game/actions/TGAction.h"
#include "platform/wxString.h"

#include <array>
#include <cstdint>

struct TPartContext {
    TGAction& action;
    int32_t delta;
    const TObjectVector& parts;
    // Never null while a part executes: the step loop makes one context
    // for the step and points it at each part in turn.
    const TTesObjRef* current;
    int32_t& position;
    const TTesObjRef& game;
    bool skip;
    bool& wait;
    bool& noAdvance;
    bool& elseReached;
    TActionSkipRecord* record;
    // Parts run in place of a RunActionPart part, counted from the part the
    // loop executes.
    int32_t depth = 0;

    const TTesObjRef& Part() const { return *current; }
    int32_t Int(int32_t field) const { return current->GetInt(field); }
    // A link that names a missing object reads as empty, and is logged.
    TTesObjRef Link(int32_t field) const {
        TTesObjRef target = current->GetLink(field);
        if (target.IsNull()) action.ReportMissingLink(*current, field);
        return target;
    }
    // The object a link of the part names, without taking a reference: for
    // reads and a last write that call nothing in between. Inline, since
    // most parts read one or two links: the link is read once, from its slot
    // (GetLinkRef's any-link stands only for an empty part, which names
    // nothing); an empty one (most parts leave their second link empty) names
    // nothing that could be missing, so only a target the game does not have
    // goes on to the report.
    [[gnu::always_inline]] TTessarlineObject* LinkedObject(int32_t field) const {
        TTessarlineObject* part = current->Get();
        if (part == nullptr || part->IsEmpty()) return nullptr;
        void* slot = part->GetValue(field, kTypeLink);
        const TLink& link = slot ? *static_cast<const TLink*>(slot) : *AsLinkValue(nullptr);
        const TTessarline* root = part->GetRoot();
        if (link.IsAny()) return root->GetAnyObjectPtr();
        if (link.target.IsEmpty()) return nullptr;
        TTessarlineObject* target = root->FindObject(link.target);
        if (target == nullptr) action.ReportMissingLink(*current, field);
        return target;
    }
    // The run's active-action object.
    TTesObjRef& Active() const { return action; }
    bool Started() const { return action.GetBool(xn::ActionActionPartStarted); }
    void SetStarted(bool started) const { action.SetBool(xn::ActionActionPartStarted, started, kSetChanged); }
    wxString ActionName() const { return action.ActionRef.GetName().ToWx(); }
    int32_t ActionId() const { return action.ActionRef.GetRef().objectId; }
};

using TPartFunction = void (*)(TPartContext&);

// A built-in part: its behaviour, and its name and the kinds of object its
// links may name (PartDeclarations.h).
struct TPartCase {
    TPartFunction function = nullptr;
    TPartDeclaration declaration;
};

// Built-in behaviour of the ids 5 to 178, by id - 5; no function: the id
// takes the registered-part path.
inline constexpr int32_t kFirstCase = 5;
inline constexpr int32_t kLastCase = 178;
using TPartTable = std::array<TPartCase, kLastCase - kFirstCase + 1>;

// The label is the part's name in the editor's English texts; the kinds
// are those its code reads the Link and the AltLink as (none: not read).
inline void SetCase(TPartTable& table, int32_t command, TPartFunction function, const wchar_t* label,
                    TLinkKinds link = {}, TLinkKinds altLink = {}) {
    table[static_cast<size_t>(command - kFirstCase)] = {function, {label, link, altLink, {}}};
}

// The choices of the part's number fields, beside its code like its links;
// static arrays, as the table keeps only views of them.
inline void SetChoices(TPartTable& table, int32_t command, std::span<const TPartChoices> choices) {
    table[static_cast<size_t>(command - kFirstCase)].declaration.choices = choices;
}

void AddFlowParts(TPartTable& table);
void AddConditionParts(TPartTable& table);
void AddScriptParts(TPartTable& table);
void AddInterfaceParts(TPartTable& table);
void AddScreenParts(TPartTable& table);
void AddSoundVideoParts(TPartTable& table);
void AddAnimationParts(TPartTable& table);
void AddTextParts(TPartTable& table);
void AddCharacterMovementParts(TPartTable& table);
void AddCharacterItemParts(TPartTable& table);
void AddSceneObjectParts(TPartTable& table);
void AddSavegameParts(TPartTable& table);

// Else, Endif and CommentAp: the flow is the step loop's.
inline void DoNothing(TPartContext&) {}

// Executes the part of the context, whose command id the caller has read:
// its built-in behaviour, or for ids without one the part a Lua script or a
// compiled plug-in registered (RunActionPart runs the linked part through
// it, one level deeper).
void ExecuteActionPart(TPartContext& context, int32_t command);
// The parts refused for a link of the wrong kind are each logged once; a
// game that ends lets its parts be logged again (another game's parts take
// the same ids).
void ForgetRefusedLinks();

// The If convention: true goes on into the branch; false moves to the next
// Else or ElseIf of the block, or to its Endif.
void Branch(TPartContext& context, bool condition);

// The number of a Values object; -1 for none or an empty one.
inline int32_t ValueNumber(TTessarlineObject* value) {
    return !value || value->IsEmpty() ? -1 : value->GetInt(xn::ValueInt);
}
inline int32_t ValueNumber(const TTesObjRef& value) {
    return ValueNumber(value.Get());
}
// The second operand of value parts: the number of the value in AltLink when
// that is set, else AltInt. Inline, as the part's fields have just been read
// by the value part that asks.
[[gnu::always_inline]] inline int32_t SecondOperand(const TPartContext& context) {
    TTessarlineObject* value = context.LinkedObject(xn::ActionPartAltLink);
    return !value || value->IsEmpty() ? context.Int(xn::ActionPartAltInt) : ValueNumber(value);
}
// The relation of mode 0 to 5 (=, !=, <=, <, >=, >); any other mode holds.
bool Compare(int32_t mode, int32_t a, int32_t b);
// Compare's modes as a part's choices.
extern const TPartChoice kCompareChoices[6];
// Handle equality that takes two empty handles (null or the empty object)
// as equal.
bool SameObject(const TTesObjRef& a, const TTesObjRef& b);
