// Edits of the object trees and lists that go beyond one standard command:
// the follow-up of a new item and the audio busses and containers. Each
// change is a command (or a direct write on an object one of them just
// created), so each user action is one undo step.
#pragma once

#include <cstdint>

class TTesObjRef;

// Gives the new item a new animation as its ObjectAnimation, inside the
// list's open group, which is captioned "CmdItemAdded".
void OnItemAdded(const TTesObjRef& item);
// A bus (type 1 "Mixer", others "Effect") or a container (named by type)
// under the object, in the list the link's field names.
void AddAudioBusOfType(int32_t linkField, const TTesObjRef& object, int32_t type);
void AddAudioContainerOfType(int32_t linkField, const TTesObjRef& object, int32_t type);
void OnDeleteAudioBus(const TTesObjRef& object);
