// The engine-bound classes scripts derive from and call: the hooks of the
// behaviour and plug-in classes in their slots with their defaults, the
// statics that take no slot, the engine classes and events with their
// members, and the mouse joint's definition laid out as the physics
// library's.

#include "CodegenTestSupport.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/codegen/BehaviourBindings.h"
#include "orlin/codegen/EngineBindings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Registers the bindings at each lookup, so a test can run alone or in any order. Gives null for a
// name that is not in the table.
ClassDef* Bound(const char* name) {
    RegisterEngineBindings();
    ClassDef** found = BuiltinClassTable().Find(InternSymbol(name));
    return found ? *found : nullptr;
}

// Collects every overload of the name in the order the class lists them, which the tests below
// rely on when they index the result. An unknown name gives an empty list.
std::vector<FunctionDef*> Methods(ClassDef& owner, const char* name) {
    std::vector<FunctionDef*> found;
    for (FunctionDef* method : owner.methods)
        if (method->name == InternSymbol(name)) found.push_back(method);
    return found;
}

TEST(BehaviourBindings, HooksTakeTheirSlotsWithTheEngineDefaults) {
    // Each row ties a hook to its index in the default table of its kind: for GameBehaviour.Update
    // the method must carry slot 5 and the entry found at index 5 of the Game table. The lowest
    // slot listed is 2, and the test of the statics takes anything below that as no virtual slot.
    const struct {
        const char* owner;
        TBehaviourKind kind;
        const char* hook;
        int32_t slot;
    } kCases[] = {
        {"GameBehaviour", TBehaviourKind::Game, "Awake", 2},
        {"GameBehaviour", TBehaviourKind::Game, "Update", 5},
        {"GameBehaviour", TBehaviourKind::Game, "SceneChanged", 10},
        {"ObjectBehaviour", TBehaviourKind::Object, "MouseEvent", 7},
        {"ObjectBehaviour", TBehaviourKind::Object, "OnContactEnd", 9},
        {"CharacterBehaviour", TBehaviourKind::Character, "OnStateChange", 4},
        {"CharacterBehaviour", TBehaviourKind::Character, "FixedUpdate", 8},
        {"SceneBehaviour", TBehaviourKind::Scene, "BeginScene", 2},
        {"SceneBehaviour", TBehaviourKind::Scene, "FixedUpdate", 7},
        {"ButtonBehaviour", TBehaviourKind::Button, "MouseEvent", 4},
        {"InterfaceBehaviour", TBehaviourKind::Interface, "Update", 6},
        {"AudioSource", TBehaviourKind::AudioSource, "FillBuffer", 2},
        {"EditorPlugin", TBehaviourKind::EditorPlugin, "Load", 2},
        {"EditorPlugin", TBehaviourKind::EditorPlugin, "Update", 3},
    };
    for (const auto& c : kCases) {
        // Names the row in a failure message, as all rows share the same checks.
        SCOPED_TRACE(std::string(c.owner) + "." + c.hook);
        ClassDef* owner = Bound(c.owner);
        ASSERT_NE(owner, nullptr);
        EXPECT_FALSE(owner->isInterface) << "a class with defaults is derived from, not implemented";
        const std::vector<FunctionDef*> found = Methods(*owner, c.hook);
        // Exactly one method, since a second overload would leave open which of them found[0] is.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->virtualKind, 1);
        EXPECT_EQ(found[0]->slot, c.slot);
        // The method and the table must name the same function, so that a class which does not
        // override the hook ends up in the engine's default.
        EXPECT_EQ(found[0]->nativeEntry, BehaviourDefaultTable(c.kind)[c.slot]);
        EXPECT_TRUE(IsDefaultBehaviourSlot(c.kind, c.slot, found[0]->nativeEntry));
    }
    // Slot 5 is an index both tables have, so only the entry differs: the Object kind's function
    // must not pass for a default of the Game kind.
    EXPECT_FALSE(IsDefaultBehaviourSlot(TBehaviourKind::Game, 5, BehaviourDefaultTable(TBehaviourKind::Object)[5]))
        << "each kind's defaults are its own";
    EXPECT_EQ(GameBehaviourDefaultTable(), BehaviourDefaultTable(TBehaviourKind::Game));
}

// A plug-in that does not say it loaded is not kept.
TEST(BehaviourBindings, APluginsDefaultLoadRefuses) {
    // Index 2 is the slot of Load in the rows above. The entry is cast to the signature it is
    // called with, and the null object means the default has to answer without reading its
    // plug-in.
    auto load = reinterpret_cast<bool (*)(void*)>(BehaviourDefaultTable(TBehaviourKind::EditorPlugin)[2]);
    EXPECT_FALSE(load(nullptr));
}

TEST(BehaviourBindings, ObjectBehavioursStaticsFollowTheHooksWithoutASlot) {
    ClassDef* owner = Bound("ObjectBehaviour");
    ASSERT_NE(owner, nullptr);
    const std::vector<FunctionDef*> statics = Methods(*owner, "GetBehaviours");
    // Both overloads are needed here, as the argument counts below index them in their declared
    // order.
    ASSERT_EQ(statics.size(), 2u);
    for (FunctionDef* function : statics) {
        EXPECT_TRUE(function->isStatic);
        EXPECT_EQ(function->virtualKind, 0);
        EXPECT_LT(function->slot, 2) << "no virtual slot";
    }
    // The argument list ends with the result, so a function of one parameter has two entries and
    // one of two parameters has three.
    EXPECT_EQ(statics[0]->type.args.size(), 2u) << "the callback, then the result";
    EXPECT_EQ(statics[1]->type.args.size(), 3u) << "the id, the callback, then the result";
}

// The base part the engine fills: the data object's handle, then the id.
// Body asks the game for the body of the behaviour's object; without the
// game's hook, and for no behaviour, there is none.
TEST(BehaviourBindings, AnObjectBehavioursBodyIsItsObjectsBody) {
    ClassDef* owner = Bound("ObjectBehaviour");
    ASSERT_NE(owner, nullptr);
    const FieldDef* body = nullptr;
    for (const FieldDef* field : owner->fields)
        if (field->name == InternSymbol("Body")) body = field;
    ASSERT_NE(body, nullptr);
    // Reading the property in a script must reach the very function that is called directly below.
    EXPECT_EQ(body->nativeGetter, reinterpret_cast<void*>(&ObjectBehaviourBody));

    // The base part as the constructor leaves it: header, handle, id; the
    // hook is asked about the handle in it.
    alignas(8) static unsigned char behaviour[32] = {};
    // Only the address of this variable matters, as a value that nothing else could return. It is
    // static, like the buffer, so the lambda can name both without capturing them.
    static int wanted = 0;
    SetBehaviourBodyHook([](const TTesObjRef& object) -> void* {
        // The handle lies 16 bytes into the object, the offset the next test expects of the first
        // variable. Any other address gives null and fails the check that follows.
        return static_cast<const void*>(&object) == behaviour + 16 ? &wanted : nullptr;
    });
    EXPECT_EQ(ObjectBehaviourBody(behaviour), &wanted);
    // Asked while the hook is still set, so the null answer is for the missing behaviour and not
    // for a missing hook.
    EXPECT_EQ(ObjectBehaviourBody(nullptr), nullptr);
    // Taking the hook away serves the last check and also keeps it from reaching later tests in
    // the same process.
    SetBehaviourBodyHook(nullptr);
    EXPECT_EQ(ObjectBehaviourBody(behaviour), nullptr);
}

TEST(BehaviourBindings, BehavioursCarryTheirObjectAndIdAndAConstructor) {
    // Members counts the variables of the base part, parameters those of the constructor without
    // the result. ObjectBehaviour has two of each, so its constructor type lists three arguments.
    const struct {
        const char* owner;
        size_t members;
        size_t parameters;
    } kCases[] = {{"GameBehaviour", 1, 1}, {"ObjectBehaviour", 2, 2}, {"ButtonBehaviour", 2, 2}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.owner);
        ClassDef* owner = Bound(c.owner);
        ASSERT_NE(owner, nullptr);
        ASSERT_EQ(owner->variables.size(), c.members);
        // The first variable follows a header of 16 bytes and takes 8, which puts the second at
        // 24. GameBehaviour has one variable, so the second offset is not checked for it.
        EXPECT_EQ(owner->variables[0]->offset, 16);
        if (c.members > 1) EXPECT_EQ(owner->variables[1]->offset, 24);
        ASSERT_NE(owner->constructors, nullptr);
        EXPECT_EQ(owner->constructors->functions[0]->type.args.size(), c.parameters + 1);
        ASSERT_NE(owner->destructor, nullptr);
        EXPECT_NE(owner->destructor->nativeEntry, nullptr);
    }
    for (const char* plain : {"AudioSource", "EditorPlugin"}) {
        ClassDef* owner = Bound(plain);
        EXPECT_TRUE(owner->variables.empty()) << plain << ": no base part beyond the header";
        ASSERT_NE(owner->constructors, nullptr) << plain;
        // The single argument is the result: these constructors take no parameters.
        EXPECT_EQ(owner->constructors->functions[0]->type.args.size(), 1u) << plain;
    }
}

// False both for a missing variable and for one at another offset; the first variable of the name
// decides.
bool HasField(ClassDef& owner, const char* name, int32_t offset) {
    for (VariableDef* variable : owner.variables)
        if (variable->name == InternSymbol(name)) return variable->offset == offset;
    return false;
}

const FieldDef* Property(ClassDef& owner, const char* name) {
    for (const FieldDef* property : owner.fields)
        if (property->name == InternSymbol(name)) return property;
    return nullptr;
}

TEST(BehaviourBindings, EngineClassesHaveTheirMembers) {
    ClassDef* movie = Bound("Movie");
    ASSERT_NE(movie, nullptr);
    const FieldDef* callback = Property(*movie, "Callback");
    ASSERT_NE(callback, nullptr);
    // Callback has to be writable for a script to set it, while Duration can only be read.
    EXPECT_FALSE(callback->isReadOnly);
    EXPECT_EQ(callback->type.kind, kTypeFunc);
    EXPECT_TRUE(Property(*movie, "Duration")->isReadOnly);

    ClassDef* graphics = Bound("Graphics");
    ASSERT_NE(graphics, nullptr);
    const std::vector<FunctionDef*> add = Methods(*graphics, "AddDrawFunc");
    ASSERT_EQ(add.size(), 1u);
    // Two parameters and the result: the function to draw with, then an integer.
    ASSERT_EQ(add[0]->type.args.size(), 3u);
    EXPECT_EQ(add[0]->type.args[0].kind, kTypeFunc);
    EXPECT_EQ(add[0]->type.args[1].kind, kTypeInt);
    EXPECT_EQ(Methods(*graphics, "RemoveDrawFunc").size(), 2u) << "with the function and without";

    for (const char* empty : {"b2ContactEdge", "H_TesObj"}) {
        ClassDef* owner = Bound(empty);
        ASSERT_NE(owner, nullptr) << empty;
        // Scripts can name these types and hold references to them, but find no member to use.
        EXPECT_TRUE(owner->methods.empty() && owner->fields.empty() && owner->variables.empty()) << empty;
    }

    ClassDef* mouse = Bound("MouseEvent");
    ASSERT_NE(mouse, nullptr);
    EXPECT_TRUE(mouse->isStruct);
    EXPECT_EQ(Methods(*mouse, "Capture").size(), 1u);
    EXPECT_EQ(Methods(*mouse, "Skip").size(), 1u);
    // A struct's offsets are checked in numbers because engine and script code read the same
    // bytes.
    EXPECT_TRUE(HasField(*mouse, "Button", 12));
    for (const char* plain : {"ControllerEvent", "KeyEvent"}) {
        ClassDef* owner = Bound(plain);
        ASSERT_NE(owner, nullptr) << plain;
        // The struct's own assignment and copy are generated, not the engine's.
        for (FunctionDef* method : owner->methods) EXPECT_EQ(method->nativeEntry, nullptr) << plain;
    }
    EXPECT_TRUE(HasField(*Bound("KeyEvent"), "Char", 8));
    EXPECT_TRUE(HasField(*Bound("ControllerEvent"), "Button", 16));

    ClassDef* world = Bound("b2World");
    ASSERT_NE(world, nullptr);
    // The count and the two checks after it belong together: exactly one property is static and
    // Instance is static, so every other property needs a world to be read from.
    int statics = 0;
    for (const FieldDef* property : world->fields) statics += property->isStatic ? 1 : 0;
    EXPECT_EQ(statics, 1);
    EXPECT_TRUE(Property(*world, "Instance")->isStatic);
    EXPECT_TRUE(Property(*world, "Instance")->isReadOnly);
}

// The definition goes to the physics library as it is: its fields lie
// where the library's do, and its size covers the last of them.
TEST(BehaviourBindings, TheMouseJointDefinitionIsLaidOutAsThePhysicsLibrarys) {
    ClassDef* definition = Bound("b2MouseJointDef");
    ASSERT_NE(definition, nullptr);
    // In the library's layout the flag at 32 is padded to 36, and the target point of two floats
    // fills 36 to 44, where maxForce begins. A member left out or given another size would shift
    // the later offsets.
    EXPECT_TRUE(HasField(*definition, "collideConnected", 32));
    EXPECT_TRUE(HasField(*definition, "maxForce", 44));
    EXPECT_TRUE(HasField(*definition, "dampingRatio", 52));
    // The damping ratio is a four-byte float at 52, so the definition must reach at least 56; a
    // larger size with padding at the end passes too.
    EXPECT_GE(definition->valueSize, 56);
}

} // namespace
