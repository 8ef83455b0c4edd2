/*
 * Builds the parameter list of a behaviour component from the constructor of its script class
 * rather than from a fixed table. The class name is read from the "sh" setting, and
 * LeadingBehaviourParameters gives the constructor query the number of leading parameters for that
 * base class.
 */
#include "componenteditors/TesComponent.h"

#include "canvas/ComponentData.h"
#include "componenteditors/ScriptClassQueries.h"

size_t LeadingBehaviourParameters(const std::string& baseClass, bool hasToolBox) {
    if (baseClass == "EditorPlugin") return 1;
    // The player hands a scene object's behaviour the object and the id
    // itself, whatever page shows it.
    if (baseClass == "ObjectBehaviour") return 2;
    // The two classes above are answered before hasToolBox is looked at, so ObjectBehaviour gives
    // 2 even with a tool box, while an unlisted base class gives 3 with one and 2 without.
    if (hasToolBox || baseClass == "InterfaceBehaviour" || baseClass == "CharacterBehaviour" ||
        baseClass == "ButtonBehaviour" || baseClass == "SceneBehaviour")
        return 3;
    return 2;
}

std::vector<std::string> BehaviourClassNames(const std::string& baseClass) {
    std::vector<std::string> names;
    for (const ScriptClassEntry& entry : DirectSubclasses(baseClass)) names.push_back(entry.name);
    return names;
}

std::unique_ptr<SComponent> BuildBehaviourKind(const rapidjson::Document& settings, const std::string& baseClass,
                                               bool hasToolBox) {
    auto kind = std::make_unique<SComponent>(SComponent{kComponentBehaviour, "Behaviour", 0xFF0000, false, {}});
    if (baseClass != "EditorPlugin") kind->params.push_back(ComponentParam{kParamClass, "Link", "sh"});
    // The settings must be a JSON object, as FindMember requires one. With no class chosen, the
    // kind keeps just the rows added so far.
    const auto chosen = settings.FindMember("sh");
    if (chosen == settings.MemberEnd()) return kind;
    const std::string name = chosen->value.IsString() ? chosen->value.GetString() : "";
    std::vector<ScriptParameter> parameters;
    if (!ConstructorParameters(name, LeadingBehaviourParameters(baseClass, hasToolBox), parameters)) return kind;
    for (const ScriptParameter& parameter : parameters) {
        // Type 0 gets no row.
        if (parameter.paramType == 0) continue;
        ComponentParam row;
        row.type = parameter.paramType;
        row.label = row.key = parameter.name;
        row.enumDef = parameter.enumDef;
        kind->params.push_back(std::move(row));
    }
    return kind;
}
