#pragma once

// The Shaders workspace (36): the game's shaders in a list, the fragment
// and vertex shader in two script fields, the gl_100 translation of the
// fragment shader, the build's log and two listing views. Every change of
// either text, and every selection, runs the shader build and stores a
// successful result in the shader's ShaderCompiled directly (no undo entry),
// then sends the field notice. The page owns glslang's process state while
// it exists.

#include "application/MainFrame.h"

class DockManager;

extern const char* const kShadersWorkspaceLayout;

// Builds the page and puts its search into `search`: a found shader is
// selected in the list; objects of other tables change nothing.
DockManager* CreateShadersWorkspace(ShowObjectsFunction& search);
