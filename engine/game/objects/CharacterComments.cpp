// What a character says when nothing fits a command on an object (or a
// script asks for a comment): the texts of its current comment set, grouped
// by the command each entry names, one picked at random from the group of the
// command and spoken as the character's speech.

#include "game/objects/TGCharacter.h"

#include "data/schema/GameXmlIds.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "game/services/TTextDisplay.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Command-group buttons: a group stands for each command of its list.
constexpr int32_t kGroupButtonTypes[] = {5, 6};

bool IsGroupButton(const TTesObjRef& command) {
    const int32_t type = command.GetInt(xn::ButtonType);
    return std::find(std::begin(kGroupButtonTypes), std::end(kGroupButtonTypes), type) !=
           std::end(kGroupButtonTypes);
}

bool GroupHolds(const TTesObjRef& group, const TTesObjRef& command) {
    TObjectVector members;
    group.GetLinkedObjects(xn::ButtonGroup, members);
    return std::find(members.begin(), members.end(), command) != members.end();
}

} // namespace

void TGCharacter::SetCommentSet(const TTesObjRef& commentSet) {
    m_commentGroups.clear();
    m_commentGroups.emplace_back();
    TObjectVector entries;
    commentSet.GetLinkObjects(xn::CommentSetEntries, 0, entries);
    for (const TTesObjRef& entry : entries) {
        const TTesObjRef command = entry.GetLink(xn::CommentSetEntryCommand);
        const TTesObjRef text = entry.GetLink(xn::CommentSetEntryText);
        const auto group = std::find_if(m_commentGroups.begin(), m_commentGroups.end(),
                                        [&command](const TCommentGroup& g) { return g.command == command; });
        if (group != m_commentGroups.end()) {
            group->texts.push_back(text);
            continue;
        }
        m_commentGroups.push_back(TCommentGroup{command, TObjectVector()});
        m_commentGroups.back().texts.push_back(text);
    }
}

const TObjectVector& TGCharacter::CommentsFor(const TTesObjRef& command) const {
    for (const TCommentGroup& group : m_commentGroups)
        if (group.command == command || (IsGroupButton(group.command) && GroupHolds(group.command, command)))
            return group.texts;
    return m_commentGroups.front().texts;
}

TTesObjRef TGCharacter::ChooseComment(const TTesObjRef& command) const {
    if (m_commentGroups.empty()) return TTesObjRef();
    const TObjectVector& texts = CommentsFor(command);
    if (texts.empty()) return TTesObjRef();
    return texts[static_cast<size_t>(std::rand()) % texts.size()];
}

void TGCharacter::SayComment(const TTesObjRef& command) {
    const TTesObjRef text = ChooseComment(command);
    TGameState* state = GetGameState();
    TRunningInstances* instances = GetRunningInstances();
    if (text.IsEmpty() || state == nullptr || instances == nullptr) return;
    TTextDisplay display;
    display.alignment = state->GetGame()->GetGameObject().GetInt(xn::GameTextAlignment);
    instances->ShowSpeechText(text, instances->FindCharacterOrNull(*this), display);
}
