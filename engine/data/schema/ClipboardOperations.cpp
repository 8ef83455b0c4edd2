/*
 * Turns objects or animation frames into text and back, either directly or by way of the system
 * clipboard. A copy fills a local TTessarlineClipboard and saves it as XML; a paste loads the text
 * into such a local one and from there into the target. The clipboard variants wrap the text
 * variants, with PutOnClipboard after a copy and TakeFromClipboard before a paste.
 */
#include "data/schema/ClipboardOperations.h"

#include "data/schema/TTessarlineClipboard.h"
#include "platform/Clipboard.h"

wxString CopyObjectsToText(const TObjectVector& objects) {
    TTessarlineClipboard scratch;
    scratch.AddObjects(objects);
    return scratch.SaveToXmlString();
}

wxString CopyAnimationFramesToText(const TTesObjRef& animation, const std::vector<int32_t>& frames) {
    TTessarlineClipboard scratch;
    scratch.AddAnimationFrames(animation, frames);
    return scratch.SaveToXmlString();
}

bool PasteObjectsFromText(TTessarline& target, const wxString& text, const TTesObjRef& parent,
                          int32_t fieldId, TObjectVector& out) {
    TTessarlineClipboard scratch;
    // The order of the && matters: a text that fails to load leaves target and out as the caller
    // passed them.
    return scratch.PasteFromText(text) && scratch.PasteObjectsInto(target, parent, fieldId, out);
}

bool PasteAnimationFramesFromText(TTessarline& target, const wxString& text, const TTesObjRef& animation,
                                  TObjectVector& out, int32_t position) {
    TTessarlineClipboard scratch;
    return scratch.PasteFromText(text) && scratch.PasteAnimationFramesInto(target, animation, out, position);
}

namespace {

// A text that could not be written is a failed copy, not an emptied clipboard.
bool PutOnClipboard(const wxString& text) {
    TClipboard clipboard;
    // Leaving here skips Clear and Close, which belong to a clipboard that did open.
    if (!clipboard.Open()) return false;
    clipboard.Clear();
    bool put = !text.IsEmpty() && clipboard.SetText(text);
    clipboard.Close();
    return put;
}

bool TakeFromClipboard(wxString& text) {
    TClipboard clipboard;
    if (!clipboard.Open()) return false;
    // The result is held in a local so that Close runs whether or not a text was read.
    bool taken = clipboard.IsSupported(1) && clipboard.GetText(text);
    clipboard.Close();
    return taken;
}

} // namespace

bool CopyObjectsToClipboard(const TObjectVector& objects) {
    return PutOnClipboard(CopyObjectsToText(objects));
}

bool CopyAnimationFramesToClipboard(const TTesObjRef& animation, const std::vector<int32_t>& frames) {
    return PutOnClipboard(CopyAnimationFramesToText(animation, frames));
}

bool PasteObjectsFromClipboard(TTessarline& target, const TTesObjRef& parent, int32_t fieldId,
                               TObjectVector& out) {
    wxString text;
    return TakeFromClipboard(text) && PasteObjectsFromText(target, text, parent, fieldId, out);
}

bool PasteAnimationFramesFromClipboard(TTessarline& target, const TTesObjRef& animation, TObjectVector& out,
                                       int32_t position) {
    wxString text;
    return TakeFromClipboard(text) && PasteAnimationFramesFromText(target, text, animation, out, position);
}
