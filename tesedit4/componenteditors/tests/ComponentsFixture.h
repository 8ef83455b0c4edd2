// The demo project under the editor's commands with its scripts compiled,
// a widget root, and helpers to make component objects and read what the
// panels wrote.
#pragma once

#include "../../fieldcontrols/tests/FieldsFixture.h"

#include "application/EditorScriptWorld.h"
#include "canvas/ComponentData.h"
#include "componenteditors/TesComponent.h"
#include "data/schema/GameXmlIds.h"
#include "files/Base64.h"
#include "lua/ObjectReferences.h"
#include "lua/TScriptValue.h"

#include <memory>
#include <string>
#include <vector>

#include <zlib.h>

// The stored form of a compiled shader: the plain text's length and its
// zlib stream, in Base64.
inline std::string Compressed(const std::string& plain) {
    uLongf packed = compressBound(uLong(plain.size()));
    std::vector<uint8_t> block(size_t(packed) + 4);
    for (int i = 0; i < 4; ++i)
        block[size_t(i)] = uint8_t(plain.size() >> (8 * i));
    EXPECT_EQ(compress(block.data() + 4, &packed, reinterpret_cast<const Bytef*>(plain.data()),
                       uLong(plain.size())),
              Z_OK);
    return "KSCBIN" + Base64Encode(block.data(), uint32_t(packed + 4));
}

class ComponentsTest : public FieldsTest {
protected:
    void SetUp() override {
        FieldsTest::SetUp();
        CompileEditorScripts(game.get());
    }

    TTesObjRef Named(int32_t table, const char* name) const {
        TTesObjRef out;
        game->FindObjectByName(out, table, wxString::FromStdString(name));
        return out;
    }

    TTesObjRef Bee() const { return Named(eObjects, "Bee"); }

    // The bee's behaviour component.
    TTesObjRef BeeBehaviour() const {
        TObjectVector components;
        Bee().GetLinks(xn::ObjectComponents, 1, components);
        return components.empty() ? TTesObjRef() : components.front();
    }

    // A component of the bee made by the create command (one undo step),
    // given kind and settings directly.
    TTesObjRef NewComponent(int32_t kind, const std::string& settings) {
        TScriptValue* result = nullptr;
        EXPECT_TRUE(ExecuteCommandString(L"createObject(eComponents,'" + Bee().IdText() + L"',VObjectComponents)",
                                         &result, 0, wxString()));
        TTesObjRef made = result != nullptr ? result->GetObject() : TTesObjRef();
        made.SetInt(xn::ComponentType, kind, kSetAlways);
        made.SetStringUtf8(xn::ComponentData, TUtf8String::FromCStr(settings.c_str()), kSetAlways);
        DispatchLinkEvents();
        return made;
    }

    static std::string Stored(const TTesObjRef& component) { return component.GetString(xn::ComponentData).c_str(); }

    std::unique_ptr<TesComponent> Panel(const TTesObjRef& component, const std::string& base = "ObjectBehaviour") {
        auto panel = std::make_unique<TesComponent>(base, component, nullptr, false, [](const TTesObjRef&) {});
        DispatchLinkEvents();
        return panel;
    }
};
