// What the component panels find of the plug-ins' compiled classes: a
// plug-in's settings class gives its panel rows, and the game's behaviour
// classes stay listed after a plug-in compiled over them.

#include "PluginsFixture.h"

#include "application/EditorScriptWorld.h"
#include "componenteditors/ComponentKinds.h"
#include "componenteditors/TesComponent.h"
#include "data/schema/GameXmlIds.h"
#include "plugins/PluginList.h"

namespace {

using PluginBehaviourClasses = PluginsTest;

// Checks what the component panels learn from a plug-in's compiled class and that the game's own
// behaviours are left alone. A test writes a Glow folder whose config names GlowPlugin, adds the
// plug-in to the project and runs PluginsUpdate, which has to succeed before the class can be
// found. BuildBehaviourKind, a PluginInfo panel or BehaviourClassNames is then asked for the
// result.
const char* const kGlowClass =
    "class GlowPlugin : EditorPlugin { float strength;\n"
    "  GlowPlugin(string label, float strength, int count) { this.strength = strength; }\n"
    "  override bool Load() { return true; } }";

// Joins key and numeric type, so one vector comparison covers the rows' names, types and order.
std::vector<std::string> RowKeys(const SComponent& kind) {
    std::vector<std::string> keys;
    for (const ComponentParam& param : kind.params)
        keys.push_back(param.key + ":" + std::to_string(param.type));
    return keys;
}

rapidjson::Document Settings(const char* text) {
    rapidjson::Document settings;
    settings.Parse(text);
    return settings;
}

TEST_F(PluginBehaviourClasses, APluginsSettingsClassGivesItsPanelRowsUntilItIsUnloaded) {
    WritePlugin("Glow", Config("") + "Class=GlowPlugin\n", "", kGlowClass);
    TTesObjRef plugin = AddPlugin("Glow");
    const rapidjson::Document settings = Settings("{\"sh\":\"GlowPlugin\"}");
    // The kind itself exists even for a class that is not compiled; just its rows are missing, so
    // the pointer can be followed here and again after the unload.
    EXPECT_TRUE(BuildBehaviourKind(settings, "EditorPlugin", false)->params.empty()) << "not compiled yet";
    ASSERT_TRUE(PluginsUpdate(true)) << ErrorOf(plugin);
    // The plug-in's first parameter is the editor's own.
    EXPECT_EQ(RowKeys(*BuildBehaviourKind(settings, "EditorPlugin", false)),
              (std::vector<std::string>{"strength:" + std::to_string(kParamFloat),
                                        "count:" + std::to_string(kParamInt)}));
    UnloadPlugins(true);
    EXPECT_TRUE(BuildBehaviourKind(settings, "EditorPlugin", false)->params.empty());
}

TEST_F(PluginBehaviourClasses, APluginsPanelEditsItsSettingsComponentByItsClass) {
    WritePlugin("Glow", Config("") + "Class=GlowPlugin\n", "", kGlowClass);
    TTesObjRef plugin = AddPlugin("Glow");
    ASSERT_TRUE(PluginsUpdate(true)) << ErrorOf(plugin);
    const TTesObjRef component = plugin.GetLink(xn::PluginComponent);
    ASSERT_FALSE(component.IsEmpty());
    PluginInfo used(component);
    EXPECT_EQ(used.settings, nullptr) << "made with the panel's other widgets";
    used.ShowPanel();
    ASSERT_NE(used.settings, nullptr);
    EXPECT_EQ(used.settings->GetBaseClass(), "EditorPlugin");
    // Equal object ids show that the settings panel edits the project's own component and not
    // another object.
    EXPECT_EQ(used.settings->GetComponent().GetRef().objectId, component.GetRef().objectId);
    ASSERT_NE(used.settings->GetKind(), nullptr);
    EXPECT_EQ(RowKeys(*used.settings->GetKind()),
              (std::vector<std::string>{"strength:" + std::to_string(kParamFloat),
                                        "count:" + std::to_string(kParamInt)}));
    // The braces matter: with round brackets this line would declare a function instead of a
    // panel.
    PluginInfo offered{TTesObjRef()};
    offered.ShowPanel();
    EXPECT_EQ(offered.settings, nullptr) << "an offer has no settings yet";
}

TEST_F(PluginBehaviourClasses, TheGamesBehavioursStayListedAfterAPluginCompiled) {
    CompileEditorScripts(game.get());
    // The list before the plug-in compiles is the baseline; without it the same comparison after
    // PluginsUpdate would prove nothing.
    ASSERT_EQ(BehaviourClassNames("ObjectBehaviour"), std::vector<std::string>{"BeeFlight"});
    WritePlugin("Glow", Config("") + "Class=GlowPlugin\n", "", kGlowClass);
    TTesObjRef plugin = AddPlugin("Glow");
    ASSERT_TRUE(PluginsUpdate(true)) << ErrorOf(plugin);
    EXPECT_EQ(BehaviourClassNames("ObjectBehaviour"), std::vector<std::string>{"BeeFlight"});
    EXPECT_TRUE(BehaviourClassNames("EditorPlugin").empty()) << "a plug-in class is no game behaviour";
}

} // namespace
