// The component panel: defaults written once as one undo step, outside
// changes read back, behaviours' rows from their class, the header's
// clicks, and the stored forms that must survive a round trip.

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"
#include "ComponentsFixture.h"

#include "componenteditors/ScriptClassQueries.h"
#include "data/schema/GameTables.h"
#include "datalayer/LinkNotifications.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "lua/TCommandQueue.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/UiScale.h"
#include "window/ComboBox.h"

namespace {

// One entry of a plain shader text.
std::string ShaderEntry(const std::string& language, const std::string& stage, const std::string& meta) {
    // Meta and code each follow their own length, and nothing separates the meta from the code's
    // length, so a wrong count would shift the rest of the entry. With the stage "vs" of "hlsl4"
    // and an empty meta the result is "hlsl4;vs;0;14;void main() {}".
    const std::string code = "void main() {}";
    return language + ";" + stage + ";" + std::to_string(meta.size()) + ";" + meta +
           std::to_string(code.size()) + ";" + code;
}

// The tests share one pattern: make a component with given settings, build a panel on it, act on
// the panel's child controls, dispatch the link events, then compare the stored text and the
// queued commands. Controls are found by type and position, so a new row in a panel shifts the
// indices used here.
class TesComponentTest : public ComponentsTest {
protected:
    // A shader of the game compiled to text, and a shader component of the
    // bee linked to it.
    TTesObjRef ShaderComponent(const std::string& plain, const std::string& settings = "{'sh':0}") {
        TTesObjRef shader = game->CreateObject(eShaders, game->GetGameObject(), xn::GameShaderLinks, true);
        shader.SetStringUtf8(xn::ShaderCompiled, TUtf8String::FromCStr(Compressed(plain).c_str()),
                             kSetAlways);
        TTesObjRef component = NewComponent(kComponentShader, settings);
        // The shader becomes the sole link, at index 0, which is what 'sh':0 in the default
        // settings refers to.
        component.SetLinks(xn::ComponentLinks, TObjectVector{shader}, false);
        // Delivers what this setup has posted, so that a panel built afterwards does not get it as
        // a change.
        DispatchLinkEvents();
        return component;
    }

    // Looks at direct children only and keeps their order, which is the order of the rows. The
    // pointers still belong to the panel.
    template <typename T> static std::vector<T*> All(TesComponent& panel) {
        std::vector<T*> found;
        for (Component* child : panel.GetChildren())
            if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
        return found;
    }

    static std::vector<std::string> Labels(TesComponent& panel) {
        std::vector<std::string> texts;
        for (Label* label : All<Label>(panel))
            texts.push_back(label->GetText());
        return texts;
    }

    // A left button release at a point in the panel's own coordinates; fractions are cut off.
    static Event Click(float x, float y) {
        Event event(kEventLeftUp, nullptr);
        event.x = int32_t(x);
        event.y = int32_t(y);
        return event;
    }
};

TEST_F(TesComponentTest, TheBeeShowsItsClassAndSpeedAndStoresNothingWhenShown) {
    const TTesObjRef behaviour = BeeBehaviour();
    ASSERT_FALSE(behaviour.IsEmpty());
    const std::string before = Stored(behaviour);
    // Counted before the panel is built, so a default written during the build would show up in
    // the comparison below.
    const size_t queued = Queued();
    auto panel = Panel(behaviour);
    ASSERT_NE(panel->GetKind(), nullptr);
    // The player hands the object and the id itself: the speed is the
    // first parameter with a row.
    const std::vector<std::string> labels = Labels(*panel);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Link"), labels.end());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "speed"), labels.end());
    const std::vector<Spinner*> spinners = All<Spinner>(*panel);
    ASSERT_EQ(spinners.size(), 1u);
    // A spinner holds thousandths: 40 reads back as 40000.
    EXPECT_EQ(spinners[0]->GetValue(), 40000) << "the stored integer 40 counts as a number";
    EXPECT_EQ(Stored(behaviour), before);
    EXPECT_EQ(Queued(), queued) << "a panel filling nothing writes nothing";
    const std::vector<ComboBox*> classes = All<ComboBox>(*panel);
    ASSERT_EQ(classes.size(), 1u);
    ASSERT_NE(classes[0]->GetSelectedItem(), nullptr);
    EXPECT_EQ(classes[0]->GetSelectedItem()->text, "BeeFlight");
}

TEST_F(TesComponentTest, ANumberChangeIsOneUndoStepAndTheFieldFollowsTheUndo) {
    const TTesObjRef behaviour = BeeBehaviour();
    const std::string before = Stored(behaviour);
    auto panel = Panel(behaviour);
    Spinner* speed = All<Spinner>(*panel).front();
    // Counted after the build, so the commands from here on are those of the edit.
    const size_t queued = Queued();
    speed->SetText("80");
    speed->CommitText();
    DispatchLinkEvents();
    EXPECT_EQ(Stored(behaviour), "{'sh':'BeeFlight','speed':80.0}");
    // One write-back is two commands, the settings and then the links, even when the link list is
    // empty as here.
    EXPECT_EQ(Queued(), queued + 2);
    EXPECT_EQ(CommandsFrom(queued)[0], "setValue(VComponentData,\"{'sh':'BeeFlight','speed':80.0}\",'" +
                                           behaviour.IdText().ToUtf8() + "')");
    EXPECT_EQ(CommandsFrom(queued)[1],
              "setValue(VComponentLinks,{},'" + behaviour.IdText().ToUtf8() + "')");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Stored(behaviour), before) << "both commands undo together";
    // The spinner is the one fetched before the edit: the panel refreshes its fields in place when
    // a value changes from outside.
    EXPECT_EQ(speed->GetValue(), 40000) << "the refresh shows the stored value again";
}

// The speed typed digit by digit, each written on its way, is one step up to
// Return; a number the field cannot hold is refused and leaves no step.
TEST_F(TesComponentTest, ANumberTypedIntoAFieldIsOneStepAndANumberTooLargeNone) {
    const TTesObjRef behaviour = BeeBehaviour();
    const std::string before = Stored(behaviour);
    auto panel = Panel(behaviour);
    Spinner* speed = All<Spinner>(*panel).front();
    // Goes through focus, single keys and Return, unlike SetText with CommitText, so the writes
    // made while typing are covered too.
    const auto typeAndReturn = [speed](const std::string& text) {
        speed->RequestFocus();
        TypeOver(*speed, text);
        Event enter(kEventKeyDown, nullptr);
        enter.key = kKeyEnter;
        speed->ProcessEvent(&enter);
        DispatchLinkEvents();
    };
    typeAndReturn("80");
    EXPECT_EQ(Stored(behaviour), "{'sh':'BeeFlight','speed':80.0}");
    const std::string typed = Stored(behaviour);
    // The queue's position, not its length, is compared: the first digits of the next number fit
    // and are written on the way, then taken back, so the position must end where it was.
    const int32_t step = CommandQueue()->CurrentIndex();
    typeAndReturn("99999999");
    EXPECT_EQ(Stored(behaviour), typed) << "refused, and its fitting digits taken back";
    EXPECT_EQ(CommandQueue()->CurrentIndex(), step);
    // A single undo has to pass both the refused number and the 80 and arrive at the settings from
    // before any typing.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Stored(behaviour), before) << "the typed number is one step";
}

TEST_F(TesComponentTest, ANewTransformGetsEveryDefaultInOneWriteBack) {
    struct Case {
        const char* settings;
        const char* stored;
    };
    // Missing keys are appended behind those present, and text that does not parse counts as empty
    // settings. The old single 'sc' is split into 'scx' and 'scy' before the other defaults are
    // added, which is why they lead in the third case. A value of the wrong type, such as 'left'
    // for 'pos', gives way to the default, while fitting numbers keep their stored form: 2 stays 2
    // and does not become 2.0.
    const Case cases[] = {
        {"{}", "{'pos':{'x':0.0,'y':0.0},'scx':1.0,'scy':1.0,'rot':0.0}"},
        {"no json", "{'pos':{'x':0.0,'y':0.0},'scx':1.0,'scy':1.0,'rot':0.0}"},
        {"{'sc':2}", "{'scx':2.0,'scy':2.0,'pos':{'x':0.0,'y':0.0},'rot':0.0}"},
        {"{'pos':'left','scx':2,'scy':0.5,'rot':1}", "{'pos':{'x':0.0,'y':0.0},'scx':2,'scy':0.5,'rot':1}"},
    };
    for (const Case& c : cases) {
        const TTesObjRef transform = NewComponent(kComponentTransform, c.settings);
        const size_t queued = Queued();
        auto panel = Panel(transform);
        EXPECT_EQ(Stored(transform), c.stored) << c.settings;
        // Settings plus links, once: the number of defaults filled in makes no difference.
        EXPECT_EQ(Queued(), queued + 2) << c.settings;
    }
}

TEST_F(TesComponentTest, TheFirstScaleFieldScalesBothAxesTheSecondOnlyItsOwn) {
    const TTesObjRef transform =
        NewComponent(kComponentTransform, "{'pos':{'x':0.0,'y':0.0},'scx':1.0,'scy':1.0,'rot':0.0}");
    auto panel = Panel(transform);
    const std::vector<Spinner*> spinners = All<Spinner>(*panel); // x, y, Scale, ScaleX, ScaleY, Rotation
    ASSERT_EQ(spinners.size(), 6u);
    // Scale has no key of its own; what is typed there goes into both 'scx' and 'scy'.
    spinners[2]->SetText("2");
    spinners[2]->CommitText();
    DispatchLinkEvents();
    EXPECT_EQ(Stored(transform), "{'pos':{'x':0.0,'y':0.0},'scx':2.0,'scy':2.0,'rot':0.0}");
    spinners[3]->SetText("3");
    spinners[3]->CommitText();
    DispatchLinkEvents();
    // ScaleX changes 'scx' alone, so 'scy' keeps the 2.0 that the common field gave it.
    EXPECT_EQ(Stored(transform), "{'pos':{'x':0.0,'y':0.0},'scx':3.0,'scy':2.0,'rot':0.0}");
}

TEST_F(TesComponentTest, ANumberShowsThreeDecimalsTruncatedWhenBuiltRoundedWhenRefreshed) {
    const TTesObjRef body =
        NewComponent(kComponentBox2DBody, "{'st':false,'fr':false,'ld':0.0016,'ad':0.0,'gs':1.0}");
    auto panel = Panel(body);
    Spinner* damping = All<Spinner>(*panel)[0];
    // 0.0016 is 1.6 thousandths, which the build cuts to 1.
    EXPECT_EQ(damping->GetValue(), 1);
    // The command bypasses the panel and changes 'gs' alone. 'ld' is stored as before, so its
    // field moves from 1 to 2 purely because a refresh rounds 1.6 where the build truncated it.
    ASSERT_TRUE(
        ExecuteCommandString(L"setValue(VComponentData,'{\\'st\\':false,\\'fr\\':false,\\'ld\\':0.0016,"
                             L"\\'ad\\':0.0,\\'gs\\':2.0}','" +
                                 body.IdText() + L"')",
                             nullptr, 0, wxString()));
    DispatchLinkEvents();
    EXPECT_EQ(damping->GetValue(), 2);
    EXPECT_EQ(All<Spinner>(*panel)[2]->GetValue(), 2000) << "an outside change reaches every field";
}

TEST_F(TesComponentTest, NewLinksGetTheirOwnEntriesAndTheBuildJoinsTheUndoGroup) {
    const TTesObjRef text = NewComponent(kComponentText, "{}");
    const size_t queued = Queued();
    auto panel = Panel(text);
    EXPECT_EQ(panel->Links().size(), 2u) << "text and font";
    rapidjson::Document stored;
    ASSERT_TRUE(ReadComponentSettings(Stored(text), stored));
    // A link setting stores an index into the component's link list, not an object. Both keys were
    // missing, so each got a fresh entry; sharing one index would make the text and the font the
    // same link.
    EXPECT_EQ(stored["tx"].GetInt(), 0);
    EXPECT_EQ(stored["ft"].GetInt(), 1);
    ASSERT_EQ(Queued(), queued + 2);
    // Both new entries are still empty references, which the command writes as '(-1,-1)'.
    EXPECT_EQ(CommandsFrom(queued)[1],
              "setValue(VComponentLinks,{'(-1,-1)','(-1,-1)'},'" + text.IdText().ToUtf8() + "')");
    // The list grew while the panel was being built, before the write-back ran, yet one undo has
    // to remove those entries together with the settings.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(text.GetListCount(xn::ComponentLinks), 0) << "the appended entries go with the undo";
    EXPECT_EQ(Stored(text), "{}");
}

TEST_F(TesComponentTest, AnApostropheTypedIntoATextKeepsEverySetting) {
    const TTesObjRef chooser = NewComponent(kComponentBehaviour, "{'sh':'BeeFlight','speed':40.0}");
    auto panel = Panel(chooser);
    // New members must use the document's own allocator, because the values live in its pool. The
    // literals themselves are referenced, not copied.
    panel->Settings().AddMember("note", "Robin's bee", panel->Settings().GetAllocator());
    panel->WriteSettings();
    DispatchLinkEvents();
    // A second panel parses the stored text afresh. That text puts strings in single quotes, so an
    // apostrophe that ended the string early would lose 'note' or the settings around it.
    auto again = Panel(chooser);
    ASSERT_TRUE(again->Settings().HasMember("note"));
    EXPECT_STREQ(again->Settings()["note"].GetString(), "Robin's bee");
    EXPECT_DOUBLE_EQ(again->Settings()["speed"].GetDouble(), 40.0);
}

TEST_F(TesComponentTest, BehaviourRowsSkipTheLeadingParametersThePlayerPasses) {
    struct Case {
        const char* base;
        bool toolBox;
        size_t leading;
    };
    // The count is the number of parameters the player fills in, which get no row. It follows from
    // the base class: ObjectBehaviour gives 2 with or without the tool box.
    const Case cases[] = {
        {"ObjectBehaviour", true, 2}, {"ObjectBehaviour", false, 2},    {"ButtonBehaviour", true, 3},
        {"SceneBehaviour", false, 3}, {"CharacterBehaviour", false, 3}, {"InterfaceBehaviour", false, 3},
        {"GameBehaviour", false, 2},  {"EditorPlugin", false, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadingBehaviourParameters(c.base, c.toolBox), c.leading) << c.base;
    rapidjson::Document settings;
    // Plain JSON with double quotes, since rapidjson parses it directly; the single-quoted stored
    // form goes through ReadComponentSettings instead.
    settings.Parse("{\"sh\":\"BeeFlight\"}");
    auto kind = BuildBehaviourKind(settings, "ObjectBehaviour", true);
    // Entry 0 is the class chooser. The class's own parameters follow it, less the two leading
    // ones, which leaves speed at index 1.
    ASSERT_EQ(kind->params.size(), 2u);
    EXPECT_EQ(kind->params[1].key, "speed");
    EXPECT_EQ(kind->params[1].type, kParamFloat);
    settings.Parse("{\"sh\":\"NoSuchClass\"}");
    EXPECT_EQ(BuildBehaviourKind(settings, "ObjectBehaviour", true)->params.size(), 1u) << "only the chooser";
    EXPECT_TRUE(BuildBehaviourKind(settings, "EditorPlugin", false)->params.empty())
        << "a plug-in has no chooser";
    EXPECT_EQ(BehaviourClassNames("ObjectBehaviour"), std::vector<std::string>{"BeeFlight"});
}

TEST_F(TesComponentTest, ABehaviourWithoutAClassStoresTheEmptyNameAndChoosingOneRebuilds) {
    const TTesObjRef behaviour = NewComponent(kComponentBehaviour, "{}");
    auto panel = Panel(behaviour);
    // Building alone writes the missing key, so an empty class name is a normal stored state that
    // readers must accept.
    EXPECT_EQ(Stored(behaviour), "{'sh':''}");
    bool rebuilt = false;
    // Another class means other rows. The panel reports this through the callback and leaves the
    // rebuilding to whoever set it, so the new rows are checked on a fresh panel below.
    panel->rebuildList = [&rebuilt] { rebuilt = true; };
    ComboBox* classes = All<ComboBox>(*panel).front();
    classes->Select(0);
    DispatchLinkEvents();
    EXPECT_EQ(Stored(behaviour), "{'sh':'BeeFlight'}");
    EXPECT_TRUE(rebuilt);
    // The temporary panel may go at the end of this line, since Labels returns copies of the
    // texts.
    EXPECT_EQ(Labels(*Panel(behaviour)).size(), 3u) << "the kind's label, Link and speed";
}

TEST_F(TesComponentTest, TheHeaderFoldsAndAsksBeforeDeleting) {
    const TTesObjRef transform = NewComponent(kComponentTransform, "{}");
    auto panel = Panel(transform);
    // The delete button is found from the right edge, so the panel needs a known width before the
    // clicks.
    panel->SetSize(300, 200);
    const float s = UiScale();
    // The header grows with the UI scale, so the points are scaled as well: 10 units in from the
    // left folds, 10 units in from the right deletes.
    Event fold = Click(10 * s, 10 * s);
    panel->HandleEvent(&fold);
    EXPECT_FALSE(panel->IsOpen());
    EXPECT_FALSE(All<Spinner>(*panel).front()->IsVisible());
    panel->HandleEvent(&fold);
    EXPECT_TRUE(panel->IsOpen());
    EXPECT_TRUE(All<Spinner>(*panel).front()->IsVisible());
    // The panel is lent to the root for the delete click; the unique_ptr still owns it. Detach at
    // the end takes it out again before it is freed.
    root->AddChild(panel.get());
    // Read while the object still exists, for comparison with the command after it is gone.
    const std::string id = transform.IdText().ToUtf8();
    const size_t queued = Queued();
    Event remove = Click(300 - 10 * s, 10 * s);
    panel->HandleEvent(&remove);
    MessageDialog* question = ShownMessage();
    // Closing the question with 1 confirms it.
    if (question != nullptr) question->Close(1);
    DispatchLinkEvents();
    // Deleting is one command, without the pair that a settings write-back queues.
    ASSERT_EQ(Queued(), queued + 1);
    EXPECT_EQ(NewestCommand(), "deleteObject('" + id + "')");
    root->Detach(panel.get());
}

TEST_F(TesComponentTest, AShaderShowsItsPixelUniformsButColorAndAFloatOneStoresWhatIsTyped) {
    // After the vertex attribute come the uniforms, each as name, start and count: time at 0 with
    // 1 value, color at 1 with 4, glow at 5 with 1 and tint at 6 with 3, which ends at 9, the
    // number after #size.
    const std::string meta = "position;2;4;POSITION;#time;0;1;color;1;4;glow;5;1;tint;6;3;#size;9;";
    const TTesObjRef component = ShaderComponent(
        "KSBIN\n" + ShaderEntry("hlsl4", "vs", "position;2;4;POSITION;") + ShaderEntry("hlsl4", "ps", meta));
    const size_t queued = Queued();
    auto panel = Panel(component);
    // The attribute "position" gets no row, and "color" is left out although it is a uniform.
    EXPECT_EQ(Labels(*panel), (std::vector<std::string>{"Shader", "Link", "time", "glow", "tint"}));
    const std::vector<Spinner*> spinners = All<Spinner>(*panel);
    // The two are time at index 0 and glow at index 1, each a single value.
    ASSERT_EQ(spinners.size(), 2u) << "a uniform of three values gets only its label";
    EXPECT_EQ(Queued(), queued) << "the uniforms' first values are no reason to write";
    spinners[1]->SetText("1.5");
    spinners[1]->CommitText();
    DispatchLinkEvents();
    rapidjson::Document stored;
    ASSERT_TRUE(ReadComponentSettings(Stored(component), stored));
    ASSERT_TRUE(stored.HasMember("U"));
    EXPECT_EQ(stored["U"]["glow"].GetDouble(), 1.5);
    // The first edit stores the other single-value uniform along with glow, so time appears with
    // its 0.0 though nobody typed it.
    EXPECT_EQ(stored["U"]["time"].GetDouble(), 0.0);
    EXPECT_FALSE(stored["U"].HasMember("color"));
    // This replaces the whole 'U' object, so time is now missing from the settings while its row
    // remains.
    ASSERT_TRUE(ExecuteCommandString(L"setValue(VComponentData,'{\\'sh\\':0,\\'U\\':{\\'glow\\':0.25}}','" +
                                         component.IdText() + L"')",
                                     nullptr, 0, wxString()));
    DispatchLinkEvents();
    EXPECT_EQ(spinners[1]->GetValue(), 250) << "an outside change reaches the uniform";
    EXPECT_EQ(spinners[0]->GetValue(), 0) << "a uniform the change lacks shows zero";
}

TEST_F(TesComponentTest, AShaderWithoutItsHlslEntriesOrWithoutAShaderShowsNoUniformRows) {
    const std::string meta = "#glow;0;1;";
    const struct {
        const char* what;
        std::string plain;
    } cases[] = {
        {"glsl only", "KSBIN\n" + ShaderEntry("glsl", "vs", "") + ShaderEntry("glsl", "ps", meta)},
        {"no vertex stage", "KSBIN\n" + ShaderEntry("hlsl4", "ps", meta)},
        {"no shader text", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto panel = Panel(ShaderComponent(c.plain));
        EXPECT_EQ(Labels(*panel), (std::vector<std::string>{"Shader", "Link"}));
        EXPECT_TRUE(All<Spinner>(*panel).empty());
    }
    // Rows come from the linked shader's text, so a stored value for glow does not bring one by
    // itself.
    const TTesObjRef unlinked = NewComponent(kComponentShader, "{'sh':0,'U':{'glow':2.0}}");
    auto panel = Panel(unlinked);
    EXPECT_EQ(Labels(*panel), (std::vector<std::string>{"Shader", "Link"})) << "no shader chosen";
}

TEST_F(TesComponentTest, TheFirstWordOfANewTextMakesItTheComponentsSubObjectInOneUndoStep) {
    const TTesObjRef component = NewComponent(kComponentText, "{}");
    auto panel = Panel(component);
    const std::vector<TesLangTextCtrl*> texts = All<TesLangTextCtrl>(*panel);
    ASSERT_EQ(texts.size(), 1u);
    // Taken after the build, which has already written the indices for the text and the font.
    const std::string built = Stored(component);
    const size_t texts0 = game->GetObjectCount(eTexts);
    EXPECT_TRUE(component.GetLink(xn::ComponentSubObject).IsEmpty()) << "showing creates no text";
    const size_t queued = Queued();
    TextBox* box = texts[0]->GetTextBox();
    // One caret at the very start, without a selection: the typed letter goes in there.
    box->GetCarets().assign(1, TextCaret{0, 0, 0, 0});
    Event typed(kEventText, nullptr);
    typed.key = int32_t(U'H');
    box->ProcessEvent(&typed);
    DispatchLinkEvents();
    const TTesObjRef text = component.GetLink(xn::ComponentSubObject);
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_EQ(text.GetParent(), component) << "the component owns its text";
    ASSERT_EQ(panel->Links().size(), 2u);
    // The new text takes over the empty entry at index 0 instead of being appended. The index in
    // the settings therefore stays valid and the list keeps its two entries.
    EXPECT_EQ(panel->Links()[0], text);
    EXPECT_EQ(component.GetListCount(xn::ComponentLinks), 2);
    EXPECT_EQ(Stored(component), built) << "the settings keep their indices";
    // More than one write-back's two commands, because the text object has to be created and
    // filled too.
    EXPECT_GT(Queued(), queued + 2);
    {
        // A panel made anew edits the linked text itself.
        auto again = Panel(component);
        const std::vector<TesLangTextCtrl*> shown = All<TesLangTextCtrl>(*again);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->GetTextBox()->GetText(), "H");
    }
    ASSERT_TRUE(Undo());
    DispatchLinkEvents();
    EXPECT_EQ(game->GetObjectCount(eTexts), texts0) << "one undo takes the text back";
    EXPECT_TRUE(component.GetLink(xn::ComponentSubObject).IsEmpty());
    TObjectVector links;
    component.GetLinks(xn::ComponentLinks, 0, links);
    // The undo stops at the state the build left: both entries are still there, the first one
    // empty again.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_TRUE(links[0].IsEmpty());
    // The write-back is of the edit's step: one redo brings the links too.
    ASSERT_TRUE(CommandQueue()->Redo());
    DispatchLinkEvents();
    EXPECT_FALSE(CommandQueue()->Redo()) << "no part of the step is left to redo";
    // Emptied so that the size check below counts this read alone.
    links.clear();
    component.GetLinks(xn::ComponentLinks, 0, links);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_FALSE(links[0].IsEmpty());
    EXPECT_EQ(links[0], component.GetLink(xn::ComponentSubObject));
}

TEST_F(TesComponentTest, ARecompiledShaderBringsItsNewUniformsAndAnotherShaderNone) {
    const std::string vertex = ShaderEntry("hlsl4", "vs", "");
    const TTesObjRef component =
        ShaderComponent("KSBIN\n" + vertex + ShaderEntry("hlsl4", "ps", "#glow;0;1;"));
    auto panel = Panel(component);
    EXPECT_EQ(Labels(*panel), (std::vector<std::string>{"Shader", "Link", "glow"}));
    TTesObjRef shader = panel->Links().front();
    // The same glow as before with shine added at position 1, so a rebuild shows as exactly one
    // more label.
    const std::string twice =
        Compressed("KSBIN\n" + vertex + ShaderEntry("hlsl4", "ps", "#glow;0;1;shine;1;1;"));
    shader.SetStringUtf8(xn::ShaderCompiled, TUtf8String::FromCStr(twice.c_str()), kSetAlways);
    // The change is posted explicitly and reaches the panel at the dispatch, where it looks up the
    // new uniforms and rebuilds its rows.
    PostFieldChange(shader, xn::ShaderCompiled);
    DispatchLinkEvents();
    EXPECT_EQ(Labels(*panel), (std::vector<std::string>{"Shader", "Link", "glow", "shine"}));
    // Another shader's new text is no reason to rebuild.
    TTesObjRef other = game->CreateObject(eShaders, game->GetGameObject(), xn::GameShaderLinks, true);
    // Fetched after the rebuild above, since that may have replaced the earlier spinners. Finding
    // the same pointer at the end means the rows were left alone.
    Spinner* glow = All<Spinner>(*panel).front();
    other.SetStringUtf8(xn::ShaderCompiled, TUtf8String::FromCStr(twice.c_str()), kSetAlways);
    PostFieldChange(other, xn::ShaderCompiled);
    DispatchLinkEvents();
    EXPECT_EQ(All<Spinner>(*panel).front(), glow);
}

} // namespace
