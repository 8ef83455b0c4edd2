// Scripts reach data objects through their wrappers: properties of every
// field type read and write the object, links come wrapped (an empty one as
// an empty wrapper), link lists write themselves back into their field.

#include "RecordingGraphics.h"
#include "animation/curves/TCurve.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/FieldValue.h"
#include "data/store/TEventHandlerInterface.h"
#include "data/store/TSprite.h"
#include "data/store/TTesObjRef.h"
#include "game/actions/ActionCommand.h"
#include "game/actions/ActionPartRegistries.h"
#include "game/scripting/ScriptBehaviourClasses.h"
#include "game/services/TweenLists.h"
#include "lua/LuaGraphicsHost.h"
#include "lua/ScriptGraphicsMembers.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/BehaviourAttachment.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptActionPartHooks.h"
#include "orlin/codegen/ScriptClassTable.h"
#include "orlin/codegen/ScriptFunctions.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptListeners.h"
#include "orlin/codegen/ScriptNetwork.h"
#include "orlin/codegen/ScriptObjects.h"
#include "orlin/library/LibraryUnits.h"
#include "orlin/runtime/CharacterNatives.h"
#include "orlin/runtime/MovieNatives.h"
#include "orlin/runtime/RuntimeFailure.h"
#include "orlin/runtime/SceneObjectNatives.h"
#include "orlin/runtime/ScriptArray.h"
#include "orlin/runtime/SystemNatives.h"
#include "orlin/runtime/TesObjNatives.h"
#include "orlin/runtime/TesObjRecords.h"
#include "orlin/runtime/TesObjServices.h"
#include "orlin/runtime/VectorNatives.h"
#include "platform/Languages.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "render/backend/TShader.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/RenderOptions.h"
#include "sound/TMoviePlayer.h"

#include "ScriptTestMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Each probe runs its checks in Update and prints what it found.
const char* const kProbes = R"(
class FieldProbe : ObjectBehaviour {
    Object me;
    FieldProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        Debug.Print("name " + me.Name);
        Debug.Print("empty ${me.IsEmpty}");
        me.Position = point(460, 180);
        point p = me.Position;
        Debug.Print("at ${p.x|d},${p.y|d}");
        me.Visibility = 40;
        Debug.Print("visibility ${me.Visibility|d}");
        Debug.Print("parent empty ${me.Parent.IsEmpty}");
        Debug.Print("objects ${Objects.Len()|d}");
    }
}
class MemberProbe : ObjectBehaviour {
    Object me;
    MemberProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        Debug.Print("text ${me}");
        TesObj part = me.Components.ToArray()[0];
        ComponentList copy = new ComponentList(me.Components.ToArray());
        Debug.Print("copied ${copy.Len()|d}");
        switch part.ParentField {
        case TesField.ObjectComponents:
            Debug.Print("held in the components");
            break;
        }
        Debug.Print("name length ${me.Name.Len()|d}");
        Debug.Print("counted ${part.Refcount|d}");
        TesObj again = part;
        Debug.Print("counted ${part.Refcount|d}");
        point[] corners = me.Polygon;
        Debug.Print("corners ${corners.Len|d}");
        point[] three = new point[](3);
        three[1] = point(460, 180);
        me.Polygon = three;
    }
}
class AttachProbe : ObjectBehaviour {
    Object me;
    AttachProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        Object.AttachBehaviour(me, this);
        Object.RemoveBehaviour(me, this);
    }
}
class GameProbe : ObjectBehaviour {
    GameProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Game a = game;
        Game b = Tes.Game;
        Debug.Print("game ${a == b} ${a == Tes.GetGame()} ${a.IsEmpty}");
    }
}
class Wing : ObjectBehaviour {
    Wing(Object obj, int ID) : ObjectBehaviour(null, ID) {}
}
class BehavioursProbe : ObjectBehaviour {
    static int seen;
    BehavioursProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        ObjectBehaviour.GetBehaviours(ID, (ObjectBehaviour b) { seen++; });
        ObjectBehaviour.GetBehaviours((ObjectBehaviour b) { seen += 10; });
        Debug.Print("behaviours ${seen|d}");
    }
}
class Rudder : ObjectBehaviour {
    Rudder(Object obj, int ID) : ObjectBehaviour(null, ID) {}
}
class ComponentProbe : ObjectBehaviour {
    ComponentProbe(Object obj, int ID) : ObjectBehaviour(obj, ID) {}
    override void Update(float delta) {
        ObjectBehaviour.GetBehaviours(ID, (ObjectBehaviour b) { Debug.Print("given ${b.ID|d}"); });
        Wing last = this.GetComponent<Wing>();
        Rudder none = this.GetComponent<Rudder>();
        ObjectBehaviour any = last;
        Debug.Print("component ${last.ID|d} ${none == null} ${any == last} ${any is Wing}");
        any = this;
        Debug.Print("now ${any.ID|d} ${any is Wing}");
    }
}
class ListProbe : ObjectBehaviour {
    Object me;
    ListProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        int n = 0;
        for part in me.Components {
            n++;
            Debug.Print("part ${n|d} type ${part.Type|d}");
        }
        Debug.Print("parts ${n|d}");
        ComponentList parts = me.Components;
        ComponentList none = null;
        Debug.Print("lists ${parts != null} ${parts == parts} ${none == null} ${none != parts}");
    }
}
class SceneWalkProbe : ObjectBehaviour {
    SceneWalkProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Func<Scene, string, string> upTo = (Scene walked, string last) {
            string names = "";
            for o in walked.Objects {
                names += o.Name;
                if (o.Name == last) {
                    return names;
                }
            }
            return names + " all";
        };
        Scene scene = Scenes.Index(0);
        string names = "";
        for o in scene.Objects {
            names += o.Name + " ";
        }
        Debug.Print("walked " + names);
        // Wrappers the loop hands out and the script keeps stay with their
        // objects while the walk goes on.
        Object[] every = new Object[](3);
        int at = 0;
        for o in scene.Objects {
            if (at % 2 == 0) {
                every[at] = o;
            }
            at++;
        }
        Debug.Print("kept " + every[0].Name + every[2].Name + " ${every[1] == null}");
        Debug.Print("indexed " + scene.Objects[1].Name + " " + scene.Objects["c"].Name + " " + scene.Objects.Index(0).Name);
        string broken = "";
        for o in scene.Objects {
            if (o.Name == "b") {
                break;
            }
            broken += o.Name;
        }
        Debug.Print("broken at " + broken + ", returned " + upTo(scene, "b") + ", " + upTo(scene, "z"));
        // The walked list loses an element and the script's reference to it
        // while the loop runs: the loop holds its own.
        ObjectList objects = scene.Objects;
        string seen = "";
        for o in objects {
            seen += o.Name + " ";
            if (objects != null) {
                objects.Remove(o);
                objects = null;
                seen += "(" + o.Name + ") ";
            }
        }
        Debug.Print("seen " + seen);
        // Written whole, the list keeps the scene's objects and their order.
        Object[] kept = scene.Objects.ToArray();
        TesObj[] some = [kept[1], null, kept[0]];
        TesObjList any = new TesObjList(some);
        Debug.Print("any list ${any.Len()} " + any.Index(0).Name + any.Index(1).Name);
        Object[] reversed = [kept[1], kept[0]];
        scene.Objects = new ObjectList(reversed);
    }
}
class NullWalkProbe : ObjectBehaviour {
    NullWalkProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        ObjectList objects = Scenes.Index(0).Objects;
        object past = objects.Index(objects.Len());
        object named = objects.Index("nothing of that name");
        object found = objects.Index(0);
        Debug.Print("past the end ${past == null} ${named == null} ${found == null}");
        objects = null;
        for o in objects {
            Debug.Print("walked a missing list");
        }
        Debug.Print("not reached");
    }
}
class HookProbe : ObjectBehaviour {
    HookProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        System.RegisterActionPartHook(ActionCommand.ExecuteScript, (ActionPart part) => false);
        System.RegisterActionPartHook(ActionCommand.ExecuteScript, (ActionPart part) {
            Debug.Print("hooked " + (part.IsEmpty ? "nothing" : "a part"));
            return true;
        });
    }
}
class UnhookProbe : ObjectBehaviour {
    UnhookProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) { System.RegisterActionPartHook(ActionCommand.ExecuteScript, null); }
}
class CursorProbe : ObjectBehaviour {
    CursorProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        point at = System.CursorPos;
        Debug.Print("cursor ${at.x|d},${at.y|d}");
        System.CursorPos = point(640, 360);
    }
}
class SceneObjectProbe : ObjectBehaviour {
    Object me;
    SceneObjectProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        Debug.Print("entity ${me.GetEntity()|d}");
    }
}
class StartMovieProbe : ObjectBehaviour {
    Object me;
    StartMovieProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        me.StartMovie(path("videos/intro.ogv"), true, 1.5, point(3, 4), true);
        me.StartMovie(path(""), false, 1.0, point(0, 0), false);
    }
}
class MovieProbe : ObjectBehaviour {
    MovieProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Movie movie = Movie.Open("tespath:videos/missing.ogv");
        if (!movie.Draw()) { Debug.Print("movie not drawn"); }
        float duration = movie.Duration;
        if (duration == 0.0) { Debug.Print("no duration"); }
        movie.Finish();
        movie.Finish();
        if (!movie.Draw()) { Debug.Print("finished movie not drawn"); }
    }
}
class WindowProbe : ObjectBehaviour {
    WindowProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        rect shown = Tes.DisplayResolution;
        Debug.Print("display ${shown.x|d},${shown.y|d} ${shown.w|d}x${shown.h|d}");
        point at = Tes.CursorPos;
        Debug.Print("tes cursor ${at.x|d},${at.y|d}");
        Tes.CursorPos = point(at.x + 1, at.y + 2);
        Tes.ExecuteObject();
        Tes.ExecuteObject();
    }
}
class StackProbe : ObjectBehaviour {
    StackProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    string Trace() { return Debug.Stack; }
    override void Update(float delta) { Debug.Print("stack [" + Trace() + "]"); }
}
class DialogProbe : ObjectBehaviour {
    DialogProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Dialog shown = Dialogs.Index(0);
        Debug.Print("options ${shown.OptionCount|d} at ${shown.CurrentOption|d} scrolled ${shown.ScrollPosition|d}");
        shown.CurrentOption = 2;
        shown.ScrollPosition = 1;
        shown.SelectOption();
        Debug.Print("now at ${shown.CurrentOption|d} scrolled ${shown.ScrollPosition|d}");
    }
}
class FrameProbe : ObjectBehaviour {
    FrameProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        ActiveAnimation running = ActiveAnimations.Index(0);
        point size = running.GetSize();
        rect inner = running.GetInnerSize();
        sprite shown = running.GetCurrentSprite();
        Debug.Print("frame ${size.x|d}x${size.y|d} inner ${inner.x|d},${inner.y|d},${inner.w|d},${inner.h|d} sprite ${shown}");
        ActiveAnimation current = Characters.Index(0).CurrentAnimation;
        Debug.Print("current is running ${running == current}");
        Font writing = Fonts.Index(0);
        point measured = writing.Dimension("Hello");
        Debug.Print("font ${measured.x|d}x${measured.y|d}");
        point at = point(1, 2);
        writing.Draw("Hello", at, 0.5);
        Debug.Print("font high ${writing.LineHeight|d}");
        Font now = Font.Current;
        Debug.Print("font current read");
    }
}
class EventProbe : ObjectBehaviour {
    EventProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Tes.CreateEvent(CreateEventType.WheelUp);
        Tes.CreateEvent(CreateEventType.RButtonDown, point(3, 4));
        Tes.CreateEvent(CreateEventType.KeyboardDown, point(5, 6), 7, 8);
    }
}
class ShaderProbe : ObjectBehaviour {
    ShaderProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        int shader = Shader.Compile("textured.bin");
        Graphics.ShaderUniform(shader, "depth", 0.5);
        Graphics.ShaderUniform(shader, "texel", 1.0, 2.0);
        Graphics.ShaderUniform(shader, "color", 0.25, 0.5, 0.75, 1.0);
        Graphics.ShaderUniform(0, "depth", 9.0);
        Graphics.SetupOffsets(16, 2, 16, 8);
        Graphics.SetupOffsets(17, 2, 16, 8);
        Graphics.SetupOffsets(-1, 2, 16, 8);
        int attrib = Graphics.ShaderAttrib(0, "pos");
        Debug.Print("attrib of none ${attrib|d}");
        Graphics.FontShader = shader;
        Debug.Print("font shader ${Graphics.FontShader|d} of ${shader|d}");
        Graphics.ShaderUse(shader);
        Graphics.DrawIndexed(6, 12);
    }
}
class OwnShaderProbe : ObjectBehaviour {
    OwnShaderProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        for shader in Tes.GetGame().ShaderLinks {
            Debug.Print("own shader ${shader.Compile()|d}");
        }
    }
}
class DownloadProbe : ObjectBehaviour {
    DownloadProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Network.DownloadMemory("http://example.invalid/a", (string body) { Debug.Print("body " + body); });
        Network.DownloadFile("http://example.invalid/b", "b.txt", () { Debug.Print("file done"); });
    }
}
class HandlerProbe : ObjectBehaviour {
    static int total;
    static EventHandler unstored;
    HandlerProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    static void Bump() { total++; Debug.Print("bump ${total|d}"); }
    static void Add(int a, int b) { total += a * b; }
    override void Update(float delta) {
        Func<void> bump = () { Bump(); };
        Tes.MainLoop += bump;
        Tes.MainLoop += bump;
        EventHandler loop = Tes.MainLoop;
        loop.Call();
        Tes.MainLoop -= bump;
        Tes.MainLoop.Call();
        IIEventHandler two = Tes.IIEvent;
        two += (int a, int b) { Add(a, b); };
        Tes.IIEvent.Call(3, 4);
        Debug.Print("total ${total|d}");
        // Let go first: the failing call leaves its frame's values behind.
        bump = null;
        unstored += bump;
        Debug.Print("not reached");
    }
}
class HandlerOrderProbe : ObjectBehaviour {
    static Func<int, int, void> first;
    static Func<int, int, void> dropper;
    static Func<int, int, void> third;
    HandlerOrderProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        first = (int a, int b) { Debug.Print("handler first ${a + b|d}"); };
        // Takes the third handler out, and itself, while the list runs.
        dropper = (int a, int b) {
            Debug.Print("handler dropper");
            Tes.IIEvent -= third;
            Tes.IIEvent -= dropper;
        };
        third = (int a, int b) { Debug.Print("handler third"); };
        IIEventHandler list = Tes.IIEvent;
        list += first;
        list += dropper;
        list += third;
        list.Call(1, 2);
        Debug.Print("handler |");
        Tes.IIEvent.Call(3, 4);
        list += third;
        list -= first;
        // A missing handler is neither added nor looked for.
        Func<int, int, void> none = null;
        list += none;
        list -= none;
        Debug.Print("handler |");
        list.Call(0, 0);
        list -= third;
        first = null;
        dropper = null;
        third = null;
    }
}
struct Picture2 {
    sprite look;
    string label;
}
class ValueProbe : ObjectBehaviour {
    Object me;
    ValueProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        path model = me.Model;
        Debug.Print("model ${model}");
        path written = path("models\\bee//wing.obj");
        path copy = written;
        Debug.Print("copy ${copy}");
        me.Model = written;
        Scene scene = Scenes.Index(0);
        sprite look = scene.Sprite;
        Debug.Print("sprite ${look}");
        sprite.SetPath(look, "b.png");
        Picture2 held;
        held.look = look;
        held.label = "x";
        Picture2 other = held;
        Picture2[] shelf = new Picture2[](2);
        shelf[1] = other;
        Picture2 back = shelf[1];
        Debug.Print("shelf '" + sprite.GetPath(shelf[0].look) + "' " + sprite.GetPath(back.look) + " " + back.label);
        scene.Sprite = shelf[1].look;
        Debug.Print("path " + sprite.GetPath(scene.Sprite));
        Animation walk = Animations.Index(0);
        sprite[] frames = walk.Sprites;
        Debug.Print("frames ${frames.Len|d} ${frames[1]}");
        frames[0] = look;
        walk.Sprites = frames;
        text fresh = text();
        Debug.Print("fresh ${fresh}");
        text[] records = Texts.Index("words").TextLanguages;
        Debug.Print("records ${records.Len|d} ${records[0]}");
        records[1] = records[0];
        Texts.Index("words").TextLanguages = records;
    }
}
class CopyProbe : ObjectBehaviour {
    Object me;
    CopyProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        TesObj twin = me.Duplicate("twin");
        Debug.Print("copy " + twin.Name + " ${twin == me}");
        TesObj leg = me.Create(TesField.ObjectComponents, "leg");
        Debug.Print("made ${leg.Name} in ${leg.Parent == me}");
        leg.Remove();
        me.Remove();
        TesObj nothing = me.Parent;
        nothing.Remove();
        Debug.Print("copied");
    }
}
class TweenProbe : ObjectBehaviour {
    Object me;
    TweenProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        me.To(TesField.ObjectVisibility, 80, 0.5, Ease.LinearIn);
        me.To(TesField.ObjectVisibility, 20, 0.25, Ease.QuadOut);
        me.To(TesField.ObjectPosition, point(10, 20), 1.0, Ease.LinearIn);
        me.To(TesField.ObjectScale, 2.5, 0.1, Ease.LinearIn);
    }
}
class SpeakerProbe : ObjectBehaviour {
    SpeakerProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        point at = Characters.Index(0).TextPosition;
        Debug.Print("speaks at ${at.x|d},${at.y|d}");
    }
}
class TextEntryProbe : ObjectBehaviour {
    TextEntryProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Text greeting = Texts.Index(0);
        Text foreign = Texts.Index(1);
        if (greeting.Name != "greeting") { greeting = Texts.Index(1); foreign = Texts.Index(0); }
        Debug.Print("says [" + greeting.GetText() + "] with [" + greeting.GetSound() + "]");
        Debug.Print("foreign [" + foreign.GetText() + "]");
        greeting.SetText("Hi");
        greeting.SetSound("hi.ogg");
        foreign.SetText("lost");
    }
}
class RunningProbe : ObjectBehaviour {
    RunningProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    void Report(Action walk) {
        object active = walk.GetActiveAction();
        Debug.Print("running ${walk.IsRunning} active ${active != null}");
    }
    override void Update(float delta) {
        Action walk = Actions.Index(0);
        Report(walk);
        walk.Start();
        Report(walk);
        walk.Stop();
        Animation wave = Animations.Index(0);
        wave.Start();
        wave.Start(true);
        wave.Stop();
    }
}
class CurveProbe : ObjectBehaviour {
    CurveProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Curve path = Curves.Index(0);
        point at = path.CurveAt(0.5d);
        vec2 along = path.CurveDerivate(0.5d);
        int direction = int(path.CurveDirection(0.5d) * 1000.0);
        Debug.Print("curve ${at.x|d},${at.y|d} along ${int(along.x * 1000.0)|d},${int(along.y * 1000.0)|d} turn ${direction|d}");
    }
}
class LanguageProbe : ObjectBehaviour {
    LanguageProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) { Debug.Print("speaks [" + Tes.SystemLanguage + "] [" + Tes.SystemLanguageCode + "]"); }
}
class Counted9627 {
    int n = 0;
}
class Derived9627 : Counted9627 {
}
class Box9627<T> {
    T held;
}
class RefcountProbe : ObjectBehaviour {
    RefcountProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void Update(float delta) {
        Counted9627 one = new Counted9627();
        Debug.Print("plain ${one.Refcount|d}");
        Counted9627 two = one;
        Debug.Print("plain ${one.Refcount|d}");
        Derived9627 derived = new Derived9627();
        Debug.Print("derived ${derived.Refcount|d}");
        Box9627<int> box = new Box9627<int>();
        Debug.Print("box ${box.Refcount|d}");
    }
}
class Watcher9627 : TessarlineListener {
    static int heard = 0;
    void OnEvent(TesField field, TesObjPtr ptr) {
        heard++;
        TesObj changed = TesObjPtr.GetObj(ptr);
        switch field {
        case TesField.ObjectVisibility:
            Debug.Print("heard visibility on " + changed.Name);
            break;
        }
    }
}
class Failing9627 : TessarlineListener {
    void OnEvent(TesField field, TesObjPtr ptr) {
        Counted9627 none = null;
        none.n = 1;
    }
}
class ListenProbe : ObjectBehaviour {
    Object me;
    ListenProbe(Object obj, int ID) : ObjectBehaviour(null, ID) { me = obj; }
    override void Update(float delta) {
        Watcher9627 watcher = new Watcher9627();
        Failing9627 failing = new Failing9627();
        me.AddListener(null);
        me.AddListener(failing);
        me.AddListener(watcher);
        me.AddListener(watcher);
        me.Visibility = 30;
        Debug.Print("heard ${Watcher9627.heard|d} before removal");
        me.RemoveListener(failing);
        me.RemoveListener(watcher);
        me.RemoveListener(watcher);
        me.Visibility = 31;
        Debug.Print("heard ${Watcher9627.heard|d} after removal");
        me.AddListener(watcher);
        Debug.Print("held ${watcher.Refcount|d}");
    }
}
class OwnProbe : ObjectBehaviour {
    string label = "kept";
    int steps = 9;
    OwnProbe(Object obj, int ID) : ObjectBehaviour(obj, ID) {}
    override void Update(float delta) {
        Object self = this;
        Debug.Print("own name " + Name + " " + self.Name + " ${this is Object} ${Visibility|d} " + label + " ${steps|d} ${ID|d}");
        OwnProbe twin = new OwnProbe(this, ID);
        OwnProbe none = null;
        Debug.Print("twin " + twin.Name + " ${twin == this} ${twin != this} ${none == null} ${twin == twin}");
    }
}
class ClickProbe : ObjectBehaviour {
    ClickProbe(Object obj, int ID) : ObjectBehaviour(null, ID) {}
    override void MouseEvent(MouseEvent evt) {
        switch evt.Type {
        case EventType.MouseDown:
            point at = evt.Position;
            Debug.Print("clicked at ${at.x|d},${at.y|d} with ${evt.Button|d}");
            break;
        }
    }
}
)";

// The behaviours the attachment hands out in the visiting tests, and the
// entities it was asked for.
std::vector<ObjectBehaviour*> visited;
// An entry of -1 stands for a request that named no entity and so meant all of them.
std::vector<int32_t> visitedEntities;

// Every test starts with freshly compiled probes and a small game: one scene object "bee" and one
// component of type 8 in its component list. A test prepares more data, runs a probe class by
// name, then checks both the log the probe printed to and the data objects themselves. Hooks a
// test installs are global, so it takes them out again before it ends.
class DataObjectWrappers : public ::testing::Test {
protected:
    void SetUp() override {
        // Scripts are started before anything is compiled, and both steps are asserted: without
        // compiled probes the look-ups by class name below would have nothing to find.
        ASSERT_TRUE(StartScriptsInTheRunsMode());
        ASSERT_TRUE(CompileGameScriptBatch({}, kProbes)) << log.Text();
        RunGameScriptConstructors();
        // Publishing reads the batch compiled last, so it follows the compilation; from here
        // FindScriptClass can find the probes by name.
        PublishScriptBehaviourClasses();
        // Made without a parent, which FieldProbe relies on when it expects an empty Parent.
        object = root.CreateObject(eObjects, TTesObjRef(), -1, true);
        object.SetName(TUtf8String::FromCStr("bee"));
        component = root.CreateObject(eComponents, object, xn::ObjectComponents, true);
        // The type is what ListProbe prints for the first part, so the tests can tell this
        // component from one they add with type 5.
        component.SetInt(xn::ComponentType, 8, kSetQuiet);
        shown = &root;
        // The hook captures nothing and reaches the current test's game through the static pointer
        // set just above.
        SetGameObjectHook([] { return shown->GetGameObjectPtr(); });
    }
    void TearDown() override {
        // The hook goes before root is destroyed, which happens after TearDown; left in place it
        // would hand out the game object of a dead game.
        SetGameObjectHook(nullptr);
        // Clears the whole table, so the next SetUp's publishing begins with names that are no
        // longer there; erasing them again is harmless.
        ScriptClassTable().clear();
        SetScriptInterpretation(0);
    }
    // One Update of a new probe of the class on the object.
    void Run(const char* probe) { UpdateProbeOnce(probe, object, log); }
    // Searches the whole log since the test began, for a part of the text. A line printed by an
    // earlier Run still matches, so a second run needs a different expected text, and "plain 1"
    // would match "plain 12" as well. Tests that care about the end of a line include the newline.
    bool Logged(const std::string& line) { return log.Text().find(line) != std::string::npos; }
    // Runs the probe with the visited behaviours standing for every entity's
    // attached ones, noting the entities asked for, then lets them go.
    void RunVisiting(const char* probe) {
        // Starts empty, so the entities compared after the run are those of this probe alone.
        visitedEntities.clear();
        // The first two members, for attaching and removing, stay null; only the visiting function
        // is given. It passes the same list whichever entity is asked for, so the tests check the
        // entity numbers separately.
        SetBehaviourAttachment({nullptr, nullptr, [](int32_t entity, void (*each)(ObjectBehaviour*, void*), void* context) {
                                    visitedEntities.push_back(entity);
                                    for (ObjectBehaviour* behaviour : visited) each(behaviour, context);
                                }});
        Run(probe);
        // The attachment is taken out before the behaviours are released, so nothing can visit
        // them afterwards.
        SetBehaviourAttachment({});
        // Each behaviour was made by constructFromSettings, which gave the test one reference;
        // this is where it goes back. A test that fills visited must therefore not release them
        // itself.
        for (ObjectBehaviour* behaviour : visited) behaviour->Release();
        visited.clear();
    }

    // Static because the game object hook is a lambda without captures; it points at the root of
    // the test now running.
    static inline TTessarlineGame* shown = nullptr;
    // Declared first, so it is destroyed last and outlives the game and its references.
    LogCapture log;
    TTessarlineGame root;
    // Declared after root, so that these references are destroyed before the game that holds their
    // objects.
    TTesObjRef object, component;
};

TEST_F(DataObjectWrappers, FieldsReadAndWriteTheObject) {
    // The probe writes position and visibility through its wrapper and prints what it reads back;
    // the checks below also read the data object directly, so a value kept merely in the wrapper
    // would be noticed.
    Run("FieldProbe");
    EXPECT_TRUE(Logged("name bee")) << log.Text();
    EXPECT_TRUE(Logged("empty false")) << log.Text();
    EXPECT_TRUE(Logged("at 460,180")) << log.Text();
    EXPECT_EQ(object.GetPoint(xn::ObjectPosition), wxPoint(460, 180));
    EXPECT_TRUE(Logged("visibility 40")) << log.Text();
    EXPECT_EQ(object.GetInt(xn::ObjectVisibility), 40);
    EXPECT_TRUE(Logged("parent empty true")) << "an object without parent is an empty wrapper, not null";
    // The count is 1 because the fixture's component lives in another table than the objects.
    EXPECT_TRUE(Logged("objects 1")) << log.Text();
}

// A behaviour is an object of its table's class: the members of the data
// object it was made for are its own.
TEST_F(DataObjectWrappers, ABehaviourReachesItsObjectsMembers) {
    // Set before the run, so the 70 printed by the probe can only have come from the data object.
    object.SetInt(xn::ObjectVisibility, 70, kSetQuiet);
    Run("OwnProbe");
    // The line holds, in order, its Name, the Name through an Object variable, the class test, the
    // visibility 70, the two script fields "kept" and 9, and the id 3 that the probe was made
    // with. Fields laid over the base part would spoil the last values.
    EXPECT_TRUE(Logged("own name bee bee true 70 kept 9 3")) << "the script's own fields come after the base part: " << log.Text();
    // Both behaviours answer "bee", yet twin == this is false and twin != this is true; the last
    // two values are the comparison of a null variable with null and of the twin with itself.
    EXPECT_TRUE(Logged("twin bee false true true true")) << "two behaviours of one object are two objects: " << log.Text();
}

// The wrapper's own members: its text form, the field its parent holds it
// in, its count; a list field of points reads and writes the object.
TEST_F(DataObjectWrappers, MembersAndPointListsReachTheObject) {
    // Two points make the script print "corners 2"; it then replaces them with an array of three.
    object.SetPoints(xn::ObjectPolygon, {wxPoint(1, 2), wxPoint(3, 4)}, kSetAlways);
    Run("MemberProbe");
    // The text form is the name, the object id and the table number, separated by commas. The id
    // is read from the object here, so the test does not depend on how ids are given out.
    const std::string text = "text tesobj:bee," + std::to_string(object.GetRef().objectId) + "," +
                             std::to_string(eObjects);
    EXPECT_TRUE(Logged(text)) << log.Text();
    EXPECT_TRUE(Logged("held in the components")) << log.Text();
    // The object's wrapper slot does not count: the variables do.
    EXPECT_TRUE(Logged("counted 1")) << log.Text();
    // The second line is printed after the script has assigned the same wrapper to one more
    // variable.
    EXPECT_TRUE(Logged("counted 2")) << log.Text();
    EXPECT_TRUE(Logged("name length 3")) << "a name without its terminator: " << log.Text();
    // The list was built from the array of the object's one component, so its length is 1.
    EXPECT_TRUE(Logged("copied 1")) << log.Text();

    EXPECT_TRUE(Logged("corners 2")) << log.Text();
    TPointList written;
    object.GetPoints(xn::ObjectPolygon, written);
    // The script sets element 1 of a new array of three; the elements before and after it keep
    // their zero start value and are written as (0, 0).
    EXPECT_EQ(written, (TPointList{wxPoint(0, 0), wxPoint(460, 180), wxPoint(0, 0)}));
}

// Paths, sprites and text records: read from their fields, copied (alone,
// in a struct, in an array) and written back, each text released once.
TEST_F(DataObjectWrappers, PathSpriteAndTextFieldsKeepTheirValues) {
    // The starting path already has plain separators; the one the script writes later has a
    // backslash and a doubled slash.
    object.SetStringUtf8(xn::ObjectModel, TUtf8String::FromCStr("models/bee.obj"), kSetAlways);
    TTesObjRef scene = root.CreateObject(eScenes, TTesObjRef(), -1, true);
    TSprite look;
    look.SetPath(TUtf8String::FromCStr("a.png"));
    look.SetPosition(wxPoint(3, 4));
    // Position and pause differ from the defaults, so a copy that lost them would show.
    look.SetPause(7);
    scene.SetSprite(xn::SceneSprite, look, kSetAlways);
    TTesObjRef walk = root.CreateObject(eAnimations, TTesObjRef(), -1, true);
    TSprite second;
    second.SetPath(TUtf8String::FromCStr("c.png"));
    // The list shares its first sprite with the scene. The script replaces element 0 and leaves
    // element 1, which shows whether an untouched element survives the write.
    walk.SetSprites(xn::AnimationSprites, {look, second}, kSetAlways);
    TTesObjRef words = root.CreateObject(eTexts, TTesObjRef(), -1, true);
    words.SetName(TUtf8String::FromCStr("words"));
    // The first text has a quote and the sound a backslash, the two characters whose escaping the
    // printed form is checked for below.
    words.SetRecordList(xn::TextTextLanguages,
                        {{TUtf8String::FromCStr("It's"), TUtf8String::FromCStr("a\\b.ogg"), 2},
                         {TUtf8String::FromCStr("Hi"), TUtf8String(), 0}},
                        kSetAlways);

    Run("ValueProbe");
    EXPECT_TRUE(Logged("model models/bee.obj")) << log.Text();
    // The script's path models\bee//wing.obj comes out as models/bee/wing.obj: the backslash is
    // turned and the doubled slash becomes one.
    EXPECT_TRUE(Logged("copy models/bee/wing.obj")) << "a copied path has its separators normalised: " << log.Text();
    EXPECT_EQ(wxString::ToUtf8(object.GetPathWx(xn::ObjectModel)), "models/bee/wing.obj");
    EXPECT_TRUE(Logged("sprite {path='a.png',position={x=3,y=4},pause=7}")) << log.Text();
    EXPECT_TRUE(Logged("path b.png")) << log.Text();
    // Element 0 of the array was not assigned, so its sprite has an empty path. Element 1 went
    // struct to struct to array and back, and still has path and label.
    EXPECT_TRUE(Logged("shelf '' b.png x")) << "a struct holding a sprite keeps it in an array: " << log.Text();
    // The script changed nothing but the path of its copy, so the position (3, 4) and the pause 7
    // must have travelled through the struct and the array and back into the field.
    const TSprite& stored = scene.GetSprite(xn::SceneSprite);
    EXPECT_STREQ(stored.PathRef().c_str(), "b.png");
    EXPECT_EQ(stored.GetPosition(), wxPoint(3, 4));
    EXPECT_EQ(stored.GetPause(), 7);
    // The second frame had just its path set; (0, 0) and -1 are what a sprite starts with.
    EXPECT_TRUE(Logged("frames 2 {path='c.png',position={x=0,y=0},pause=-1}")) << log.Text();
    TSpriteList frames;
    walk.GetSprites(xn::AnimationSprites, frames);
    ASSERT_EQ(frames.size(), 2u);
    // Element 0 is the changed copy with "b.png", element 1 the untouched "c.png".
    EXPECT_STREQ(frames[0].PathRef().c_str(), "b.png");
    EXPECT_STREQ(frames[1].PathRef().c_str(), "c.png");
    // A text made without arguments has empty strings and language -1, which no entry of this test
    // uses.
    EXPECT_TRUE(Logged("fresh {text='',sound='',language=-1}")) << log.Text();
    // The printed form puts a backslash before the quote and before the backslash: It's becomes
    // It\'s. The literal here doubles these backslashes once more for C++.
    EXPECT_TRUE(Logged("records 2 {text='It\\'s',sound='a\\\\b.ogg',language=2}")) << log.Text();
    TRecordList records;
    words.GetRecordList(xn::TextTextLanguages, records);
    ASSERT_EQ(records.size(), 2u);
    // The script assigned record 0 over record 1, so "Hi" is gone and both are equal, each with a
    // text of its own.
    EXPECT_EQ(records[1], records[0]);
    EXPECT_STREQ(records[1].text.c_str(), "It's");
}

// The list fields of rects and bools, element by element both ways; a null
// array empties the field.
TEST_F(DataObjectWrappers, RectAndBoolListsKeepTheirElements) {
    TTesObjRef scene = root.CreateObject(eScenes, TTesObjRef(), -1, true);
    // The second rect has a negative x, which shows that elements are read as signed numbers.
    scene.SetRects(xn::SceneSavegameAreas, {TRect(1, 2, 3, 4), TRect(-5, 6, 70, 80)}, kSetAlways);
    void* owner = TesObjWrap(scene);
    void* rects = FieldGetRects(owner, xn::SceneSavegameAreas);
    ASSERT_EQ(ArrayLength(rects), 2u);
    const auto* read = reinterpret_cast<const int32_t*>(ArrayElements(rects));
    // A rect takes four consecutive 32-bit integers, so two rects are read here as eight numbers.
    EXPECT_EQ(std::vector<int32_t>(read, read + 8), (std::vector<int32_t>{1, 2, 3, 4, -5, 6, 70, 80}));
    // Number 4 is the x of the second rect, 4 numbers into the array: -5 becomes 9, and its other
    // three values stay.
    reinterpret_cast<int32_t*>(ArrayElements(rects))[4] = 9;
    // Changing the array leaves the field alone; this call is what writes the elements back.
    FieldSetRects(owner, rects, xn::SceneSavegameAreas);
    TRectList back;
    scene.GetRects(xn::SceneSavegameAreas, back);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1], TRect(9, 6, 70, 80));
    ScriptObjectRelease(rects);
    // For rects a null array is allowed and means no elements. A link list treats null as a
    // failure instead, as NullForALinkListFailsAndKeepsTheField shows.
    FieldSetRects(owner, nullptr, xn::SceneSavegameAreas);
    EXPECT_EQ(scene.GetRects(xn::SceneSavegameAreas, back), 0);
    ScriptObjectRelease(owner);

    TTesObjRef condition = root.CreateObject(eConditions, TTesObjRef(), -1, true);
    condition.SetBools(xn::ConditionConditionsNegate, {true, false, true}, kSetAlways);
    // The variable is used again for the condition; the scene's wrapper was released just above.
    owner = TesObjWrap(condition);
    void* bits = FieldGetBools(owner, xn::ConditionConditionsNegate);
    ASSERT_EQ(ArrayLength(bits), 3u);
    const uint8_t* bytes = ArrayElements(bits);
    // A bool takes one byte in the array, unlike the four integers of a rect.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 3), (std::vector<uint8_t>{1, 0, 1}));
    // 7 stands for true without being 1, to check that the write tests for zero and does not
    // compare with 1.
    ArrayElements(bits)[1] = 7;
    FieldSetBools(owner, bits, xn::ConditionConditionsNegate);
    TBoolList flags;
    condition.GetBools(xn::ConditionConditionsNegate, flags);
    EXPECT_EQ(flags, (TBoolList{true, true, true})) << "any non-zero byte is a set element";
    ScriptObjectRelease(bits);
    ScriptObjectRelease(owner);
}

// A write that changes nothing tells no listener.
struct TCountingListener : TEventHandlerInterface {
    // Counts the one field the test writes, so a notification about another field would not
    // disturb the numbers.
    void HandleEvent(int32_t field, TTessarlineObject*) override {
        if (field == xn::ObjectVisibility) ++heard;
    }
    int heard = 0;
};

TEST_F(DataObjectWrappers, AnEqualWriteNotifiesNoListener) {
    TCountingListener listener;
    object.AddListener(&listener, false);
    void* owner = TesObjWrap(object);
    // The first write changes the visibility to 40 and is heard; the second finds 40 already
    // there. The count after both is 1, and the later 41 makes it 2.
    FieldSetInt(owner, 40, xn::ObjectVisibility);
    FieldSetInt(owner, 40, xn::ObjectVisibility);
    EXPECT_EQ(listener.heard, 1);
    FieldSetInt(owner, 41, xn::ObjectVisibility);
    EXPECT_EQ(listener.heard, 2);
    // The listener is a local and the object belongs to the fixture, so it has to be taken out
    // before the function returns.
    object.RemoveListener(&listener);
    ScriptObjectRelease(owner);
}

// Counted script objects of classes naming no base tell their count, and
// so do those of classes derived from them.
TEST_F(DataObjectWrappers, PlainScriptObjectsTellTheirCount) {
    // The probe counts its variables: one variable gives 1, a second one assigned from it gives 2,
    // and a new object of the derived class starts at 1 again.
    Run("RefcountProbe");
    EXPECT_TRUE(Logged("plain 1")) << log.Text();
    EXPECT_TRUE(Logged("plain 2")) << log.Text();
    EXPECT_TRUE(Logged("derived 1")) << log.Text();
}

// A script's listener hears the changes of its object, once however often
// it was added and no more once removed; a null one is ignored, a failing
// one ends only its own call. The object holds it through one adapter
// until the object goes.
TEST_F(DataObjectWrappers, ScriptListenersHearTheirObjectUntilRemoved) {
    // The number of listener entries is compared with this starting value, so entries that already
    // exist do not matter.
    const size_t before = ScriptListenerCount();
    Run("ListenProbe");
    EXPECT_TRUE(Logged("heard visibility on bee")) << log.Text();
    // The watcher was added twice and the visibility was written once, to 30. A count of 2 would
    // mean that the second adding had made a second entry.
    EXPECT_TRUE(Logged("heard 1 before removal")) << log.Text();
    // The write of 31 after the removal leaves the count at 1; the second RemoveListener finds
    // nothing to remove.
    EXPECT_TRUE(Logged("heard 1 after removal")) << log.Text();
    // The failing listener writes through a null variable. It was added before the watcher, and
    // the watcher still heard the change, so the failure ended with that one call.
    EXPECT_TRUE(Logged("nullcheck fail")) << log.Text();
    EXPECT_TRUE(Logged("held 2")) << "the variable and the adapter: " << log.Text();
    // The probe ends by adding the watcher once more. That is the one entry left; the null and the
    // removed listeners have none.
    EXPECT_EQ(ScriptListenerCount(), before + 1);
    // The probe's Update has returned by now, so the entry on the object is what keeps the
    // listener reachable.
    object.SetInt(xn::ObjectVisibility, 55, kSetChanged);
    const std::string text = log.Text();
    // First and last occurrence differ exactly when the line is there at least twice: once from
    // the script's own write and once from the change just made.
    EXPECT_NE(text.find("heard visibility on bee"), text.rfind("heard visibility on bee"))
        << "an engine-side change reaches it too: " << text;
    TTesObjRef(object).DeleteObject();
    // The fixture's references are emptied too, since the object and the component they named have
    // been deleted.
    object = TTesObjRef();
    component = TTesObjRef();
    EXPECT_EQ(ScriptListenerCount(), before) << "the object's entry went with it";
}

TEST_F(DataObjectWrappers, LinkListsWriteTheirFieldBack) {
    void* owner = TesObjWrap(object);
    // The list is bound to the field it was read from: the adds and removals below show at once in
    // the object's own count.
    void* parts = FieldGetLinks(owner, xn::ObjectComponents);
    void* first = TesLinksIndex(parts, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TesObjObject(first), component.Get());
    component.SetName(TUtf8String::FromCStr("wings"));
    const std::string wings = "wings", wing = "wing";
    void* named = TesLinksIndexByName(parts, &wings);
    // A look-up by name gives the same wrapper as the one by index, with a reference of its own;
    // hence the separate release.
    EXPECT_EQ(named, first) << "found by its whole name, as the cached wrapper";
    ScriptObjectRelease(named);
    // "wing" is the beginning of "wings" and must not be found.
    EXPECT_EQ(TesLinksIndexByName(parts, &wing), nullptr);
    EXPECT_EQ(TesLinksIndex(parts, -1), nullptr);
    // The list has one entry, so index 1 is the first position past the end.
    EXPECT_EQ(TesLinksIndex(parts, 1), nullptr);
    // The same wrapper is added a second time, which makes two entries for one component.
    TesLinksAdd(parts, first);
    EXPECT_EQ(object.GetListCount(xn::ObjectComponents), 2) << "a present object is appended again";
    // Two entries and two removals: the first call leaves one entry, the second none.
    TesLinksRemove(parts, first);
    TesLinksRemove(parts, first);
    EXPECT_EQ(object.GetListCount(xn::ObjectComponents), 0) << "each removal takes one entry, an absent one none";
    TesLinksAdd(parts, nullptr);
    EXPECT_EQ(TesLinksLen(parts), 0) << "null is ignored";
    // TesLinksAdd and TesLinksRemove did not use up the reference that TesLinksIndex gave, so it
    // is released here.
    ScriptObjectRelease(first);
    ScriptObjectRelease(parts);
    ScriptObjectRelease(owner);
}

// A text list field comes as a string array of texts in order and goes
// back from one; the array's default texts are given back on the way (the
// leak check sees any left).
TEST_F(DataObjectWrappers, TextListsComeAsStringArraysAndGoBack) {
    // Uses the game object, because the text list field under test, GameContainers, belongs to it.
    TTesObjRef game = TTesObjRef::FromObject(root.GetGameObjectPtr());
    ASSERT_TRUE(game.SetStrings(xn::GameContainers,
                                {TUtf8String::FromCStr("one"), TUtf8String::FromCStr("two")}, kSetAlways));
    void* owner = TesObjWrap(game);
    void* texts = FieldGetStrings(owner, xn::GameContainers);
    ASSERT_EQ(ArrayLength(texts), 2u);
    // The elements are pointers to strings, held by the array.
    auto** elements = reinterpret_cast<std::string**>(ArrayElements(texts));
    EXPECT_STREQ(elements[0]->c_str(), "one");
    EXPECT_STREQ(elements[1]->c_str(), "two");
    // Exchanging the pointers keeps every text in the array exactly once, so releasing the array
    // still frees each of them once. Overwriting one pointer with the other would lose one text
    // and free the other twice.
    std::string* first = elements[0];
    elements[0] = elements[1];
    elements[1] = first;
    FieldSetStrings(owner, texts, xn::GameContainers);
    TStringList stored;
    game.GetStrings(xn::GameContainers, stored);
    ASSERT_EQ(stored.size(), 2u);
    // The field has the exchanged order, so it was rewritten from the array and not left as it
    // was.
    EXPECT_STREQ(stored[0].c_str(), "two");
    EXPECT_STREQ(stored[1].c_str(), "one");
    ScriptObjectRelease(texts);
    ScriptObjectRelease(owner);
}

// A list's array keeps its order; its enumerator walks it through the slots
// generated code calls (MoveNext, Reset, Current) and gives nothing outside.
TEST_F(DataObjectWrappers, ListsGiveArraysAndEnumeratorsInOrder) {
    // Created after the fixture's component in the same field, so the expected order is component,
    // then second.
    TTesObjRef second = root.CreateObject(eComponents, object, xn::ObjectComponents, true);
    void* owner = TesObjWrap(object);
    void* parts = FieldGetLinks(owner, xn::ObjectComponents);
    void* array = TesLinksToArray(parts);
    ASSERT_EQ(ArrayLength(array), 2u);
    void** elements = reinterpret_cast<void**>(ArrayElements(array));
    EXPECT_EQ(TesObjObject(elements[0]), component.Get());
    EXPECT_EQ(TesObjObject(elements[1]), second.Get());
    // The elements are not released one by one: the array holds their references and drops them
    // with itself.
    ScriptObjectRelease(array);

    void* enumerator = TesLinksGetEnumerator(parts);
    // The enumerator's first word leads to its table of functions. The test calls by slot number,
    // as generated code does, so moving a function to another slot would fail here.
    void** slots = *static_cast<void***>(enumerator);
    const auto moveNext = reinterpret_cast<uint8_t (*)(void*)>(slots[2]);
    const auto reset = reinterpret_cast<void (*)(void*)>(slots[3]);
    const auto current = reinterpret_cast<void* (*)(void*)>(slots[4]);
    EXPECT_EQ(current(enumerator), nullptr) << "before the first MoveNext";
    EXPECT_EQ(moveNext(enumerator), 1);
    EXPECT_EQ(moveNext(enumerator), 1);
    // Two steps have been made, so this is the second element. Current hands out a reference,
    // which is released after the check.
    void* last = current(enumerator);
    EXPECT_EQ(TesObjObject(last), second.Get());
    ScriptObjectRelease(last);
    EXPECT_EQ(moveNext(enumerator), 0);
    // Asked again after the end, it still answers 0 and does not start over.
    EXPECT_EQ(moveNext(enumerator), 0);
    EXPECT_EQ(current(enumerator), nullptr) << "after the end";
    // After Reset the walk begins at the first element again, which the next call confirms by
    // answering 1.
    reset(enumerator);
    EXPECT_EQ(moveNext(enumerator), 1);
    ScriptObjectRelease(enumerator);

    // A list made of wrappers leaves null and empty ones out.
    void* wrappers = NewObjectScriptArray(nullptr, 3);
    void** held = reinterpret_cast<void**>(ArrayElements(wrappers));
    // Element 0 is a wrapper without an object, element 1 stays null and element 2 has a
    // component, so one of three ends up in the list. The array takes over these references: the
    // test releases just the array.
    held[0] = TesObjWrap(TTesObjRef());
    held[2] = TesObjWrap(second);
    void* made = TesLinksFromArray(wrappers);
    ASSERT_EQ(TesLinksLen(made), 1);
    void* only = TesLinksIndex(made, 0);
    EXPECT_EQ(TesObjObject(only), second.Get());
    ScriptObjectRelease(only);
    ScriptObjectRelease(made);
    ScriptObjectRelease(wrappers);

    void* empty = TesLinksNew();
    // An empty list gives an array of length 0, not null, so a script can read its length without
    // a check.
    void* none = TesLinksToArray(empty);
    EXPECT_EQ(ArrayLength(none), 0u);
    ScriptObjectRelease(none);
    ScriptObjectRelease(empty);
    ScriptObjectRelease(parts);
    ScriptObjectRelease(owner);
}

// A script's foreach walks a link list through its enumerator, in list
// order.
TEST_F(DataObjectWrappers, ScriptsWalkALinkListInOrder) {
    TTesObjRef second = root.CreateObject(eComponents, object, xn::ObjectComponents, true);
    // The fixture's component has type 8. Different types let the log show the order in which the
    // loop met the two.
    second.SetInt(xn::ComponentType, 5, kSetQuiet);
    Run("ListProbe");
    EXPECT_TRUE(Logged("part 1 type 8")) << log.Text();
    EXPECT_TRUE(Logged("part 2 type 5")) << log.Text();
    EXPECT_TRUE(Logged("parts 2")) << log.Text();
    EXPECT_TRUE(Logged("lists true true true true")) << "a list compares as one object: " << log.Text();
}

// A scene's objects walk in their order; a break or a return leaves the
// loop, and a list changed and let go by the script while it is walked is
// still whole under the loop (ASan would see a read of a freed list). The
// scene's field, written back, keeps the objects the list keeps.
TEST_F(DataObjectWrappers, ScriptsWalkASceneObjectsAsTheListChanges) {
    TTesObjRef scene = root.CreateObject(eScenes, TTesObjRef(), -1, true);
    // Keeps the three references in creation order a, b, c, to compare identities later instead of
    // names.
    std::vector<TTesObjRef> placed;
    for (const char* name : {"a", "b", "c"}) {
        placed.push_back(root.CreateObject(eObjects, scene, xn::SceneObjects, true));
        placed.back().SetName(TUtf8String::FromCStr(name));
    }
    Run("SceneWalkProbe");
    // The newline in the expected text fixes the end of the line, so a fourth object would be
    // noticed.
    EXPECT_TRUE(Logged("walked a b c \n")) << log.Text();
    // The script keeps the wrappers at positions 0 and 2. They still name a and c after the loop
    // has ended, and position 1 was left null.
    EXPECT_TRUE(Logged("kept ac true\n")) << log.Text();
    EXPECT_TRUE(Logged("indexed b c a\n")) << "by position and by name, as index and as call: " << log.Text();
    // The break at b happens before its name is added, which leaves "a". The function adds the
    // name first and returns "ab"; for "z" it finds no match and runs to its last line, "abc all".
    EXPECT_TRUE(Logged("broken at a, returned ab, abc all")) << log.Text();
    // The script removes a while the loop stands on position 0. The list is then b, c, and the
    // next position, 1, is c; b is passed over. The wrapper of a is still readable after the
    // removal.
    EXPECT_TRUE(Logged("seen a (a) c \n")) << "the loop goes on from its place in the shorter list: " << log.Text();
    // After the removal the array is b, c. The script lists them as c, null, b, so two entries
    // remain and the names read "cb".
    EXPECT_TRUE(Logged("any list 2 cb\n")) << "a list of any objects made from an array skips its nulls: " << log.Text();
    // The scene owns its objects: a rewrite of the whole field must not
    // take the kept ones with the removed one.
    TObjectVector left;
    scene.GetLinks(xn::SceneObjects, 0, left);
    // The list in the script came from the scene's field, so removing a from it shortened the
    // field as well.
    ASSERT_EQ(left.size(), 2u) << "the removal was written into the scene";
    // The probe's last step writes the two kept objects in reverse, so c (placed[2]) comes before
    // b (placed[1]).
    EXPECT_EQ(left[0], placed[2]);
    EXPECT_EQ(left[1], placed[1]);
    EXPECT_EQ(scene.GetListCount(xn::SceneObjects), 2);
    // The rewritten object still has the scene as its parent, so the write did not detach it on
    // the way.
    EXPECT_EQ(placed[1].GetParent(), scene);
}

// A missing list ends the script call with the null check's failure; the
// caller goes on. The element past the end and one of a name none has are
// null.
TEST_F(DataObjectWrappers, AWalkOverAMissingListFailsTheNullCheck) {
    TTesObjRef scene = root.CreateObject(eScenes, TTesObjRef(), -1, true);
    // One object makes Len() return 1, so the probe's Index(Len()) asks for the first position
    // past the end and Index(0) finds something.
    root.CreateObject(eObjects, scene, xn::SceneObjects, true);
    Run("NullWalkProbe");
    // The three answers belong to the position past the end, the unknown name and position 0.
    EXPECT_TRUE(Logged("past the end true true false")) << log.Text();
    EXPECT_TRUE(Logged("nullcheck fail")) << log.Text();
    // Neither the loop's body nor the line after the loop ran: the failure ended the whole Update,
    // while the test itself goes on.
    EXPECT_FALSE(Logged("walked a missing list"));
    EXPECT_FALSE(Logged("not reached"));
    // The probe set its own variable to null, which leaves the scene's field as it was.
    EXPECT_EQ(scene.GetListCount(xn::SceneObjects), 1);
}

// A script's function value becomes the hook of its command, a second
// registration replacing the first; the hook gets the part's wrapper and
// its result says the part is done; null removes it.
TEST_F(DataObjectWrappers, ScriptsHookActionPartsOfACommand) {
    // Connects the script call with the registry that FindScriptActionPartHook reads; without it
    // the probe's functions would not arrive there.
    SetActionPartHookRegistry(&RegisterScriptActionPartHook);
    Run("HookProbe");
    ScriptFunction* hook = FindScriptActionPartHook(ac::ExecuteScript);
    ASSERT_NE(hook, nullptr);
    // A new action part serves as the argument. The hook prints "a part" for it, so it did not
    // receive an empty wrapper.
    const TTesObjRef parts[] = {root.CreateObject(eActionParts, TTesObjRef(), -1, true)};
    // Starts as false, so that a true can only come from the hook. The call's own result says
    // whether it ran through; the hook's answer arrives in done.
    bool done = false;
    EXPECT_TRUE(hook->CallWithObjects(parts, done));
    // The first function the probe registered answers false and prints nothing, the second prints
    // and answers true. The true and the log line show that the second took the place of the
    // first.
    EXPECT_TRUE(done) << "the second function answers";
    EXPECT_TRUE(Logged("hooked a part")) << log.Text();
    Run("UnhookProbe");
    EXPECT_EQ(FindScriptActionPartHook(ac::ExecuteScript), nullptr);
    // The registry is global, so the next test starts without it.
    SetActionPartHookRegistry(nullptr);
}

// System.CursorPos reads and moves the game's mouse through the accessors
// the running game gives, in game coordinates.
TEST_F(DataObjectWrappers, ScriptsReadAndMoveTheCursor) {
    // Static, since the accessors are lambdas without captures.
    static wxPoint moved;
    SetCursorAccess({[](int32_t& x, int32_t& y) {
                         x = 12;
                         y = 34;
                     },
                     [](int32_t x, int32_t y) { moved = wxPoint(x, y); }});
    Run("CursorProbe");
    // The script reads the position before it moves the cursor, so it prints the accessor's 12, 34
    // and not 640, 360.
    EXPECT_TRUE(Logged("cursor 12,34")) << log.Text();
    EXPECT_EQ(moved, wxPoint(640, 360));
    // Takes the accessors out again, so that later tests do not reach this test's lambdas.
    SetCursorAccess({});
}

// Tes reaches the game window: the display rectangle, the cursor (as
// System's) and the execution of the object under the cursor, once a call.
TEST_F(DataObjectWrappers, ScriptsReachTheGameWindow) {
    static wxPoint moved;
    static int executed = 0;
    // A static keeps its value when the test is repeated in one process, so it is set back here.
    executed = 0;
    SetCursorAccess({[](int32_t& x, int32_t& y) {
                         x = 12;
                         y = 34;
                     },
                     [](int32_t x, int32_t y) { moved = wxPoint(x, y); }});
    // The rectangle comes first and the execution second. Its x of 320 is not zero, so a script
    // that got only width and height right would still be noticed.
    SetGameWindowAccess({[](int32_t& x, int32_t& y, int32_t& width, int32_t& height) {
                             x = 320;
                             y = 0;
                             width = 1280;
                             height = 1080;
                         },
                         [] { ++executed; }});
    Run("WindowProbe");
    EXPECT_TRUE(Logged("display 320,0 1280x1080")) << log.Text();
    EXPECT_TRUE(Logged("tes cursor 12,34")) << log.Text();
    // The probe adds 1 and 2 to the position it read: 12 + 1 and 34 + 2.
    EXPECT_EQ(moved, wxPoint(13, 36));
    EXPECT_EQ(executed, 2);
    // Both sets of functions are taken out before the second run, which checks what a script sees
    // without a running game.
    SetGameWindowAccess({});
    SetCursorAccess({});
    // Without the running game the rectangle is empty and nothing runs.
    Run("WindowProbe");
    EXPECT_TRUE(Logged("display 0,0 0x0")) << log.Text();
    // Still 2 after the second run: its two ExecuteObject calls reached nothing.
    EXPECT_EQ(executed, 2);
}

// Tes.CreateEvent hands the game's poster the type, the point and both
// integers, (0, 0) and zeros where the script leaves them out.
TEST_F(DataObjectWrappers, ScriptsPostSyntheticEvents) {
    static std::vector<std::string> posted;
    posted.clear();
    // Every argument goes into the text, type first, so that one comparison covers the values and
    // their order.
    SetSyntheticEventPoster([](int32_t type, int32_t x, int32_t y, int32_t first, int32_t second) {
        posted.push_back(std::to_string(type) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                         std::to_string(first) + " " + std::to_string(second));
    });
    Run("EventProbe");
    // The probe's three calls leave out more and then less: the first gives a type alone, the
    // second adds the point (3, 4), the third also the integers 7 and 8.
    EXPECT_EQ(posted, (std::vector<std::string>{"7 0,0 0 0", "4 3,4 0 0", "10 5,6 7 8"})) << log.Text();
    SetSyntheticEventPoster(nullptr);
    Run("EventProbe");
    // The second run posts three more events in the script, and the list keeps its length.
    EXPECT_EQ(posted.size(), 3u) << "without the game the events go nowhere";
}

// Dialog's members act on the game's one option display; SelectOption
// makes the active option active again.
TEST_F(DataObjectWrappers, ScriptsDriveTheDialogOptionDisplay) {
    static int32_t active, scroll;
    static std::vector<int32_t> activated;
    // The option starts at 1 and the script sets 2, so reading and writing give different numbers
    // in the log.
    active = 1;
    scroll = 0;
    activated.clear();
    // The probe takes the dialog at position 0, so the table needs an entry; the values it prints
    // come from the hooks below, not from this object.
    root.CreateObject(eDialogs, TTesObjRef(), -1, true);
    // In order: read the active option, set it, read the scroll position, set it, count the
    // options. The setter also notes each call, since setting 2 twice would not show in the value.
    SetDialogDisplayHooks({[] { return active; },
                           [](int32_t option) {
                               active = option;
                               activated.push_back(option);
                           },
                           [] { return scroll; }, [](int32_t lines) { scroll = lines; }, [] { return 3; }});
    Run("DialogProbe");
    EXPECT_TRUE(Logged("options 3 at 1 scrolled 0")) << log.Text();
    EXPECT_TRUE(Logged("now at 2 scrolled 1")) << log.Text();
    // Assigning CurrentOption gives the first 2 and SelectOption the second, which goes through
    // the same setter.
    EXPECT_EQ(activated, (std::vector<int32_t>{2, 2})) << "the set, then the selection of the same option";
    SetDialogDisplayHooks({});
    Run("DialogProbe");
    // With empty hooks the reads give 0 and the writes have no effect; the same probe runs to its
    // end.
    EXPECT_TRUE(Logged("options 0 at 0 scrolled 0")) << "without the game: " << log.Text();
}

// ActiveAnimation answers the running instance's current picture and a
// character its current animation, through the game's graphics host; a
// font the font manager has not loaded measures and draws nothing.
TEST_F(DataObjectWrappers, ScriptsLookAtRunningAnimationsAndFonts) {
    // Stands in for the running game: it knows one active animation and one picture, which is
    // enough for the calls FrameProbe makes.
    struct FrameHost : TLuaGraphicsHost {
        TPictureIO picture;
        TTesObjRef active;
        bool FindAnimation(const TTesObjRef& object, bool, TLuaAnimationView& view) override {
            // Any other object gets no view, so a wrong object passed by the script side would
            // read as not running.
            if (object != active) return false;
            view.picture = &picture;
            view.skeletal = true;
            return true;
        }
        // Gives the same animation for whichever character asks; the probe then compares it with
        // the one it found in the table.
        TTesObjRef CurrentAnimationObject(const TTesObjRef&) override { return active; }
    } host;
    host.active = root.CreateObject(eActiveAnimations, TTesObjRef(), -1, true);
    root.CreateObject(eCharacters, TTesObjRef(), -1, true);
    root.CreateObject(eFonts, TTesObjRef(), -1, true);
    // Size, path and position are set separately, because the probe prints them through different
    // calls: GetSize for the size, GetCurrentSprite for the rest.
    host.picture.SetSize(40, 30);
    host.picture.SetPath(TUtf8String::FromCStr("walk/1.png"));
    host.picture.SetPosition(wxPoint(5, 6));
    // The host is a local, so it must be taken out before this function ends.
    SetLuaGraphicsHost(&host);
    Run("FrameProbe");
    SetLuaGraphicsHost(nullptr);
    // The expected text stops after the position, so the sprite's pause is left open here.
    EXPECT_TRUE(Logged("frame 40x30 inner 0,0,0,0 sprite {path='walk/1.png',position={x=5,y=6}")) << log.Text();
    EXPECT_TRUE(Logged("current is running true")) << log.Text();
    EXPECT_TRUE(Logged("font 0x0")) << log.Text();
    EXPECT_TRUE(Logged("font high 0")) << log.Text();
    EXPECT_TRUE(Logged("font current read")) << "no font manager reads as no current font: " << log.Text();
    // Without a running instance the picture is empty and a character has no
    // current animation.
    Run("FrameProbe");
    // Now there is no host: size and sprite come back as their empty values, and the path is empty
    // although the object is still in the table.
    EXPECT_TRUE(Logged("frame 0x0 inner 0,0,0,0 sprite {path='',position={x=0,y=0},pause=-1}")) << log.Text();
    EXPECT_TRUE(Logged("current is running false")) << log.Text();
}

// Debug.Stack names every running script function, the caller too.
TEST_F(DataObjectWrappers, ScriptsReadTheirStack) {
    Run("StackProbe");
    // The trace is taken inside Trace, which Update calls. Both names have to be there; their
    // order and further entries are not checked.
    const std::string text = log.Text();
    EXPECT_NE(text.find("stack ["), std::string::npos) << text;
    EXPECT_NE(text.find("StackProbe::Trace"), std::string::npos) << text;
    EXPECT_NE(text.find("StackProbe::Update"), std::string::npos) << text;
}

// StartMovie hands the running game the object and every argument; an
// empty path starts nothing.
TEST_F(DataObjectWrappers, ScriptsStartAMovieOnTheirObject) {
    struct TStarted {
        TTesObjRef object;
        std::string path;
        bool additive = false;
        float scale = 0.0f;
        wxPoint offset;
        bool loop = false;
    };
    // Static for the lambda without captures, and cleared first in case the test is repeated.
    static std::vector<TStarted> started;
    started.clear();
    // Just the movie function is filled in; the other members keep their defaults, since the probe
    // does not use them.
    TSceneObjectAccess access;
    access.startMovie = [](const TTesObjRef& on, const std::string& path, bool additive, float scale, int32_t x,
                           int32_t y, bool loop) {
        started.push_back({on, path, additive, scale, wxPoint(x, y), loop});
    };
    SetSceneObjectAccess(access);
    Run("StartMovieProbe");
    // The probe calls StartMovie twice, and the call with the empty path does not reach the
    // function, so one entry is expected.
    ASSERT_EQ(started.size(), 1u) << log.Text();
    EXPECT_EQ(started[0].object, object);
    EXPECT_EQ(started[0].path, "videos/intro.ogv");
    EXPECT_TRUE(started[0].additive);
    // 1.5 can be held exactly in a float, so comparing for equality is fine.
    EXPECT_EQ(started[0].scale, 1.5f);
    EXPECT_EQ(started[0].offset, wxPoint(3, 4));
    EXPECT_TRUE(started[0].loop);
    SetSceneObjectAccess({});
}

// The shader statics reach the run-time shader list and the back end's
// vertex layout: attribute numbers 0 to 16 are set, others are ignored;
// shader number 0 is none.
struct TAttributeRecording : TGraphicsSubSystemRecording {
    // Notes the attribute and then passes the call on, so that the base class keeps recording the
    // draws the test looks at. The noted values follow the field order of TVertexAttribute, which
    // differs from the order of the parameters.
    void SetVertexAttribute(int32_t index, int32_t components, int32_t stride, int32_t offset,
                            int32_t componentBytes) override {
        set.push_back({index, offset, stride, components, componentBytes});
        TGraphicsSubSystemRecording::SetVertexAttribute(index, components, stride, offset, componentBytes);
    }
    std::vector<TVertexAttribute> set;
};

TEST_F(DataObjectWrappers, ScriptsDriveShadersAndTheVertexLayout) {
    TAttributeRecording graphics;
    SetGraphicsSubSystem(&graphics);
    // The probe changes the font shader, which is global; the old number is kept and put back at
    // the end.
    const int32_t fontShader = ScriptGraphics::GetFontShader();
    Run("ShaderProbe");
    // The probe sets attributes 16, 17 and -1. One entry shows that 16 is still inside the range
    // and that the other two did not reach the back end.
    ASSERT_EQ(graphics.set.size(), 1u) << log.Text();
    // The script's call is SetupOffsets(16, 2, 16, 8): attribute number, components, stride,
    // offset. The two 16s mean different things, which is why each field is compared by name.
    EXPECT_EQ(graphics.set[0].index, 16);
    EXPECT_EQ(graphics.set[0].components, 2);
    EXPECT_EQ(graphics.set[0].stride, 16);
    EXPECT_EQ(graphics.set[0].offset, 8);
    EXPECT_EQ(graphics.set[0].componentBytes, 4) << "float components";
    EXPECT_TRUE(Logged("attrib of none 0")) << log.Text();
    // Shader numbers begin at 1, and this is the first in the list. The check therefore needs the
    // list to be empty at the start, which is why the tests clear it.
    EXPECT_TRUE(Logged("font shader 1 of 1")) << log.Text();
    ASSERT_EQ(graphics.GetDraws().size(), 1u);
    const RecordedDraw& draw = graphics.GetDraws()[0];
    // The draw was recorded after ShaderUse, so it also carries the shader's name and the uniforms
    // set before it.
    EXPECT_EQ(draw.primitive, "IndexedTriangles");
    EXPECT_EQ(draw.first, 6);
    EXPECT_EQ(draw.count, 12);
    EXPECT_EQ(draw.shaderName, "textured.bin");
    ASSERT_EQ(draw.uniforms.count("depth"), 1u);
    // The probe also writes 9.0 to "depth" of shader 0. Seeing 0.5 means that this write did not
    // end up in the shader in use.
    EXPECT_EQ(draw.uniforms.at("depth").floats, std::vector<float>{0.5f}) << "shader 0 set nothing";
    ASSERT_EQ(draw.uniforms.count("texel"), 1u);
    // The forms with one, two and four numbers are checked by the length of the stored list as
    // well as by its values.
    EXPECT_EQ(draw.uniforms.at("texel").floats, (std::vector<float>{1.0f, 2.0f}));
    ASSERT_EQ(draw.uniforms.count("color"), 1u);
    EXPECT_EQ(draw.uniforms.at("color").floats, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    ScriptGraphics::SetFontShader(fontShader);
    // The list holds bare pointers, so the shaders are deleted here before it is cleared; with
    // entries left in it, the next shader would not get number 1.
    for (TShader* shader : RuntimeShaderList()) delete shader;
    RuntimeShaderList().clear();
    // The recording back end is a local and must not stay installed after the test.
    SetGraphicsSubSystem(nullptr);
}

// A shader object compiles its own ShaderCompiled text into the shader list.
TEST_F(DataObjectWrappers, AShaderObjectCompilesItsOwnText) {
    TAttributeRecording graphics;
    SetGraphicsSubSystem(&graphics);
    // Created under the game object in its ShaderLinks field, because the probe finds the shader
    // by walking that list.
    TTesObjRef shader = root.CreateObject(eShaders, root.GetGameObject(), xn::GameShaderLinks, true);
    // The field holds what is handed to the compilation; here it is the same name that ShaderProbe
    // compiles directly.
    shader.SetStringUtf8(xn::ShaderCompiled, TUtf8String::FromCStr("textured.bin"), kSetQuiet);
    Run("OwnShaderProbe");
    // Compile answers the number in the shader list, 1 for the first one.
    EXPECT_TRUE(Logged("own shader 1")) << log.Text();
    ASSERT_EQ(RuntimeShaderList().size(), 1u);
    for (TShader* made : RuntimeShaderList())
        delete made;
    RuntimeShaderList().clear();
    SetGraphicsSubSystem(nullptr);
}

// A movie the script opens plays with the game's video settings and is the
// script's: a file that does not open draws nothing, Finish closes it (a
// second one is harmless) and the last release frees the player.
TEST_F(DataObjectWrappers, ScriptsOpenTheirOwnMovies) {
    static int asked = 0;
    asked = 0;
    // Counts how often the settings are fetched and otherwise gives the defaults.
    SetScriptMovieOptions([] {
        ++asked;
        return TMovieOptions();
    });
    Run("MovieProbe");
    // Of the probe's calls, opening the movie is the one that fetches the settings: two Finish
    // calls and two Draw calls add nothing.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(Logged("movie not drawn")) << log.Text();
    EXPECT_TRUE(Logged("no duration")) << log.Text();
    // Printed after both Finish calls, so a Draw on the closed movie still returned normally, with
    // false.
    EXPECT_TRUE(Logged("finished movie not drawn")) << log.Text();
    SetScriptMovieOptions(nullptr);
}

// The scene object's entity, body and movie come from its running
// instance through the look-ups the running game gives; an object on which
// no movie plays has none.
TEST_F(DataObjectWrappers, ScriptsReachTheRunningInstanceOfAnObject) {
    // A made-up address that serves for comparison. No body exists there, so nothing on the way
    // may read through it.
    static b2Body* const kBody = reinterpret_cast<b2Body*>(uintptr_t{0x1000});
    // Starts as null, which means no movie is playing; the test changes it halfway to check both
    // answers.
    static TMoviePlayer* playing = nullptr;
    SetEntityOfObjectHook([](const TTesObjRef&) { return 7; });
    // The two functions look up the body and the movie. The body is denied for an empty reference,
    // so getting kBody also shows that the wrapper's object arrived.
    SetSceneObjectAccess({[](const TTesObjRef& seen) { return seen.IsEmpty() ? nullptr : kBody; },
                          [](const TTesObjRef&) { return playing; }});
    Run("SceneObjectProbe");
    EXPECT_TRUE(Logged("entity 7")) << log.Text();
    // From here the natives are called directly with a wrapper, because the probe prints nothing
    // but the entity.
    void* owner = TesObjWrap(object);
    EXPECT_EQ(ObjectGetBody(owner), kBody);
    EXPECT_EQ(ObjectGetMovie(owner), nullptr) << "no movie plays";
    // Again an address to compare, not a player.
    playing = reinterpret_cast<TMoviePlayer*>(uintptr_t{0x2000});
    or_Movie* movie = ObjectGetMovie(owner);
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->player, playing);
    // The release drops the script's movie object and must leave the player alone: the running
    // game owns it, and here there is no player behind the address. A movie opened by the script
    // itself is different and frees its player.
    ScriptObjectRelease(movie);
    ScriptObjectRelease(owner);
    SetSceneObjectAccess({});
    SetEntityOfObjectHook(nullptr);
}

// A download's function value outlives the script call that started it
// and is called when the transfer ends, a memory download with its body.
TEST_F(DataObjectWrappers, DownloadsCallTheirFunctionWhenTheyEnd) {
    // Keeps the end functions, so that the test decides when a transfer ends.
    static std::vector<TScriptDownloads::TDone> pending;
    static std::vector<std::string> asked;
    SetScriptDownloads({[](const std::string& url, TScriptDownloads::TDone done) {
                            asked.push_back(url);
                            pending.push_back(std::move(done));
                        },
                        [](const std::string& url, const std::string& path, TScriptDownloads::TDone done) {
                            asked.push_back(url + " " + path);
                            pending.push_back(std::move(done));
                        }});
    Run("DownloadProbe");
    // The first entry is the memory download with the address alone, the second the file download
    // with its target path behind it.
    EXPECT_EQ(asked, (std::vector<std::string>{"http://example.invalid/a", "http://example.invalid/b b.txt"}));
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_FALSE(Logged("body")) << "nothing is called before the transfer ends";
    // Run has returned, so the script call that passed the function is over; the function value
    // must have been kept alive by the pending entry.
    pending[0]("hello");
    // The file download's script function takes no parameters, so the empty text given here does
    // not show up in the log.
    pending[1]("");
    EXPECT_TRUE(Logged("body hello")) << log.Text();
    EXPECT_TRUE(Logged("file done")) << log.Text();
    // The entries hold the scripts' function values; as statics they would otherwise keep them
    // beyond the end of the test.
    pending.clear();
    asked.clear();
    SetScriptDownloads({});
}

// Handler lists: copies of a list value share its handlers, a handler
// added twice runs twice and one removal takes both, Call passes its
// arguments; a list no storage made fails its first +=.
TEST_F(DataObjectWrappers, HandlerListsCallAndRemoveTheirHandlers) {
    Run("HandlerProbe");
    // The function was added twice, so the first Call runs it twice and total goes to 1 and 2.
    // That call goes through a copied variable, which shows that the copy shares the handlers.
    EXPECT_TRUE(Logged("bump 1")) << log.Text();
    EXPECT_TRUE(Logged("bump 2")) << log.Text();
    EXPECT_FALSE(Logged("bump 3")) << "the removal took both entries";
    // Two bumps give 2, and the handler called with 3 and 4 adds 3 * 4 = 12, which makes 14. It
    // was added through a variable and called through Tes.IIEvent.
    EXPECT_TRUE(Logged("total 14")) << log.Text();
    // The static list was not set by anything, and the first += on it fails with this message.
    EXPECT_TRUE(Logged("rangecheck fail")) << log.Text();
    EXPECT_FALSE(Logged("not reached"));
}

// Handlers run in the order they were added; one that takes a later one
// (and itself) out while the list runs keeps the later one from running in
// that call and after; null is ignored.
TEST_F(DataObjectWrappers, HandlerListsRunInOrderAsTheyChange) {
    Run("HandlerOrderProbe");
    std::string calls;
    const std::string text = log.Text();
    // Gathers the rest of each line that has "handler " in it; 8 is the length of that word with
    // its space. The result is one text that shows calls, order and the separators the probe
    // prints.
    for (size_t at = text.find("handler "); at != std::string::npos; at = text.find("handler ", at + 1))
        calls += text.substr(at + 8, text.find('\n', at) - at - 8) + ", ";
    // Call(1, 2) prints 1 + 2 = 3, then the dropper takes out the third handler and itself, and
    // the third does not run. Call(3, 4) therefore prints just 7. After that third is added again
    // and first removed, so the last call reaches third alone; the null added and removed in
    // between changes nothing.
    EXPECT_EQ(calls, "first 3, dropper, |, first 7, |, third, ") << text;
}

// A table's statics: lookups make a new wrapper each time (equal under Eq),
// the enumeration counts the objects and starts again after Reset.
TEST_F(DataObjectWrappers, TableCollectionsFindCountAndEnumerate) {
    // The natives of a table come as untyped function addresses. The casts below have to match the
    // real signatures, since the compiler cannot check them.
    const TCollectionNatives objects = CollectionNatives(eObjects);
    const auto byName = reinterpret_cast<void* (*)(const std::string*)>(objects.indexByName);
    const auto byPosition = reinterpret_cast<void* (*)(int32_t)>(objects.indexByPosition);
    const auto length = reinterpret_cast<int32_t (*)()>(objects.length);
    const std::string name = "bee", missing = "wasp";
    void* first = byName(&name);
    void* second = byName(&name);
    ASSERT_NE(first, nullptr);
    // Two look-ups give two wrappers of one object, so scripts have to compare with Eq and not by
    // address. Each has its own reference to release.
    EXPECT_NE(first, second);
    EXPECT_EQ(TesObjEq(first, second), 1);
    EXPECT_EQ(byName(&missing), nullptr);
    EXPECT_EQ(byPosition(-1), nullptr);
    // The table holds only the fixture's object at this point, so position 1 is past the end.
    EXPECT_EQ(byPosition(1), nullptr);
    ScriptObjectRelease(first);
    ScriptObjectRelease(second);

    root.CreateObject(eObjects, TTesObjRef(), -1, true);
    root.CreateObject(eObjects, TTesObjRef(), -1, true);
    // The fixture's object and the two just created.
    EXPECT_EQ(length(), 3);
    void* enumerator = reinterpret_cast<void* (*)()>(objects.enumerate)();
    // The same slot numbers as for a list's enumerator: MoveNext 2, Reset 3, Current 4.
    void** slots = *static_cast<void***>(enumerator);
    const auto moveNext = reinterpret_cast<uint8_t (*)(void*)>(slots[2]);
    const auto reset = reinterpret_cast<void (*)(void*)>(slots[3]);
    const auto current = reinterpret_cast<void* (*)(void*)>(slots[4]);
    EXPECT_EQ(current(enumerator), nullptr);
    // Three steps for three objects; the fourth, below, answers 0 and leaves Current null.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(moveNext(enumerator), 1) << i;
    void* last = current(enumerator);
    EXPECT_NE(last, nullptr);
    ScriptObjectRelease(last);
    EXPECT_EQ(moveNext(enumerator), 0);
    EXPECT_EQ(current(enumerator), nullptr);
    reset(enumerator);
    EXPECT_EQ(moveNext(enumerator), 1);
    ScriptObjectRelease(enumerator);
    // A number without such statics gives an entry of null functions, which can be tested before
    // use.
    EXPECT_EQ(CollectionNatives(44).length, nullptr);
}

TEST_F(DataObjectWrappers, NullForALinkListFailsAndKeepsTheField) {
    void* owner = TesObjWrap(object);
    // As a script's call runs it: under a guard, through the native's entry.
    const bool finished = RunGuardedScriptCall(
        [](void* wrapper) { RuntimeNative<&FieldSetLinks>::Entry(wrapper, nullptr, xn::ObjectComponents); }, owner);
    // False means that the guard ended the call because of the failure; the test itself continues
    // after it.
    EXPECT_FALSE(finished);
    EXPECT_TRUE(Logged("links is null")) << log.Text();
    // The null is refused before anything is written: the fixture's component is still in the
    // list.
    EXPECT_EQ(object.GetListCount(xn::ObjectComponents), 1) << "the field keeps its links";
    ScriptObjectRelease(owner);
}

// The statics reach the functions the running game registers with the
// target's data object and the behaviour object.
struct TAttachCall {
    bool attach;
    TBehaviourKind kind;
    TTessarlineObject* target;
    void* behaviour;
};
// At namespace level, so that the lambdas without captures can reach it.
std::vector<TAttachCall> attachCalls;

TEST_F(DataObjectWrappers, AttachAndRemoveReachTheGame) {
    // Emptied first, since the list outlives a single test run.
    attachCalls.clear();
    SetBehaviourAttachment({[](TBehaviourKind kind, TTessarlineObject* target, void* behaviour) {
                                attachCalls.push_back({true, kind, target, behaviour});
                            },
                            [](TBehaviourKind kind, TTessarlineObject* target, void* behaviour) {
                                attachCalls.push_back({false, kind, target, behaviour});
                            }});
    Run("AttachProbe");
    SetBehaviourAttachment({});
    // One call for AttachBehaviour and one for RemoveBehaviour, in the order the probe makes them.
    ASSERT_EQ(attachCalls.size(), 2u) << log.Text();
    EXPECT_TRUE(attachCalls[0].attach);
    EXPECT_FALSE(attachCalls[1].attach);
    for (const TAttachCall& call : attachCalls) {
        EXPECT_EQ(call.kind, TBehaviourKind::Object);
        // The target arrives as the data object itself, not as the script's wrapper of it.
        EXPECT_EQ(call.target, object.Get());
        EXPECT_NE(call.behaviour, nullptr);
    }
    // Both calls passed "this", so the game can find the behaviour to remove by the address it got
    // when attaching.
    EXPECT_EQ(attachCalls[0].behaviour, attachCalls[1].behaviour);
}

// The global "game" is Tes.Game: the game object's one wrapper, read when
// the script runs (the game is loaded after the library is registered).
TEST_F(DataObjectWrappers, TheGlobalGameIsTesGame) {
    // The three values compare game with Tes.Game and with Tes.GetGame(), then ask whether it is
    // empty; the last is false because the fixture's hook supplies a game object.
    Run("GameProbe");
    EXPECT_TRUE(Logged("game true true false")) << log.Text();
}

// GetBehaviours gives the callback each script behaviour of the object's
// entity, or of every entity without an id.
TEST_F(DataObjectWrappers, GetBehavioursVisitsTheScriptBehaviours) {
    // Three behaviours of two classes, one of them of the probe's own class. The probe asks for
    // the base class ObjectBehaviour and so has to get all three. RunVisiting releases them.
    for (const auto& [name, id] : {std::pair{"Wing", 5}, {"BehavioursProbe", 7}, {"Wing", 6}})
        visited.push_back(FindScriptClass(name)->constructFromSettings(object, id, "{}", {}));
    RunVisiting("BehavioursProbe");
    // The visit by id adds 1 for each of three behaviours, the visit without an id adds 10 for
    // each: 3 + 30 = 33. A missed or doubled visit would show in one of the digits.
    EXPECT_TRUE(Logged("behaviours 33")) << log.Text();
    EXPECT_EQ(visitedEntities, (std::vector<int32_t>{3, -1})) << "the probe's own id, then every entity";
}

// GetComponent asks for the behaviours of its own object and keeps the last
// one of the type asked for; a behaviour is assigned and tested for its
// class as any object.
TEST_F(DataObjectWrappers, GetComponentFindsTheLastBehaviourOfItsType) {
    // Two behaviours of the same class, told apart by the ids 5 and 6; being last, 6 is the one
    // GetComponent has to return.
    for (int32_t id : {5, 6}) visited.push_back(FindScriptClass("Wing")->constructFromSettings(object, id, "{}", {}));
    RunVisiting("ComponentProbe");
    EXPECT_TRUE(Logged("given 5")) << "the callback gets each behaviour: " << log.Text();
    EXPECT_TRUE(Logged("given 6")) << log.Text();
    // Id 6 is the last Wing. The other three values say that no Rudder was found, that the base
    // variable holds the same object, and that it tests as a Wing.
    EXPECT_TRUE(Logged("component 6 true true true")) << log.Text();
    // The same variable now holds the probe itself, with id 3, and the class test follows the
    // object and answers false.
    EXPECT_TRUE(Logged("now 3 false")) << log.Text();
    // One request from GetBehaviours and one from each of the two GetComponent calls, all with id
    // 3.
    EXPECT_EQ(visitedEntities, (std::vector<int32_t>{3, 3, 3})) << "every ask is for the probe's own object";
}

// The event's fields as the engine fills them: type, position, button.
TEST_F(DataObjectWrappers, MouseEventsReachTheBehaviourWithTheirFields) {
    // Made directly and not through Run, because the test calls MouseEvent and needs no Update.
    ObjectBehaviour* behaviour = FindScriptClass("ClickProbe")->constructFromSettings(object, 3, "{}", {});
    ASSERT_NE(behaviour, nullptr) << log.Text();
    // The members are type, x, y and button. Type 2 does not match the MouseDown case, so the
    // script's switch passes over it.
    behaviour->MouseEvent(::MouseEvent{2, 5, 6, 0});
    // Type 3 is what the script knows as MouseDown; position and button differ from the first
    // event, so the log shows which one was handled.
    behaviour->MouseEvent(::MouseEvent{3, 470, 180, 1});
    // constructFromSettings gave the test this reference.
    behaviour->Release();
    EXPECT_TRUE(Logged("clicked at 470,180 with 1")) << log.Text();
    EXPECT_FALSE(Logged("clicked at 5,6")) << "a move is no click";
}

TEST_F(DataObjectWrappers, OneWrapperPerObjectWhileHeld) {
    void* first = TesObjWrap(object);
    void* second = TesObjWrap(object);
    // While a wrapper of the object is held, wrapping it again gives the same one with one
    // reference more. The two pointers therefore need two releases, and a script can keep state by
    // wrapper identity while it holds one.
    EXPECT_EQ(first, second);
    EXPECT_EQ(TesObjObject(first), object.Get());
    // An empty reference also gets a wrapper, one whose IsEmpty is true, so scripts can ask it
    // instead of meeting null.
    void* empty = TesObjWrap(TTesObjRef());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(TesObjGetIsEmpty(empty), 1);
    EXPECT_EQ(TesObjEq(first, empty), 0);
    // Comparing with a null wrapper is allowed and answers unequal.
    EXPECT_EQ(TesObjNeq(first, nullptr), 1);
    ScriptObjectRelease(empty);
    ScriptObjectRelease(second);
    ScriptObjectRelease(first);
    // The slot points at the wrapper without counting as a reference. It has to be cleared when
    // the wrapper goes, or the next wrapping would return a freed one.
    EXPECT_EQ(object.Get()->GetUserData(), nullptr) << "the last release empties the object's slot";
}

// A copy takes what the object owns along, links among the copies lead to
// the copies, and every copy is temporary; a created child is too. Only
// temporary objects can be removed, each with what it owns.
TEST_F(DataObjectWrappers, CopiesAndCreatedObjectsAreTemporary) {
    TTesObjRef second = root.CreateObject(eComponents, object, xn::ObjectComponents, true);
    TObjectVector linked;
    linked.push_back(second);
    // Makes one of the object's components link to the other, so that copying has a link between
    // two copied children to redirect.
    component.SetLinks(xn::ComponentLinks, linked, false);
    Run("CopyProbe");
    EXPECT_TRUE(Logged("copy twin false")) << log.Text();
    EXPECT_TRUE(Logged("made leg in true")) << log.Text();
    // The probe's last line: neither the refused removal of the loaded object nor Remove on an
    // empty wrapper ended the script.
    EXPECT_TRUE(Logged("copied")) << log.Text();
    // The object's two components and their two copies make 4; "leg" would be the fifth.
    EXPECT_EQ(root.GetObjectCount(eComponents), 4) << "the created child is gone again";
    EXPECT_EQ(object.GetListCount(xn::ObjectComponents), 2);
    // The loaded object and its copy. The probe called Remove on the loaded one, and it is still
    // there.
    EXPECT_EQ(root.GetObjectCount(eObjects), 2) << "loaded data is kept: " << log.Text();
    EXPECT_TRUE(Logged("can't remove an object which is not temporary")) << log.Text();

    TTesObjRef twin;
    // The 4 is the length of "twin" in bytes.
    ASSERT_TRUE(root.FindObjectByName(twin, eObjects, wxString::FromUtf8("twin", 4)));
    // The mark is what makes an object temporary: the copy has it, the loaded source does not.
    EXPECT_TRUE(twin->IsMarked());
    EXPECT_FALSE(object->IsMarked());
    TObjectVector parts;
    twin.GetLinkObjects(xn::ObjectComponents, 1, parts);
    ASSERT_EQ(parts.size(), 2u);
    // The copy's parts must be new objects; sharing the source's components would let a removal of
    // the copy take them along.
    EXPECT_NE(parts[0], component);
    EXPECT_NE(parts[1], second);
    EXPECT_TRUE(parts[0]->IsMarked() && parts[1]->IsMarked());
    TObjectVector copyLinks, sourceLinks;
    parts[0].GetLinkObjects(xn::ComponentLinks, 1, copyLinks);
    component.GetLinkObjects(xn::ComponentLinks, 1, sourceLinks);
    // In the source, component 0 links to component 1. In the copy, part 0 links to part 1 of the
    // copy, not back to the source's second component.
    EXPECT_EQ(copyLinks, TObjectVector(1, parts[1])) << "the copy's link leads to the copied child";
    EXPECT_EQ(sourceLinks, TObjectVector(1, second)) << "the source keeps its own";

    void* copy = TesObjWrap(twin);
    // The copy is temporary, so this removal goes through, unlike the one on the loaded object.
    TesObjRemove(copy);
    ScriptObjectRelease(copy);
    EXPECT_EQ(root.GetObjectCount(eObjects), 1);
    // From 4 back to 2: the copied components went with their owner, the source's two remain.
    EXPECT_EQ(root.GetObjectCount(eComponents), 2) << "the copy goes with what it owns";
}

// ObjectPosition holds a point, so there is no table in which a child for it could be created.
TEST_F(DataObjectWrappers, CreateInAFieldWithoutTableFailsTheCall) {
    void* owner = TesObjWrap(object);
    // As a script's call runs it: under a guard, through the native's entry.
    const bool finished = RunGuardedScriptCall(
        [](void* wrapper) {
            const std::string name = "lost";
            // The release takes the result should the call return one; here the failure leaves the
            // function before that.
            ScriptObjectRelease(RuntimeNative<&TesObjCreate>::Entry(wrapper, xn::ObjectPosition, &name));
        },
        owner);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(Logged("don't know which table the field " + std::to_string(xn::ObjectPosition) + " has"))
        << log.Text();
    // Nothing was created on the way to the failure: the fixture's object is still alone in its
    // table.
    EXPECT_EQ(root.GetObjectCount(eObjects), 1);
    ScriptObjectRelease(owner);
}

// Each form tweens from the field's current value over the duration in
// milliseconds; the game's list keeps one tween per object and field.
TEST_F(DataObjectWrappers, FieldTweensStartFromTheCurrentValue) {
    static std::vector<ObjectTween> started;
    // A real tween list next to the record of calls: started shows what the scripts asked for,
    // lists what remains of it.
    static TTweenLists lists;
    started.clear();
    lists.Clear();
    // A tween request has two tweens, so that a point can move both coordinates; a single number
    // uses the first.
    SetObjectTweenHook([](const TTween& first, const TTween& second, const TTesObjRef& target, int32_t field) {
        ObjectTween record{first, second, target, field};
        started.push_back(record);
        lists.AddObjectTween(record);
    });
    // These are the values the tweens must start from; the script gives nothing but the targets.
    object.SetInt(xn::ObjectVisibility, 40, kSetAlways);
    object.SetPoint(xn::ObjectPosition, wxPoint(1, 2), kSetAlways);
    object.SetFloat(xn::ObjectScale, 1.0f, kSetAlways);
    Run("TweenProbe");
    SetObjectTweenHook(nullptr);
    ASSERT_EQ(started.size(), 4u) << log.Text();
    // The durations are the script's seconds times 1000, so 0.25 becomes 250. For the position,
    // the first tween runs x from 1 to 10 and the second y from 2 to 20; fields with one number
    // leave the second tween at zero.
    const struct {
        int32_t field;
        double duration, from, to, secondFrom, secondTo;
    } kCases[] = {
        {xn::ObjectVisibility, 500, 40, 80, 0, 0},
        {xn::ObjectVisibility, 250, 40, 20, 0, 0},
        {xn::ObjectPosition, 1000, 1, 10, 2, 20},
        {xn::ObjectScale, 100, 1.0, 2.5, 0, 0},
    };
    for (size_t i = 0; i < started.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(started[i].fieldId, kCases[i].field);
        EXPECT_EQ(started[i].object, object);
        // Compared with a tolerance, because a duration such as 0.1 seconds is not exact in
        // binary.
        EXPECT_NEAR(started[i].first.duration, kCases[i].duration, 1e-3);
        EXPECT_DOUBLE_EQ(started[i].first.from, kCases[i].from);
        EXPECT_DOUBLE_EQ(started[i].first.to, kCases[i].to);
        EXPECT_DOUBLE_EQ(started[i].second.from, kCases[i].secondFrom);
        EXPECT_DOUBLE_EQ(started[i].second.to, kCases[i].secondTo);
    }
    // The second request is the one made with Ease.QuadOut.
    EXPECT_EQ(started[1].first.ease, EaseByIndex(22)) << "the easing of the Ease value";
    // Four requests, two of them for the visibility of one object, leave three tweens: visibility,
    // position and scale.
    ASSERT_EQ(lists.objectTweens.size(), 3u) << "the second tween of the visibility replaces the first";
    // The remaining visibility tween is the later one, whose target is 20 and not 80.
    EXPECT_DOUBLE_EQ(lists.objectTweens[0].first.to, 20);
    lists.Clear();
}

// A character's text goes to the top centre of its current picture, the
// width halved downwards; a character that is not running speaks at (0, 0).
// A text answers its entry in the game's standard language; one without
// such an entry answers "" and keeps its entries when written.
TEST_F(DataObjectWrappers, TextsAnswerTheirEntryInTheStandardLanguage) {
    const TTesObjRef english = root.CreateObject(eLanguages, TTesObjRef(), -1, true);
    const TTesObjRef german = root.CreateObject(eLanguages, TTesObjRef(), -1, true);
    // Makes English the language whose entry GetText, GetSound and their setters use.
    root.GetGameObject().SetLink(xn::GameStandardLanguage, english, false);
    // Builds a record that names its language by the object id, as the text's record list stores
    // it.
    auto entry = [](const char* text, const char* sound, const TTesObjRef& language) {
        TTextRecord record;
        record.text = TUtf8String::FromCStr(text);
        record.sound = TUtf8String::FromCStr(sound);
        record.language = language.GetRef().objectId;
        return record;
    };
    TTesObjRef greeting = root.CreateObject(eTexts, TTesObjRef(), -1, true);
    TTesObjRef foreign = root.CreateObject(eTexts, TTesObjRef(), -1, true);
    greeting.SetName(TUtf8String::FromCStr("greeting"));
    foreign.SetName(TUtf8String::FromCStr("foreign"));
    // The German entry comes first on purpose: code that took the first entry instead of the
    // standard language's would answer "Hallo".
    greeting.SetRecordList(xn::TextTextLanguages,
                           {entry("Hallo", "hallo.ogg", german), entry("Hello", "hello.ogg", english)},
                           kSetQuiet);
    foreign.SetRecordList(xn::TextTextLanguages, {entry("Servus", "", german)}, kSetQuiet);
    // The probe looks at the name of the first text and exchanges its two variables if need be, so
    // the test does not depend on the table's order.
    Run("TextEntryProbe");
    EXPECT_TRUE(Logged("says [Hello] with [hello.ogg]")) << log.Text();
    EXPECT_TRUE(Logged("foreign []")) << log.Text();
    TRecordList records;
    greeting.GetRecordList(xn::TextTextLanguages, records);
    ASSERT_EQ(records.size(), 2u);
    // Record 0 is unchanged and record 1 was rewritten in place, so the number of records stays 2.
    EXPECT_EQ(std::string(records[0].text.c_str()), "Hallo") << "other languages keep their entries";
    EXPECT_EQ(std::string(records[1].text.c_str()), "Hi");
    EXPECT_EQ(std::string(records[1].sound.c_str()), "hi.ogg");
    foreign.GetRecordList(xn::TextTextLanguages, records);
    // The script wrote "lost" to a text without an English entry: no entry was added and the
    // German one was not touched.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(std::string(records[0].text.c_str()), "Servus");
}

// Scripts start and stop actions and animations through the running game;
// an animation's Start(true) plays it reversed.
TEST_F(DataObjectWrappers, ActionsAndAnimationsStartAndStopInTheGame) {
    static std::vector<std::string> calls;
    // The object handed out as the running action; static for the lambdas.
    static TTesObjRef active;
    calls.clear();
    const TTesObjRef action = root.CreateObject(eActions, TTesObjRef(), -1, true);
    const TTesObjRef animation = root.CreateObject(eAnimations, TTesObjRef(), -1, true);
    active = root.CreateObject(eActiveActions, TTesObjRef(), -1, true);
    // The functions, in order: start, stop, running, active action, play, stop animation. Whether
    // an action runs is read from the recorded calls, so it turns true with the first start and
    // does not go back on a stop. That is enough, as the probe asks once before and once after
    // starting.
    SetRunningObjectHooks(
        {[](const TTesObjRef&) { calls.push_back("start action"); },
         [](const TTesObjRef&) { calls.push_back("stop action"); },
         [](const TTesObjRef&) { return std::find(calls.begin(), calls.end(), "start action") != calls.end(); },
         [](const TTesObjRef&, TTesObjRef& out) {
             // Before the start the output stays as it came, and the script sees no active action.
             if (std::find(calls.begin(), calls.end(), "start action") != calls.end()) out = active;
         },
         [](const TTesObjRef&, bool reversed) { calls.push_back(reversed ? "play reversed" : "play forward"); },
         [](const TTesObjRef&) { calls.push_back("stop animation"); }});
    Run("RunningProbe");
    SetRunningObjectHooks({});
    EXPECT_TRUE(Logged("running false active false")) << log.Text();
    EXPECT_TRUE(Logged("running true active true")) << log.Text();
    // Start() plays forward and Start(true) reversed; the order is that of the probe's statements.
    EXPECT_EQ(calls, (std::vector<std::string>{"start action", "stop action", "play forward", "play reversed",
                                               "stop animation"}));
    calls.clear();
    Run("RunningProbe");
    EXPECT_TRUE(calls.empty()) << "without a game nothing starts";
    // Emptied because the static would otherwise outlast the game its object belongs to.
    active = TTesObjRef();
}

// A curve object answers its point, derivative and direction as the engine
// computes them.
TEST_F(DataObjectWrappers, CurvesAnswerTheirShapeAtAParameter) {
    // Hides the fixture's object of the same name within this test.
    TTesObjRef object = root.CreateObject(eCurves, TTesObjRef(), -1, true);
    object.SetInt(xn::CurveType, 0, kSetQuiet);
    // Five points that do not lie on a line, so that point, derivative and direction at the middle
    // say something.
    object.SetPoints(xn::CurvePoints, TPointList{{0, 0}, {10, 20}, {40, 30}, {60, 0}, {90, 10}}, kSetQuiet);
    const TCurve& curve = GetCurve(object);
    // 0.5 is exact in float as well as in the script's double, so both sides ask for the same
    // place on the curve.
    const wxPoint at = curve.PositionAt(0.5f);
    const CurvePoint along = curve.DerivativeAt(0.5f);
    // Numbers with fractions are multiplied by 1000 and cut to integers, in the same way as in the
    // script, so both texts can be compared without a tolerance.
    const std::string expected = "curve " + std::to_string(at.x) + "," + std::to_string(at.y) + " along " +
                                 std::to_string(int(along.x * 1000.0f)) + "," + std::to_string(int(along.y * 1000.0f)) +
                                 " turn " + std::to_string(int(curve.DirectionAt(0.5f) * 1000.0f));
    Run("CurveProbe");
    EXPECT_TRUE(Logged(expected)) << expected << "\n" << log.Text();
    EXPECT_NE(at, wxPoint(0, 0)) << "the probe's curve is not degenerate";
}

// The user's language as the environment names it; a name the engine does
// not know reads as empty texts.
TEST_F(DataObjectWrappers, ScriptsReadTheUsersLanguage) {
    const char* const before = std::getenv("LANGUAGE");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv. Later
    // the pointer is just tested for null.
    const std::string kept = before != nullptr ? before : "";
    setenv("LANGUAGE", "de_DE.UTF-8", 1);
    Run("LanguageProbe");
    // Worked out while the variable still names German, through the same functions of the engine,
    // so no spelling of the language is fixed here.
    const std::string expected = "speaks [" + GetLanguageName(DetectUserLanguage()).ToUtf8() + "] [" +
                                 GetLanguageCodeByIndex(DetectUserLanguage()).ToUtf8() + "]";
    EXPECT_TRUE(Logged(expected)) << expected << "\n" << log.Text();
    // Makes sure that the language was recognised; otherwise the check above could be met by two
    // empty texts.
    EXPECT_NE(expected, "speaks [] []");
    setenv("LANGUAGE", "xx_Nowhere", 1);
    Run("LanguageProbe");
    EXPECT_TRUE(Logged("speaks [] []")) << log.Text();
    // The environment belongs to the whole process. A variable that was not set before is removed
    // again rather than left empty, since the two can mean different things.
    if (before != nullptr) setenv("LANGUAGE", kept.c_str(), 1);
    else unsetenv("LANGUAGE");
}

TEST_F(DataObjectWrappers, CharactersSpeakAtTheTopCentreOfTheirPicture) {
    static ScriptRect picture;
    static bool running;
    // The probe takes the character at position 0, so the table needs one.
    root.CreateObject(eCharacters, TTesObjRef(), -1, true);
    // Fills in the picture even when it answers false. The third case can therefore tell whether
    // the result is respected or the rectangle used regardless.
    SetCharacterPictureHook([](const TTesObjRef&, ScriptRect& out) {
        out = picture;
        return running;
    });
    // First case: 31 halved is 15, and 10 + 15 = 25, with the top edge -20 as y. Second case: -5
    // halved downwards is -3, and -7 - 3 = -10; rounding towards zero would give -9. Third case:
    // not running, so (0, 0) despite the picture.
    const struct {
        ScriptRect picture;
        bool running;
        const char* expected;
    } kCases[] = {
        {{10, -20, 31, 40}, true, "speaks at 25,-20"},
        {{-7, 3, -5, 2}, true, "speaks at -10,3"},
        {{10, 20, 30, 40}, false, "speaks at 0,0"},
    };
    for (const auto& entry : kCases) {
        SCOPED_TRACE(entry.expected);
        picture = entry.picture;
        running = entry.running;
        Run("SpeakerProbe");
        // The log keeps growing over the three runs, but the expected lines differ, so no case can
        // be met by the line of an earlier one.
        EXPECT_TRUE(Logged(entry.expected)) << log.Text();
    }
    // The hook reads this test's statics, so it is removed before the next test.
    SetCharacterPictureHook(nullptr);
}

} // namespace
