#include "data/schema/GameOrderTexts.h"

#include <algorithm>
#include <set>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"

namespace {

bool IsText(const TTesObjRef& object) {
    return !object.IsEmpty() && object.GetRef().tableIndex == eTexts;
}

void SortByName(TObjectVector& objects) {
    std::sort(objects.begin(), objects.end(), [](const TTesObjRef& a, const TTesObjRef& b) {
        return CompareObjectsByName(a.Get(), b.Get());
    });
}

TObjectVector Linked(const TTesObjRef& object, int32_t field) {
    TObjectVector objects;
    object.GetLinkedObjects(field, objects);
    return objects;
}

TObjectVector LinkedByName(const TTesObjRef& object, int32_t field) {
    TObjectVector objects = Linked(object, field);
    SortByName(objects);
    return objects;
}

TObjectVector TableByName(const TTessarline& root, int32_t table) {
    TObjectVector objects;
    root.GetObjects(table, objects, false);
    SortByName(objects);
    return objects;
}

class TGameOrderWalk {
public:
    TGameOrderWalk(const TTessarline& root, TObjectVector& out) : m_root(root), m_out(out) {}

    void Run();

private:
    void Add(const TTesObjRef& text) { m_out.push_back(text); }
    void NamedText(const TTesObjRef& text);
    void ActionTexts(const TTesObjRef& action);
    void ActionsTexts(const TObjectVector& actions) {
        for (const TTesObjRef& action : actions)
            ActionTexts(action);
    }
    void ComponentTexts(const TTesObjRef& component);
    void ComponentsTexts(const TTesObjRef& owner, int32_t field) {
        for (const TTesObjRef& component : Linked(owner, field))
            ComponentTexts(component);
    }
    void DialogTexts(const TTesObjRef& dialog);
    void WalkDialog(const TTesObjRef& dialog);
    void Scenes(const TTesObjRef& game);
    void Items(const TTesObjRef& game);
    void Comments();
    void Characters(const TTesObjRef& game);
    void GameActions(const TTesObjRef& game);
    void Buttons();
    void Interfaces();
    void AnimationFrames();

    const TTessarline& m_root;
    TObjectVector& m_out;
    // Dialogs already walked from the current top-level dialog: a dialog that
    // leads back to one of them is not walked again, so cycles end.
    std::set<int32_t> m_walkedDialogs;
};

void TGameOrderWalk::NamedText(const TTesObjRef& text) {
    if (text.IsEmpty()) return;
    const TRecordList* records = nullptr;
    text.GetRecordListRef(xn::TextTextLanguages, records);
    if (!records) return;
    for (const TTextRecord& record : *records)
        if (record.text.HasText()) {
            Add(text);
            return;
        }
}

void TGameOrderWalk::ActionTexts(const TTesObjRef& action) {
    if (action.IsEmpty()) return;
    for (const TTesObjRef& part : Linked(action, xn::ActionActionParts)) {
        TTesObjRef linked = part.GetLink(xn::ActionPartLink);
        if (IsText(linked)) Add(linked);
    }
}

void TGameOrderWalk::ComponentTexts(const TTesObjRef& component) {
    TObjectVector links;
    component.GetLinkObjects(xn::ComponentLinks, 0, links);
    for (const TTesObjRef& linked : links)
        if (IsText(linked)) Add(linked);
}

void TGameOrderWalk::DialogTexts(const TTesObjRef& dialog) {
    m_walkedDialogs.clear();
    WalkDialog(dialog);
}

void TGameOrderWalk::WalkDialog(const TTesObjRef& dialog) {
    if (dialog.IsEmpty() || !m_walkedDialogs.insert(dialog.GetRef().objectId).second) return;
    for (const TTesObjRef& part : Linked(dialog, xn::DialogDialogParts)) {
        for (int32_t field : {xn::DialogPartText, xn::DialogPartAltText, xn::DialogPartAnswerText}) {
            TTesObjRef text = part.GetLink(field);
            if (!text.IsEmpty()) Add(text);
        }
        WalkDialog(part.GetLink(xn::DialogPartNextDialog));
        ActionTexts(part.GetLink(xn::DialogPartAction));
    }
}

void TGameOrderWalk::Scenes(const TTesObjRef& game) {
    for (const TTesObjRef& scene : LinkedByName(game, xn::GameSceneLinks)) {
        for (const TTesObjRef& object : LinkedByName(scene, xn::SceneObjects)) {
            NamedText(object.GetLink(xn::ObjectName));
            ActionsTexts(LinkedByName(object, xn::ObjectActions));
            ComponentsTexts(object, xn::ObjectComponents);
        }
        ActionsTexts(LinkedByName(scene, xn::SceneActions));
        for (const TTesObjRef& area : LinkedByName(scene, xn::SceneActionAreas))
            for (const TTesObjRef& areaAction : Linked(area, xn::ActionAreaActions))
                ActionTexts(areaAction.GetLink(xn::AreaActionAction));
    }
}

void TGameOrderWalk::Items(const TTesObjRef& game) {
    for (const TTesObjRef& item : LinkedByName(game, xn::GameItems)) {
        NamedText(item.GetLink(xn::ObjectName));
        ActionsTexts(LinkedByName(item, xn::ObjectActions));
    }
}

void TGameOrderWalk::Comments() {
    TObjectVector sets;
    m_root.GetObjects(eCommentSets, sets, false);
    for (const TTesObjRef& set : sets) {
        TObjectVector texts;
        for (const TTesObjRef& entry : Linked(set, xn::CommentSetEntries)) {
            TTesObjRef text = entry.GetLink(xn::CommentSetEntryText);
            if (!text.IsEmpty()) texts.push_back(text);
        }
        SortByName(texts);
        for (const TTesObjRef& text : texts)
            Add(text);
    }
}

void TGameOrderWalk::Characters(const TTesObjRef& game) {
    for (const TTesObjRef& character : LinkedByName(game, xn::GameCharacterLinks)) {
        NamedText(character.GetLink(xn::CharacterName));
        ActionsTexts(LinkedByName(character, xn::CharacterActions));
        for (const TTesObjRef& dialog : LinkedByName(character, xn::CharacterDialogs))
            DialogTexts(dialog);
    }
}

void TGameOrderWalk::GameActions(const TTesObjRef& game) {
    ActionsTexts(LinkedByName(game, xn::GameActions));
    for (int32_t field : {xn::GameStartAction, xn::GameRightClickAction, xn::GameLeftDblClickAction,
                          xn::GameLeftHoldAction, xn::GameLeftHoldingAction})
        ActionTexts(game.GetLink(field));
}

void TGameOrderWalk::Buttons() {
    for (const TTesObjRef& button : TableByName(m_root, eButtons)) {
        NamedText(button.GetLink(xn::ButtonName));
        TObjectVector actions;
        button.GetLinkObjects(xn::ButtonActions, 0, actions);
        for (const TTesObjRef& action : actions)
            if (action.Get()) ActionTexts(action);
    }
}

void TGameOrderWalk::Interfaces() {
    for (const TTesObjRef& interface : TableByName(m_root, eInterfaces)) {
        ActionTexts(interface.GetLink(xn::InterfaceLeaveAction));
        for (const TTesObjRef& button : Linked(interface, xn::InterfaceButtons))
            ComponentsTexts(button, xn::ButtonComponents);
    }
}

void TGameOrderWalk::AnimationFrames() {
    for (const TTesObjRef& frame : TableByName(m_root, eAnimationFrames))
        ActionTexts(frame.GetLink(xn::AnimationFrameAction));
}

void TGameOrderWalk::Run() {
    TTesObjRef game = m_root.GetGameObject();
    if (game.GetName().EqualsCStr("##TEXTS")) {
        for (const TTesObjRef& object : Linked(game, xn::GameSceneLinks))
            if (IsText(object)) Add(object);
        return;
    }
    Scenes(game);
    Items(game);
    Comments();
    Characters(game);
    GameActions(game);
    Buttons();
    Interfaces();
    AnimationFrames();
}

} // namespace

bool GetObjectsInGameOrder(const TTessarline& root, int32_t tableIndex, TObjectVector& out, bool sorted) {
    if (tableIndex != eTexts) return root.GetObjects(tableIndex, out, sorted);
    TGameOrderWalk(root, out).Run();
    return true;
}
