#pragma once

// Orlin plug-ins: a plug-in folder's plugin.or, compiled when the game
// loads. Its plug-in is the first class of the source derived from
// EditorPlugin, made with its constructor's parameters from the plug-in's
// component settings; it is kept when its Load returns true, and the game
// control calls its Update every frame. Main thread, while a game loads.

#include <string>

class ScriptPlugin;
class TTesObjRef;

// The kept plug-in with one reference for the caller, or null (logged: the
// compile errors, no plug-in class, a refused Load). name names the plug-in
// in the log.
ScriptPlugin* LoadOrlinPlugin(const std::string& source, const TTesObjRef& component, const std::string& name);
