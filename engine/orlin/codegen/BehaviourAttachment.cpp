/*
 * Script calls reach the game through one shared set of function pointers, and the static
 * functions that make those calls are added to the built-in classes here. An attach or remove call
 * enters a template instance that fixes the kind, unwraps the target and forwards both to the
 * game's pointer. A visit goes the other way: the script's function value travels through the game
 * as an opaque context and comes back to CallWithBehaviour once per behaviour. The pointers may be
 * set before or after the statics are declared, since they are read at each call.
 */
#include "orlin/codegen/BehaviourAttachment.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/runtime/TesObjNatives.h"

namespace {

TBehaviourAttachment& Attachment() {
    static TBehaviourAttachment attachment;
    return attachment;
}

template <TBehaviourKind Kind> void Attach(void* target, void* behaviour) {
    if (Attachment().attach != nullptr && target != nullptr && behaviour != nullptr)
        Attachment().attach(Kind, TesObjObject(target), behaviour);
}

template <TBehaviourKind Kind> void Remove(void* target, void* behaviour) {
    if (Attachment().remove != nullptr && target != nullptr && behaviour != nullptr)
        Attachment().remove(Kind, TesObjObject(target), behaviour);
}

// The script's callback gets each script behaviour, each call under its own
// guard: a failing call ends that call only.
void CallWithBehaviour(ObjectBehaviour* behaviour, void* closure) {
    void* script = ScriptOfObjectBehaviour(behaviour);
    if (script == nullptr) return;
    void** table = static_cast<ScriptObjectHeader*>(closure)->table;
    // Slot 2 is the first one after the destructor's two and holds the function value's code. The
    // script object goes in as a plain 64-bit argument.
    if (table != nullptr && table[2] != nullptr) TryCallSlotEntry1(table[2], closure, reinterpret_cast<int64_t>(script));
}

void VisitObjectBehaviours(int32_t entity, void* closure) {
    // Leaving before the reference is taken keeps the add and the release below paired.
    if (Attachment().visitObjectBehaviours == nullptr || closure == nullptr) return;
    // The callback may drop the last other reference of its function value.
    ScriptObjectAddRef(closure);
    Attachment().visitObjectBehaviours(entity, &CallWithBehaviour, closure);
    ScriptObjectRelease(closure);
}

void AddStatic(ClassDef& owner, const char* name, const char* behaviourClass, void* entry) {
    const bpType result = VoidType;
    auto* function = new FunctionDef(InternSymbol(name), entry, result);
    function->type = bpType(kTypeFuncPtr);
    // The list holds the parameter types in order and the result type last: target class,
    // behaviour class, void.
    function->type.args = {bpType::ClassNamed(SymbolName(owner.name)), bpType::ClassNamed(behaviourClass), result};
    function->isStatic = 1;
    function->functionKind = kFunctionPlain;
    function->owner = &owner;
    owner.methods.push_back(function);
}

template <TBehaviourKind Kind> void Declare(const char* table, const char* behaviourClass) {
    ClassDef** owner = BuiltinClassTable().Find(InternSymbol(table));
    // A class missing from the table is skipped silently, and the one-time registration does not
    // come back for it.
    if (owner == nullptr || *owner == nullptr) return;
    AddStatic(**owner, "AttachBehaviour", behaviourClass, reinterpret_cast<void*>(&Attach<Kind>));
    AddStatic(**owner, "RemoveBehaviour", behaviourClass, reinterpret_cast<void*>(&Remove<Kind>));
}

} // namespace

void SetBehaviourAttachment(const TBehaviourAttachment& attachment) { Attachment() = attachment; }

// The mask in ScriptGetBehavioursOf yields 0 to 0xFFFFF, so no id from a script can turn into this
// -1: an id of -1 becomes 0xFFFFF and visits one entity.
void ScriptGetBehaviours(void* closure) { VisitObjectBehaviours(-1, closure); }

// Only the low 20 bits of an id index the entities.
void ScriptGetBehavioursOf(int32_t id, void* closure) { VisitObjectBehaviours(id & 0xFFFFF, closure); }

void RegisterBehaviourAttachment() {
    static const bool registered = [] {
        Declare<TBehaviourKind::Game>("Game", "GameBehaviour");
        Declare<TBehaviourKind::Object>("Object", "ObjectBehaviour");
        Declare<TBehaviourKind::Scene>("Scene", "SceneBehaviour");
        Declare<TBehaviourKind::Character>("Character", "CharacterBehaviour");
        Declare<TBehaviourKind::Button>("Button", "ButtonBehaviour");
        Declare<TBehaviourKind::Interface>("Interface", "InterfaceBehaviour");
        return true;
    }();
    (void)registered;
}
