#pragma once

// The main frame's "BuildGame..." command: the platform list from the
// update service (asked for once, behind a download dialog), the build
// dialog, its choices written into the game object, the project saved
// (a project never saved goes through Save As) and the build started
// behind its progress dialog. UI thread only.

#include "jobs/BuildThread.h"

#include <string>

class BaseContainer;
class DlgBuild;
class TTesObjRef;

void OnMBuildClick(BaseContainer& root);
// Opens the build dialog over the root at once.
DlgBuild* OpenBuildDialog(BaseContainer& root);
// The dialog's result, written as one undo step: the rules when the
// author changed them; on a confirmed dialog the rules, the output path
// and the options go into the game object, and the job to build is made
// from them.
bool TakeBuildDialogChoices(DlgBuild& dialog, bool confirmed, TTesObjRef& game, BuildJob& job);
// The game's name and company as the build writes them, with their
// defaults when empty.
std::string BuildGameName(const TTesObjRef& game);
std::string BuildCompanyName(const TTesObjRef& game);
