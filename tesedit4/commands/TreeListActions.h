// Edits of the object trees and lists that go beyond one standard command:
// the follow-up of a new item and the audio busses and containers. Each
// change is a command (or a direct write on an object one of them just
// created), so each user action is one undo step.
#pragma once

#include <cstdint>

#include "platform/wxString.h"

class TTesObjRef;

// The row text of an action: its own name for execution type 5, else its
// generated label.
wxString ObjectDisplayName(const TTesObjRef& action);
// The row text of a text object; empty for an empty handle.
wxString TextDisplayName(const TTesObjRef& text);
// A new action in an action list gets its structure's default execution
// type, optionally a first text part, and its label as its name, all inside
// the list's step for the new row.
void OnActionAdded(const TTesObjRef& action);
// The add action of a scene's way-system tree: an action area for the
// action-area entry (table 32), else a way system; a scene's first way
// system becomes its current one in the same undo step.
void OnAddWaySystem(const TTesObjRef& scene, int32_t tableIndex);

// Gives the new item a new animation as its ObjectAnimation: inside the
// list's step for the new row, or on its own one step reading
// "CmdItemAdded".
void OnItemAdded(const TTesObjRef& item);
// A bus (type 1 "Mixer", others "Effect") or a container (named by type)
// under the object, in the list the link's field names.
void AddAudioBusOfType(int32_t linkField, const TTesObjRef& object, int32_t type);
void AddAudioContainerOfType(int32_t linkField, const TTesObjRef& object, int32_t type);
void OnDeleteAudioBus(const TTesObjRef& object);
