#include "orlin/codegen/BehaviourAttachment.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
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

void AddStatic(ClassDef& owner, const char* name, const char* behaviourClass, void* entry) {
    const bpType result = VoidType;
    auto* function = new FunctionDef(InternSymbol(name), entry, result);
    function->type = bpType(kTypeFuncPtr);
    function->type.args = {bpType::ClassNamed(SymbolName(owner.name)), bpType::ClassNamed(behaviourClass), result};
    function->isStatic = 1;
    function->functionKind = kFunctionPlain;
    function->owner = &owner;
    owner.methods.push_back(function);
}

template <TBehaviourKind Kind> void Declare(const char* table, const char* behaviourClass) {
    ClassDef** owner = BuiltinClassTable().Find(InternSymbol(table));
    if (owner == nullptr || *owner == nullptr) return;
    AddStatic(**owner, "AttachBehaviour", behaviourClass, reinterpret_cast<void*>(&Attach<Kind>));
    AddStatic(**owner, "RemoveBehaviour", behaviourClass, reinterpret_cast<void*>(&Remove<Kind>));
}

} // namespace

void SetBehaviourAttachment(const TBehaviourAttachment& attachment) { Attachment() = attachment; }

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
