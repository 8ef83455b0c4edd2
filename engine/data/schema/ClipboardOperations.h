// Copying objects and animation frames to the system clipboard as text, and
// pasting them from it into a project. Each operation works through a scratch
// clipboard root of its own, so nothing of one copy or of a rejected text
// reaches the next operation or the project. Text goes through the installed
// XML project format (writer and reader).
#pragma once

#include <cstdint>
#include <vector>

class TObjectVector;
class TTesObjRef;
class TTessarline;
class wxString;

// The clipboard text of the objects with their children, in the given order.
wxString CopyObjectsToText(const TObjectVector& objects);
wxString CopyAnimationFramesToText(const TTesObjRef& animation, const std::vector<int32_t>& frames);
// Reads text into a scratch clipboard root and pastes its objects under
// parent's field of target; out receives the pasted top-level objects.
bool PasteObjectsFromText(TTessarline& target, const wxString& text, const TTesObjRef& parent,
                          int32_t fieldId, TObjectVector& out);
// The frames go before the sprite at position; out receives the pasted
// frame-property objects.
bool PasteAnimationFramesFromText(TTessarline& target, const wxString& text, const TTesObjRef& animation,
                                  TObjectVector& out, int32_t position);

// The same through the system clipboard.
bool CopyObjectsToClipboard(const TObjectVector& objects);
bool CopyAnimationFramesToClipboard(const TTesObjRef& animation, const std::vector<int32_t>& frames);
bool PasteObjectsFromClipboard(TTessarline& target, const TTesObjRef& parent, int32_t fieldId,
                               TObjectVector& out);
bool PasteAnimationFramesFromClipboard(TTessarline& target, const TTesObjRef& animation, TObjectVector& out,
                                       int32_t position);
