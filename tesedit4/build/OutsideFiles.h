#pragma once

// The files a build takes from outside the project folder: a project from
// anywhere may name any file of this computer as a font or a picture, and a
// build packs what it names into the game. Absolute system paths are meant
// (a system font), so they are packed, but every such file is named; a
// build of a project whose plug-ins the author has not trusted stops before
// it writes them, unless it is told to go on.

#include "platform/wxString.h"

#include <vector>

class TComposedFile;

// A picture the build converts: its converted copy is what a container
// holds, so the source is noted here. Any thread; forgotten at the start of
// each build (ForgetBuildInputs).
void NoteBuildInput(const wxString& path);
void ForgetBuildInputs();
// The inputs of the containers' file entries and the noted pictures whose
// real path lies outside the project folder's, as they are named, sorted
// and each once. A path that does not resolve is not listed: it is reported
// missing when packed.
std::vector<wxString> OutsideProjectFiles(const std::vector<TComposedFile*>& containers,
                                          const wxString& projectFolder);
