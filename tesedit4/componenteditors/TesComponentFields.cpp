// The rows of a component panel: one labelled control per parameter, each
// reading its setting from the working copy (a default where the stored
// value is missing or of another JSON type), refreshing from it after an
// outside change and writing the whole copy back after every user change.
#include "componenteditors/ArrayEditor.h"
#include "componenteditors/ComponentTools.h"
#include "componenteditors/TesComponent.h"

#include "canvas/ComponentData.h"
#include "canvas/TToolBox.h"
#include "componenteditors/ScriptClassQueries.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorData.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "fieldcontrols/TesPathsCtrl.h"
#include "render/shaders/ShaderText.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/DeferredDeletion.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/UiScale.h"
#include "window/ComboBox.h"
#include "window/EntrySpinner.h"

#include <cmath>

namespace {

// These bound the spinners' raw integers. A row with three decimals shows thousandths, so
// kNumberLimit allows 10000.000 there and 10000000 in a whole-number row, while kUniformLimit
// allows 1000.000.
constexpr int32_t kNumberLimit = 10000000;
constexpr int32_t kPointLimit = 1000000;
constexpr int32_t kUniformLimit = 1000000;
constexpr const char* kFieldPathPrefix = "tespath:";

// Accepts a double without a fraction as well, since JSON may hold 3.0 for 3; 3.5, infinities and
// NaN are refused. The bound of 9.2e18 lies just below the int64 maximum, so the cast in
// IntegralOf stays in range for doubles.
bool IsIntegral(const rapidjson::Value& value) {
    if (value.IsInt64() || value.IsUint64()) return true;
    return value.IsDouble() && std::isfinite(value.GetDouble()) &&
           value.GetDouble() == std::floor(value.GetDouble()) && std::fabs(value.GetDouble()) < 9.2e18;
}

// A stored uniform as the spinner's raw value, truncated; what lies beyond
// the spinner's range shows as its end.
int32_t UniformRaw(const rapidjson::Value& value) {
    if (!value.IsNumber()) return 0;
    const double raw = value.GetDouble() * 1000.0;
    // Written as a negated comparison so that NaN lands here too, where raw != raw picks it out
    // and gives 0. For ordinary values, 1.2345 gives 1234 and 5000.0 is held at 1000000.
    if (!(raw > -kUniformLimit)) return raw != raw ? 0 : -kUniformLimit;
    return raw < kUniformLimit ? int32_t(raw) : kUniformLimit;
}

// The member of "U" named so, made (with "U" itself, when an outside
// change left it no object) when missing.
rapidjson::Value& UniformMember(rapidjson::Document& settings, const std::string& name) {
    if (!settings.HasMember("U")) {
        rapidjson::Value empty(rapidjson::kObjectType);
        settings.AddMember("U", empty, settings.GetAllocator());
    }
    rapidjson::Value& uniforms = settings["U"];
    if (!uniforms.IsObject()) uniforms.SetObject();
    if (!uniforms.HasMember(name.c_str())) {
        // The key is copied into the document's allocator, as the caller's string may be gone long
        // before the settings are.
        rapidjson::Value key(name.c_str(), settings.GetAllocator());
        rapidjson::Value zero(0.0);
        uniforms.AddMember(key, zero, settings.GetAllocator());
    }
    return uniforms[name.c_str()];
}

// Expects a value that passed IsIntegral; the last line takes the rest to be a double.
int64_t IntegralOf(const rapidjson::Value& value) {
    if (value.IsInt64()) return value.GetInt64();
    if (value.IsUint64()) return int64_t(value.GetUint64());
    return int64_t(value.GetDouble());
}

// The filter of an object link; empty for the links whose valid objects are
// several alternatives.
const char* ObjectLinkFilter(int32_t type) {
    // The codes follow the table numbers, so a class parameter of table 4 is offered scenes.
    // Different codes may share a filter, as kParamFont and table 3 do. The default's empty text
    // makes LinkRow go without a filter.
    switch (type) {
    case kParamParticles:
        return "\\eGame\\VGameParticleContainerLinks\\eParticleContainers";
    case kParamShader:
        return "\\eGame\\VGameShaderLinks\\eShaders";
    case kParamFont:
        return "\\eGame\\VGameFontLinks\\eFonts";
    case kParamObjectBase + 0:
        return "\\eGame\\VGameCharacterLinks\\eCharacters";
    case kParamObjectBase + 1:
        return "\\eGame\\VGameInterfaceLinks\\eInterfaces";
    case kParamObjectBase + 2:
        return "\\eGame\\VGameInterfaceLinks\\eInterfaces\\VInterfaceButtons\\eButtons";
    case kParamObjectBase + 3:
        return "\\eGame\\VGameFontLinks\\eFonts";
    case kParamObjectBase + 4:
        return "\\eGame\\VGameSceneLinks\\eScenes";
    case kParamObjectBase + 6:
        return "\\eGame\\VGameSceneLinks\\eScenes\\VSceneObjects\\eObjects";
    case kParamObjectBase + 15:
        return "\\eCursors";
    case kParamObjectBase + 23:
        return "\\eGame\\VGameParticleContainerLinks\\eParticleContainers";
    case kParamObjectBase + 29:
        return "\\eScenes\\VSceneWaySystems\\eWaySystems";
    case kParamObjectBase + 36:
        return "\\eGame\\VGameShaderLinks\\eShaders";
    default:
        return "";
    }
}

} // namespace

// Builds the rows of one panel; the panel's friend.
class ComponentRows {
public:
    // inPlace: the rows of a panel already placed, which wrote its defaults
    // when it was made: nothing is written, and the panel lays them out
    // itself.
    explicit ComponentRows(TesComponent& panel, bool inPlace = false)
        : panel(panel), settings(panel.settings), inPlace(inPlace) {}

    void Build();
    // What Build sets in the working copy and writes back, without the rows.
    void Defaults();

private:
    // The key must exist, since the result of the lookup is not checked; EnsureMember sees to
    // that. The reference should not be kept while members are added, because that can move the
    // object's storage.
    rapidjson::Value& Member(const std::string& key) { return settings.FindMember(key.c_str())->value; }
    rapidjson::Document::AllocatorType& Allocator() { return settings.GetAllocator(); }
    // Writes the whole copy at once, settings and links, whichever row has changed.
    void Write() { panel.WriteSettings(); }
    void Place(Component* control) { grid->AddAt(control, row, 1); }
    void PlaceSizer(Sizer* sizer) { grid->AddSizerAt(sizer, row, 1); }
    // The functions are stored in the panel because this builder is a temporary that ends with
    // Build. For the same reason the rows' lambdas capture the panel and not this.
    void Refresh(std::function<void(int32_t)> refresh) { panel.refreshers.push_back(std::move(refresh)); }

    void EnsureMember(const ComponentParam& param);
    void Default(const ComponentParam& param);
    void DefaultLink(rapidjson::Value& value);
    void Control(const ComponentParam& param);
    void IntRow(const std::string& key);
    void FloatRow(const std::string& key, bool bothAxes);
    void BoolRow(const std::string& key);
    void TextRow(const std::string& key);
    void EnumRow(const std::string& key, const EnumDef* enumDef);
    void AlignmentRow(const std::string& key);
    void ClassRow(const std::string& key);
    void PathRow(const std::string& key);
    void PathListRow(const std::string& key);
    void LinkRow(const std::string& key, int32_t type);
    void LangTextRow(const std::string& key);
    void PointRow(const std::string& key);
    void ShapeRow(const std::string& key, int32_t type);
    void ArrayRow(const std::string& key, int32_t type, EnumDef* enumDef);
    void UniformRows();
    void UniformRow(const std::string& name);
    Button* PickButton(Sizer* into, std::function<TTool*()> make);

    TesComponent& panel;
    // The panel's own document, not a copy, so what the builder changes is what WriteSettings
    // sends.
    rapidjson::Document& settings;
    GridSizer* grid = nullptr;
    // Row 0 holds the header spacer; parameters start at 1 and the uniform rows count on from the
    // last of them.
    int32_t row = 0;
    bool inPlace;
    // Gathers what the defaults altered, so that many filled-in settings cause a single write at
    // the end.
    bool changed = false;
    bool scaleBothDone = false;
};

// Sets the flag before building, so an EnsureRows that is reached during the build returns at
// once.
void TesComponent::UpdateUI() {
    if (kind == nullptr) return;
    rowsBuilt = true;
    ComponentRows(*this).Build();
}

void TesComponent::EnsureRows() {
    if (rowsBuilt || kind == nullptr) return;
    rowsBuilt = true;
    ComponentRows(*this, true).Build();
    // Build returns early for rows made in place, so the panel takes up its size here.
    UpdateSize();
}

// Writes the defaults without creating any control, for a panel that will get its rows later.
void TesComponent::FillDefaults() {
    ComponentRows(*this).Defaults();
}

// One parameter outside the listed types is enough for false; a kind without parameters counts as
// fixed. In the loop below, continue moves on to the next parameter.
bool RowsOfFixedSize(const SComponent& kind) {
    // Spinners, check boxes and pick buttons take the skin's size whatever
    // they show; texts, choices and links may not.
    for (const ComponentParam& param : kind.params) {
        switch (param.type) {
        case kParamInt:
        case kParamFloat:
        case kParamBool:
        case kParamPoint:
        case kParamRect:
        case kParamPolygon:
            continue;
        default:
            return false;
        }
    }
    return true;
}

// Has to apply the same steps to the settings as Build does, because the later build in place
// relies on them and writes nothing itself.
void ComponentRows::Defaults() {
    const size_t linksBefore = panel.links.size();
    for (const ComponentParam& param : panel.kind->params) {
        EnsureMember(param);
        Default(param);
    }
    if (panel.links.size() != linksBefore) changed = true;
    if (changed) Write();
}

// Adds an empty object as a placeholder for a missing key. Default then finds the wrong JSON type
// and puts in the real value: a missing whole number with default 5 goes from {} to 5.
void ComponentRows::EnsureMember(const ComponentParam& param) {
    if (settings.HasMember(param.key.c_str())) return;
    settings.AddMember(rapidjson::Value(param.key.c_str(), Allocator()),
                       rapidjson::Value(rapidjson::kObjectType), Allocator());
    changed = true;
}

// Drops the old rows, then lays out a grid with labels in column 0 and controls in column 1.
// Defaults are settled row by row, but the write-back waits until all rows stand.
void ComponentRows::Build() {
    panel.ClearRows();
    grid = new GridSizer();
    panel.SetSizer(grid);
    const float s = UiScale();
    panel.headerSpacer = new EmptySpace(1, int32_t(32 * s));
    grid->AddAt(panel.headerSpacer, 0, 0);
    const size_t linksBefore = panel.links.size();
    for (const ComponentParam& param : panel.kind->params) {
        ++row;
        auto* label = new Label(param.label);
        grid->AddAt(label, row, 0);
        // These three steps depend on their order: the member must exist before Default looks at
        // it, and Control reads it with typed getters that need the JSON type Default has ensured.
        EnsureMember(param);
        Default(param);
        Control(param);
    }
    UniformRows();
    auto* closing = new EmptySpace(1, int32_t(5 * s));
    grid->AddAt(closing, row + 1, 0);
    // Rows made in place come up while the panel is being drawn or hit, so neither a command nor a
    // new layout request is issued here.
    if (inPlace) return;
    if (panel.links.size() != linksBefore) changed = true;
    if (changed) Write();
    panel.SetNeedsLayout();
}

// Keeps a stored value whose JSON type fits the parameter and replaces it otherwise, so the row
// functions can read it without further checks.
void ComponentRows::Default(const ComponentParam& param) {
    rapidjson::Value& value = Member(param.key);
    const auto replace = [&](rapidjson::Value&& made) {
        value = std::move(made);
        changed = true;
    };
    switch (param.type) {
    case kParamInt:
        // A whole number stored as a double, such as 3.0, is kept as it is.
        if (!IsIntegral(value)) replace(rapidjson::Value(int64_t(param.defaultValue)));
        break;
    case kParamFloat:
        if (!value.IsNumber()) replace(rapidjson::Value(double(param.defaultValue)));
        break;
    case kParamBool:
        if (!value.IsBool()) replace(rapidjson::Value(param.defaultValue != 0.0f));
        break;
    case kParamText:
    case kParamPath:
    case kParamClass:
        if (!value.IsString()) replace(rapidjson::Value(rapidjson::kStringType));
        break;
    case kParamEnum:
    case kParamAlignment:
        // Stricter than the whole-number case: 2.0 is not an int to rapidjson and is replaced by
        // 0.
        if (!value.IsInt()) replace(rapidjson::Value(0));
        break;
    case kParamPoint:
        // The test looks at "x" alone. A point that lacks "y" is kept, and its row shows 0 for
        // that axis.
        if (!value.IsObject() || !value.HasMember("x")) {
            rapidjson::Value point(rapidjson::kObjectType);
            point.AddMember("x", 0.0, Allocator());
            point.AddMember("y", 0.0, Allocator());
            replace(std::move(point));
        }
        break;
    case kParamRect:
        // A new rectangle sits at the origin and measures 10 by 10, so it is not empty.
        if (!value.IsObject() || !value.HasMember("x")) {
            rapidjson::Value rect(rapidjson::kObjectType);
            rect.AddMember("x", 0, Allocator());
            rect.AddMember("y", 0, Allocator());
            rect.AddMember("w", 10, Allocator());
            rect.AddMember("h", 10, Allocator());
            replace(std::move(rect));
        }
        break;
    case kParamPolygon:
        // An emptied polygon alone is no reason to write.
        if (!value.IsArray()) value.SetArray();
        break;
    default:
        // Codes that are neither arrays, path lists nor links get no default and keep what is
        // stored.
        if (IsArrayParam(param.type) || param.type == kParamPathList) {
            if (!value.IsArray()) replace(rapidjson::Value(rapidjson::kArrayType));
        } else if (IsLinkParam(param.type)) {
            DefaultLink(value);
        }
        break;
    }
}

// A link setting is an index into the panel's link list. If it is no index of that list, an empty
// link is appended and the setting points to it: with two links, a stored 5 becomes 2 and the list
// grows to three. Each such parameter thus gets a slot of its own.
void ComponentRows::DefaultLink(rapidjson::Value& value) {
    if (value.IsInt() && value.GetInt() >= 0 && size_t(value.GetInt()) < panel.links.size()) return;
    panel.links.emplace_back();
    value.SetInt(int32_t(panel.links.size() - 1));
    changed = true;
}

void ComponentRows::Control(const ComponentParam& param) {
    const std::string& key = param.key;
    switch (param.type) {
    case kParamInt:
        return IntRow(key);
    case kParamFloat: {
        // The first "scx" row sets both axes, so that scaling stays uniform by default; a further
        // row with the same key sets "scx" alone.
        const bool both = key == "scx" && !scaleBothDone;
        if (key == "scx") scaleBothDone = true;
        return FloatRow(key, both);
    }
    case kParamBool:
        return BoolRow(key);
    case kParamText:
        return TextRow(key);
    case kParamEnum:
        return EnumRow(key, param.enumDef);
    case kParamAlignment:
        return AlignmentRow(key);
    case kParamClass:
        return ClassRow(key);
    case kParamPath:
        return PathRow(key);
    case kParamPathList:
        return PathListRow(key);
    case kParamPoint:
        return PointRow(key);
    case kParamRect:
    case kParamPolygon:
        return ShapeRow(key, param.type);
    default:
        if (IsArrayParam(param.type)) return ArrayRow(key, param.type, param.enumDef);
        if (param.type == kParamLangText) return LangTextRow(key);
        if (IsLinkParam(param.type)) return LinkRow(key, param.type);
        // A type without a row function leaves its label standing alone in the grid.
        return;
    }
}

void ComponentRows::IntRow(const std::string& key) {
    auto* spinner = new EntrySpinner(-kNumberLimit, kNumberLimit, int32_t(IntegralOf(Member(key))));
    Place(spinner);
    // The setting is looked up by key at each edit instead of being held by reference, as members
    // added meanwhile can move the values.
    spinner->entryHandlers.push_back([this_ = &panel, key](int32_t v) {
        this_->Settings()[key.c_str()].SetInt64(v);
        this_->WriteSettings();
    });
    Refresh([spinner, panel_ = &panel, key](int32_t) {
        const rapidjson::Value& value = panel_->Settings()[key.c_str()];
        // An outside change can bring in a value of another JSON type, since Reload copies
        // whatever is stored. The spinner then keeps showing its last number.
        if (IsIntegral(value)) spinner->ShowValue(int32_t(IntegralOf(value)));
    });
}

// The spinner counts in thousandths: a setting of 1.5 is the raw value 1500, and an edit to 1750
// is stored as 1.75.
void ComponentRows::FloatRow(const std::string& key, bool bothAxes) {
    auto* spinner = new EntrySpinner(-kNumberLimit, kNumberLimit, int32_t(Member(key).GetDouble() * 1000.0));
    spinner->SetDecimals(3);
    Place(spinner);
    spinner->entryHandlers.push_back([panel_ = &panel, key, bothAxes](int32_t raw) {
        rapidjson::Document& s = panel_->Settings();
        s[key.c_str()].SetDouble(raw / 1000.0);
        if (bothAxes) {
            // The kind need not have filled in "scy" by the time of the edit, so it is added
            // before it is set.
            if (!s.HasMember("scy")) s.AddMember("scy", 0.0, s.GetAllocator());
            s["scy"].SetDouble(raw / 1000.0);
        }
        panel_->WriteSettings();
    });
    Refresh([spinner, panel_ = &panel, key](int32_t) {
        const rapidjson::Value& value = panel_->Settings()[key.c_str()];
        // Rounds to the nearest thousandth, because a product such as 1.005 * 1000 can come out
        // just below the whole number it stands for.
        if (value.IsNumber()) spinner->ShowValue(int32_t(std::lround(value.GetDouble() * 1000.0)));
    });
}

void ComponentRows::BoolRow(const std::string& key) {
    auto* box = new CheckBox();
    box->checked = Member(key).IsTrue();
    Place(box);
    box->changeHandlers.push_back([panel_ = &panel, key](bool on) {
        panel_->Settings()[key.c_str()].SetBool(on);
        panel_->WriteSettings();
    });
    // IsTrue is false for anything but a JSON true, so a value of another type shows as unchecked
    // and needs no test of its own.
    Refresh(
        [box, panel_ = &panel, key](int32_t) { box->checked = panel_->Settings()[key.c_str()].IsTrue(); });
}

void ComponentRows::TextRow(const std::string& key) {
    auto* box = new TextBox();
    box->SetText(Member(key).GetString());
    Place(box);
    box->changeListeners.push_back([box, panel_ = &panel, key] {
        rapidjson::Document& s = panel_->Settings();
        // Passing the allocator makes the document keep its own copy of the characters; the box's
        // text changes with further typing.
        s[key.c_str()].SetString(box->GetText().c_str(), rapidjson::SizeType(box->GetText().size()),
                                 s.GetAllocator());
        panel_->WriteSettings();
    });
}

void ComponentRows::EnumRow(const std::string& key, const EnumDef* enumDef) {
    // Without the enumeration there are no choices to offer, so the row stays a label and the
    // stored number is left alone.
    if (enumDef == nullptr) return;
    auto* box = new ComboBox();
    std::vector<int32_t> values;
    for (const auto& [name, value] : EnumMembers(enumDef)) {
        box->Append(name);
        values.push_back(int32_t(value));
    }
    // Selects the entry with the wanted value, since enum values need not equal list positions.
    // Where several members share a value, the first build picks the first of them and a refresh
    // ends on the last. A value that no member has leaves the selection as it was.
    const auto select = [box, values](int32_t wanted, bool last) {
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == wanted) {
                box->SetSelection(int32_t(i));
                if (!last) return;
            }
    };
    select(Member(key).GetInt(), false);
    Place(box);
    // The handler owns a copy of the values, which run parallel to the box's entries, and stores
    // the member's value instead of its position.
    box->selectionHandlers.push_back([panel_ = &panel, key, values](int32_t index) {
        if (index < 0 || size_t(index) >= values.size()) return;
        panel_->Settings()[key.c_str()].SetInt(values[size_t(index)]);
        panel_->WriteSettings();
    });
    Refresh([select, panel_ = &panel, key](int32_t) {
        const rapidjson::Value& value = panel_->Settings()[key.c_str()];
        if (value.IsInt()) select(value.GetInt(), true);
    });
}

void ComponentRows::AlignmentRow(const std::string& key) {
    auto* box = new ComboBox();
    // The list position itself is stored: 0 for Left, 1 for Right, 2 for Center. Changing the
    // order here would change the meaning of saved settings.
    box->AppendStrings({"Left", "Right", "Center"});
    box->SetSelection(Member(key).GetInt());
    Place(box);
    box->selectionHandlers.push_back([panel_ = &panel, key](int32_t index) {
        panel_->Settings()[key.c_str()].SetInt(index);
        panel_->WriteSettings();
    });
    Refresh([box, panel_ = &panel, key](int32_t) {
        const rapidjson::Value& value = panel_->Settings()[key.c_str()];
        if (value.IsInt()) box->SetSelection(value.GetInt());
    });
}

void ComponentRows::ClassRow(const std::string& key) {
    auto* box = new ComboBox();
    box->AppendStrings(BehaviourClassNames(panel.GetBaseClass()));
    box->SetStringSelection(Member(key).GetString());
    Place(box);
    box->selectionHandlers.push_back([box, panel_ = &panel, key](int32_t index) {
        const ComboBoxItem* item = box->GetItem(index);
        // No item belongs to an index outside the list, and then nothing is stored.
        if (item == nullptr) return;
        rapidjson::Document& s = panel_->Settings();
        s[key.c_str()].SetString(item->text.c_str(), rapidjson::SizeType(item->text.size()),
                                 s.GetAllocator());
        // The write must come before the rebuild, because a panel made anew reads its class from
        // the stored component. The rebuild stands last since it may take this panel away.
        panel_->WriteSettings();
        // The new class brings other parameters: the list makes the panel anew.
        if (panel_->rebuildList) panel_->rebuildList();
    });
    Refresh([box, panel_ = &panel, key](int32_t) {
        const rapidjson::Value& value = panel_->Settings()[key.c_str()];
        if (value.IsString()) box->SetStringSelection(value.GetString());
    });
}

// The stored text carries an eight-character prefix that the user does not see:
// "tespath:img/a.png" shows as "img/a.png". A value without the prefix is shown whole and gains it
// with the next edit.
void ComponentRows::PathRow(const std::string& key) {
    std::string shown = Member(key).GetString();
    if (shown.compare(0, 8, kFieldPathPrefix) == 0) shown.erase(0, 8);
    auto* box = new TextBox();
    box->SetText(shown);
    Place(box);
    box->changeListeners.push_back([box, panel_ = &panel, key] {
        rapidjson::Document& s = panel_->Settings();
        const std::string stored = kFieldPathPrefix + box->GetText();
        s[key.c_str()].SetString(stored.c_str(), rapidjson::SizeType(stored.size()), s.GetAllocator());
        panel_->WriteSettings();
    });
}

void ComponentRows::PathListRow(const std::string& key) {
    auto* paths = new TesPathsCtrl();
    std::vector<std::string> shown;
    // Entries other than strings are left out of the list shown.
    for (const rapidjson::Value& entry : Member(key).GetArray())
        if (entry.IsString()) shown.emplace_back(entry.GetString());
    paths->SetPaths(shown);
    paths->SetMinSize(kUnsetSize, 200);
    Place(paths);
    paths->changeHandlers.push_back([paths, panel_ = &panel, key](int32_t) {
        rapidjson::Document& s = panel_->Settings();
        rapidjson::Value& list = s[key.c_str()];
        // The array is emptied and filled again from the control, so that added, removed and
        // reordered paths need no separate handling.
        list.SetArray();
        for (const std::string& path : paths->GetPaths())
            list.PushBack(rapidjson::Value(path.c_str(), rapidjson::SizeType(path.size()), s.GetAllocator()),
                          s.GetAllocator());
        panel_->WriteSettings();
    });
}

// The setting holds a position in the panel's link list and the object itself stands there.
// Default has made sure that this position exists before the row is built.
void ComponentRows::LinkRow(const std::string& key, int32_t type) {
    auto* control = new TesLinkCtrl();
    const std::string filterText = ObjectLinkFilter(type);
    // Shared because the control is handed a bare pointer to the filter; the refresh function
    // below keeps the filter alive as long as it stays registered with the panel.
    std::shared_ptr<TTesObjFilter> filter;
    if (!filterText.empty()) {
        filter = std::make_shared<TTesObjFilter>();
        filter->Parse(GetTessarline(), filterText);
    }
    const size_t index = size_t(Member(key).GetInt());
    control->SetStandaloneValue(panel.links[index], filter.get(), nullptr);
    Place(control);
    control->changeListeners.push_back([control, panel_ = &panel, index] {
        // A reload may have brought in a shorter list since the row was made, so the position is
        // tested again before it is written.
        if (index >= panel_->Links().size()) return;
        panel_->Links()[index] = control->GetValue();
        panel_->WriteSettings();
    });
    Refresh([control, panel_ = &panel, key, filter](int32_t) {
        const rapidjson::Value& value = panel_->Settings()[key.c_str()];
        // Unlike the change listener, a refresh reads the position anew, since the outside change
        // may have altered it. One outside the list shows as no object.
        const bool inside =
            value.IsInt() && value.GetInt() >= 0 && size_t(value.GetInt()) < panel_->Links().size();
        control->SetStandaloneValue(inside ? panel_->Links()[size_t(value.GetInt())] : TTesObjRef(),
                                    filter.get(), nullptr);
    });
}

void ComponentRows::LangTextRow(const std::string& key) {
    auto* control = new TesLangTextCtrl(true);
    const size_t index = size_t(Member(key).GetInt());
    Place(control);
    // An existing text is bound directly; with an empty link the control is bound to the
    // component's sub-object field instead and reports back after its write.
    if (!panel.links[index].IsEmpty()) {
        // Edited by the control's own commands: no write-back, no refresh.
        control->SetTextObject(panel.links[index]);
        control->UpdateFromData();
        return;
    }
    // Showing creates nothing: the first edit creates the text as the
    // component's sub-object, and the write-back that puts it into the
    // links closes that edit's undo step.
    control->SetObject(panel.component, xn::ComponentSubObject);
    control->SetAfterWrite([panel_ = &panel, control, index](const TTesObjRef&) {
        // The newly made text takes the empty slot that DefaultLink reserved, which turns the
        // setting's index into a valid reference without changing the setting.
        if (index < panel_->Links().size()) panel_->Links()[index] = control->GetTextObject();
        panel_->WriteSettings();
    });
}

// Takes a function that makes the tool, so each click gets a new one and none exists before it is
// wanted. The sizer passed in must be an AlignSizer, as the cast is not checked.
Button* ComponentRows::PickButton(Sizer* into, std::function<TTool*()> make) {
    auto* button = new Button("...");
    static_cast<AlignSizer*>(into)->Add(button);
    button->clickHandlers.push_back([panel_ = &panel, make = std::move(make)] {
        // A panel without a canvas has nowhere to pick, so the click does nothing.
        if (panel_->toolBox == nullptr) return;
        panel_->StartTool(make());
    });
    return button;
}

void TesComponent::ClearRows() {
    // Every row's control goes, its refresh function with it; the header
    // stays. A row's control may be handling the event that rebuilds.
    refreshers.clear();
    // Collected first, because Detach changes the child list that the loop above walks through.
    std::vector<Component*> rows;
    for (Component* child : GetChildren())
        if (child != foldMark && child != deleteMark && child != title && child != ownerName)
            rows.push_back(child);
    for (Component* child : rows) {
        Detach(child);
        child->SetParent(nullptr);
        DeleteLater(child);
    }
    // Goes after the rows are detached; Build then sets a new grid in its place.
    delete GetSizer();
    SetSizer(nullptr);
    // The spacer was one of the rows and is on its way to deletion, so Toggle must not find the
    // old pointer.
    headerSpacer = nullptr;
}

// Remembers the tool so that the destructor can take it out of the box. The caller has checked
// that the tool box is not null.
void TesComponent::StartTool(TTool* tool) {
    // Adding replaces the box's passing tools, an earlier pick tool of any
    // panel among them.
    activeTool = tool;
    toolBox->AddTool(tool, true, true);
}

// Two spinners and a pick button share one line. Both spinners work in whole units, so a stored
// 12.7 shows as 12, and the value remains a double in the JSON.
void ComponentRows::PointRow(const std::string& key) {
    auto* line = new AlignSizer(0);
    PlaceSizer(line);
    EntrySpinner* axes[2];
    const char* names[2] = {"x", "y"};
    for (int32_t axis = 0; axis < 2; ++axis) {
        rapidjson::Value& point = Member(key);
        const rapidjson::Value* v = point.HasMember(names[axis]) ? &point[names[axis]] : nullptr;
        auto* spinner = new EntrySpinner(-kPointLimit, kPointLimit,
                                         v != nullptr && v->IsNumber() ? int32_t(v->GetDouble()) : 0);
        axes[axis] = spinner;
        line->Add(spinner, -1, 0);
        // Points to a string literal, so it remains valid in the handler after the names array is
        // gone; StringRef below depends on that too, as it stores the pointer without copying.
        const char* name = names[axis];
        spinner->entryHandlers.push_back([panel_ = &panel, key, name](int32_t value) {
            rapidjson::Document& s = panel_->Settings();
            rapidjson::Value& at = s[key.c_str()];
            if (!at.HasMember(name)) at.AddMember(rapidjson::StringRef(name), 0.0, s.GetAllocator());
            at[name].SetDouble(value);
            panel_->WriteSettings();
        });
    }
    // The two pointers are captured singly because the axes array ends with this function.
    Refresh([axes0 = axes[0], axes1 = axes[1], panel_ = &panel, key](int32_t) {
        const rapidjson::Value& point = panel_->Settings()[key.c_str()];
        if (!point.IsObject()) return;
        const auto read = [&point](const char* name) {
            return point.HasMember(name) && point[name].IsNumber() ? int32_t(point[name].GetDouble()) : 0;
        };
        axes0->ShowValue(read("x"));
        axes1->ShowValue(read("y"));
    });
    PickButton(line, [panel_ = &panel, key]() -> TTool* {
        auto* tool = new TCPosTool(panel_->toolBox);
        tool->callback = [panel_, key](const wxPoint& at) {
            rapidjson::Document& s = panel_->Settings();
            rapidjson::Value point(rapidjson::kObjectType);
            point.AddMember("x", double(at.x), s.GetAllocator());
            point.AddMember("y", double(at.y), s.GetAllocator());
            // Assignment in rapidjson moves the value, so the local point is left null and nothing
            // is copied.
            s[key.c_str()] = point;
            panel_->WriteSettings();
        };
        return tool;
    });
}

// The shape is not shown as numbers; the line holds just the button that starts a box tool or a
// polygon tool on the canvas.
void ComponentRows::ShapeRow(const std::string& key, int32_t type) {
    auto* line = new AlignSizer(0);
    PlaceSizer(line);
    PickButton(line, [panel_ = &panel, key, type]() -> TTool* {
        if (type == kParamRect) {
            auto* tool = new TCBoxTool(panel_->toolBox);
            // The callback belongs to the tool and captures its pointer, so it reads the final
            // rectangle when the tool calls it and not the one at creation.
            tool->callback = [panel_, key, tool] {
                rapidjson::Document& s = panel_->Settings();
                rapidjson::Value rect(rapidjson::kObjectType);
                rect.AddMember("x", tool->rect.x, s.GetAllocator());
                rect.AddMember("y", tool->rect.y, s.GetAllocator());
                rect.AddMember("w", tool->rect.width, s.GetAllocator());
                rect.AddMember("h", tool->rect.height, s.GetAllocator());
                s[key.c_str()] = rect;
                panel_->WriteSettings();
            };
            return tool;
        }
        auto* tool = new TCPolygonTool(panel_->toolBox);
        tool->callback = [panel_, key, tool] {
            rapidjson::Document& s = panel_->Settings();
            rapidjson::Value& list = s[key.c_str()];
            // Points are stored as a flat list of coordinates: (1, 2) and (3, 4) become [1, 2, 3,
            // 4]. Emptying the array first makes the new outline replace the old one.
            list.SetArray();
            for (const wxPoint& at : tool->points) {
                list.PushBack(at.x, s.GetAllocator());
                list.PushBack(at.y, s.GetAllocator());
            }
            panel_->WriteSettings();
        };
        return tool;
    });
}

void ComponentRows::ArrayRow(const std::string& key, int32_t type, EnumDef* enumDef) {
    // The editor works on the panel's document through the pointer, which outlives this builder,
    // so its change handler has nothing to copy and just writes back.
    auto* editor = new ArrayEditor(&settings, type, enumDef, key);
    editor->SetMinSize(kUnsetSize, 200);
    Place(editor);
    editor->onChange.push_back([panel_ = &panel](int32_t) { panel_->WriteSettings(); });
}

void ComponentRows::UniformRows() {
    // Uniforms exist only for a shader component whose first link is set; other kinds leave
    // without touching "U".
    if (panel.kind->id != kComponentShader || panel.links.empty() || panel.links.front().IsEmpty()) return;
    // Neither "U" nor a uniform's first value is a reason to write back.
    if (!settings.HasMember("U")) {
        rapidjson::Value empty(rapidjson::kObjectType);
        settings.AddMember("U", empty, Allocator());
    }
    if (!settings["U"].IsObject()) settings["U"].SetObject();
    const TTesObjRef& shader = panel.links.front();
    const std::string text = DecodeShaderText(shader.GetString(xn::ShaderCompiled).c_str());
    const std::string name = shader.GetName().c_str();
    ShaderStageLayout pixel, vertex;
    // Both stages must be readable before any row is made, although just the pixel stage's
    // constants are listed.
    if (!ReadShaderBinary(text, name, "hlsl4", "ps", pixel) ||
        !ReadShaderBinary(text, name, "hlsl4", "vs", vertex))
        return;
    for (const ShaderConstant& uniform : pixel.constants) {
        // Constants without components and the one named "color" get no row at all. One with
        // several components gets a label but no spinner.
        if (uniform.components == 0 || uniform.name == "color") continue;
        ++row;
        grid->AddAt(new Label(uniform.name), row, 0);
        if (uniform.components == 1) UniformRow(uniform.name);
    }
}

void ComponentRows::UniformRow(const std::string& name) {
    auto* spinner =
        new EntrySpinner(-kUniformLimit, kUniformLimit, UniformRaw(UniformMember(settings, name)));
    spinner->SetDecimals(3);
    Place(spinner);
    spinner->entryHandlers.push_back([panel_ = &panel, name](int32_t raw) {
        // Goes through UniformMember again, because an outside change may have replaced "U" or
        // dropped this uniform since the row was built.
        UniformMember(panel_->Settings(), name).SetDouble(raw / 1000.0);
        panel_->WriteSettings();
    });
    Refresh([spinner, panel_ = &panel, name](int32_t) {
        const rapidjson::Document& s = panel_->Settings();
        // Uses plain lookups instead of UniformMember, so that a refresh adds nothing to the
        // settings; a uniform that is missing shows as 0.
        const auto uniforms = s.FindMember("U");
        const rapidjson::Value* value = nullptr;
        if (uniforms != s.MemberEnd() && uniforms->value.IsObject()) {
            const auto found = uniforms->value.FindMember(name.c_str());
            if (found != uniforms->value.MemberEnd()) value = &found->value;
        }
        spinner->ShowValue(value != nullptr ? UniformRaw(*value) : 0);
    });
}
