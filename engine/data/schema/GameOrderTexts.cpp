/*
 * Collects the texts of a game by walking its content in a fixed sequence, from scenes through
 * characters and their dialogs to animation frames. Both public functions set up a short-lived
 * walk that appends to the caller's list, and they hand requests for other tables straight to the
 * root. The chosen order decides how lists are sorted at each level, not the sequence of the
 * sections. A text is added at each place that leads to it, so it can appear several times, while
 * a text that no visited place links to does not appear.
 */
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

// The sort is stable, so objects that compare equal keep the order in which they were linked.
void Sort(TObjectVector& objects, TTextWalkOrder order) {
    std::stable_sort(objects.begin(), objects.end(), [order](const TTesObjRef& a, const TTesObjRef& b) {
        return order == TTextWalkOrder::kByName ? CompareObjectsByName(a.Get(), b.Get())
                                                : CompareObjectsBySortIndex(a.Get(), b.Get());
    });
}

TObjectVector Linked(const TTesObjRef& object, int32_t field) {
    TObjectVector objects;
    object.GetLinkedObjects(field, objects);
    return objects;
}

// Keeps references to the root and the output list, so both must outlive the walk.
class TGameOrderWalk {
public:
    TGameOrderWalk(const TTessarline& root, TObjectVector& out, TTextWalkOrder order)
        : m_root(root), m_out(out), m_order(order) {}

    void Run();

private:
    void Add(const TTesObjRef& text) { m_out.push_back(text); }
    // A link list in the walk's order: by name, or by ordering number.
    TObjectVector Ordered(const TTesObjRef& object, int32_t field) const {
        TObjectVector objects = Linked(object, field);
        Sort(objects, m_order);
        return objects;
    }
    // A list the game order keeps as linked (parts): in ordering-number order
    // the same as any other list.
    TObjectVector Parts(const TTesObjRef& object, int32_t field) const {
        TObjectVector objects = Linked(object, field);
        // By name, parts are deliberately left unsorted: they form a sequence, and sorting them
        // would tear apart the lines of a dialog.
        if (m_order == TTextWalkOrder::kByOrderingNumber) Sort(objects, m_order);
        return objects;
    }
    // A table by name, or as the table holds it.
    TObjectVector Table(int32_t table) const {
        TObjectVector objects;
        m_root.GetObjects(table, objects, false);
        // In ordering-number order a table is left as stored; only link lists are sorted by
        // number.
        if (m_order == TTextWalkOrder::kByName) Sort(objects, m_order);
        return objects;
    }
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
    TTextWalkOrder m_order;
    // Dialogs already walked from the current top-level dialog: a dialog that
    // leads back to one of them is not walked again, so cycles end.
    std::set<int32_t> m_walkedDialogs;
};

// Adds a name text only if at least one of its language records has text. The other places add
// their texts even when these are empty.
void TGameOrderWalk::NamedText(const TTesObjRef& text) {
    if (text.IsEmpty()) return;
    const TRecordList* records = nullptr;
    text.GetRecordListRef(xn::TextTextLanguages, records);
    if (!records) return;
    for (const TTextRecord& record : *records)
        if (record.text.HasText()) {
            // Returning at the first filled record keeps a text with several languages from being
            // added once per language.
            Add(text);
            return;
        }
}

void TGameOrderWalk::ActionTexts(const TTesObjRef& action) {
    if (action.IsEmpty()) return;
    for (const TTesObjRef& part : Parts(action, xn::ActionActionParts)) {
        TTesObjRef linked = part.GetLink(xn::ActionPartLink);
        // A part's link can lead to any table, so anything but a text is passed over.
        if (IsText(linked)) Add(linked);
    }
}

// Linked texts come in link order whatever order the walk uses.
void TGameOrderWalk::ComponentTexts(const TTesObjRef& component) {
    TObjectVector links;
    component.GetLinkObjects(xn::ComponentLinks, 0, links);
    for (const TTesObjRef& linked : links)
        if (IsText(linked)) Add(linked);
}

void TGameOrderWalk::DialogTexts(const TTesObjRef& dialog) {
    // Cleared for each top-level dialog, so a dialog reached from two of them contributes its
    // texts under both.
    m_walkedDialogs.clear();
    WalkDialog(dialog);
}

void TGameOrderWalk::WalkDialog(const TTesObjRef& dialog) {
    // The insert both tests and marks. If dialog 1 leads to 2 and 2 back to 1, the second visit to
    // 1 fails to insert and returns. A dialog reached by two branches is also walked just once, at
    // the first.
    if (dialog.IsEmpty() || !m_walkedDialogs.insert(dialog.GetRef().objectId).second) return;
    for (const TTesObjRef& part : Parts(dialog, xn::DialogDialogParts)) {
        for (int32_t field : {xn::DialogPartText, xn::DialogPartAltText, xn::DialogPartAnswerText}) {
            TTesObjRef text = part.GetLink(field);
            if (!text.IsEmpty()) Add(text);
        }
        // Depth first: all texts of the following dialog come before those of this part's action
        // and before the next part.
        WalkDialog(part.GetLink(xn::DialogPartNextDialog));
        ActionTexts(part.GetLink(xn::DialogPartAction));
    }
}

void TGameOrderWalk::Scenes(const TTesObjRef& game) {
    for (const TTesObjRef& scene : Ordered(game, xn::GameSceneLinks)) {
        for (const TTesObjRef& object : Ordered(scene, xn::SceneObjects)) {
            NamedText(object.GetLink(xn::ObjectName));
            ActionsTexts(Ordered(object, xn::ObjectActions));
            ComponentsTexts(object, xn::ObjectComponents);
        }
        ActionsTexts(Ordered(scene, xn::SceneActions));
        // An area's entries are not actions themselves; each one links to its action, and they are
        // followed in link order.
        for (const TTesObjRef& area : Ordered(scene, xn::SceneActionAreas))
            for (const TTesObjRef& areaAction : Linked(area, xn::ActionAreaActions))
                ActionTexts(areaAction.GetLink(xn::AreaActionAction));
    }
}

// Items contribute names and actions only; unlike scene objects, their components are not visited.
void TGameOrderWalk::Items(const TTesObjRef& game) {
    for (const TTesObjRef& item : Ordered(game, xn::GameItems)) {
        NamedText(item.GetLink(xn::ObjectName));
        ActionsTexts(Ordered(item, xn::ObjectActions));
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
        // The texts are sorted within their set, not the entries that lead to them. The sets
        // themselves follow table order in either mode.
        Sort(texts, m_order);
        for (const TTesObjRef& text : texts)
            Add(text);
    }
}

void TGameOrderWalk::Characters(const TTesObjRef& game) {
    for (const TTesObjRef& character : Ordered(game, xn::GameCharacterLinks)) {
        NamedText(character.GetLink(xn::CharacterName));
        ActionsTexts(Ordered(character, xn::CharacterActions));
        for (const TTesObjRef& dialog : Ordered(character, xn::CharacterDialogs))
            DialogTexts(dialog);
    }
}

// The game's action list comes first, then the five single actions in this fixed order; unset ones
// are skipped by ActionTexts.
void TGameOrderWalk::GameActions(const TTesObjRef& game) {
    ActionsTexts(Ordered(game, xn::GameActions));
    for (int32_t field : {xn::GameStartAction, xn::GameRightClickAction, xn::GameLeftDblClickAction,
                          xn::GameLeftHoldAction, xn::GameLeftHoldingAction})
        ActionTexts(game.GetLink(field));
}

void TGameOrderWalk::Buttons() {
    for (const TTesObjRef& button : Table(eButtons)) {
        NamedText(button.GetLink(xn::ButtonName));
        TObjectVector actions;
        button.GetLinkObjects(xn::ButtonActions, 0, actions);
        // Links whose object cannot be resolved are passed over.
        for (const TTesObjRef& action : actions)
            if (action.Get()) ActionTexts(action);
    }
}

// Only the components of the buttons are followed here, since Buttons has already covered their
// names and actions.
void TGameOrderWalk::Interfaces() {
    for (const TTesObjRef& interface : Table(eInterfaces)) {
        ActionTexts(interface.GetLink(xn::InterfaceLeaveAction));
        for (const TTesObjRef& button : Linked(interface, xn::InterfaceButtons))
            ComponentsTexts(button, xn::ButtonComponents);
    }
}

void TGameOrderWalk::AnimationFrames() {
    for (const TTesObjRef& frame : Table(eAnimationFrames))
        ActionTexts(frame.GetLink(xn::AnimationFrameAction));
}

void TGameOrderWalk::Run() {
    TTesObjRef game = m_root.GetGameObject();
    // A game of this name holds its texts directly in the scene links. They are added in link
    // order, regardless of the chosen order, and the normal walk is skipped.
    if (game.GetName().EqualsCStr("##TEXTS")) {
        for (const TTesObjRef& object : Linked(game, xn::GameSceneLinks))
            if (IsText(object)) Add(object);
        return;
    }
    // The sequence of these calls is the order of the output; moving one moves its whole block of
    // texts.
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

// For texts the sorted flag has no effect and the result is always true, even when nothing was
// found. New entries are appended, so a caller wanting only these must pass an empty list.
bool GetObjectsInGameOrder(const TTessarline& root, int32_t tableIndex, TObjectVector& out, bool sorted) {
    if (tableIndex != eTexts) return root.GetObjects(tableIndex, out, sorted);
    TGameOrderWalk(root, out, TTextWalkOrder::kByName).Run();
    return true;
}

// As above, but the caller chooses the order; for tables other than texts that choice is ignored.
bool GetObjectsInWalkOrder(const TTessarline& root, int32_t tableIndex, TObjectVector& out, bool sorted,
                           TTextWalkOrder order) {
    if (tableIndex != eTexts) return root.GetObjects(tableIndex, out, sorted);
    TGameOrderWalk(root, out, order).Run();
    return true;
}
