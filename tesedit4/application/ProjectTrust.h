#pragma once

// Whether the author lets a project's plug-ins run code on this computer:
// one answer per project folder, kept by the folder's real path in
// "teseditor.ini", so that a copy or a link elsewhere is asked about anew.
// A project from anywhere runs none of its plug-ins until the answer is yes.
// UI thread only.

#include "platform/wxString.h"

enum class ProjectTrust { kUnknown, kTrusted, kRefused };

// The real path of the folder that holds the project file (or the folder
// the path names); empty when it does not exist.
wxString ProjectTrustFolder(const wxString& projectPath);
// The answer kept for the project's folder; kUnknown for a folder never
// answered or one that cannot be resolved.
ProjectTrust GetProjectTrust(const wxString& projectPath);
// Keeps the answer and saves the settings; false (logged) when the folder
// cannot be resolved or the settings cannot be saved.
bool SetProjectTrust(const wxString& projectPath, bool trusted);

// Where the names the project's files give may lead: anywhere once the
// author trusts the project, else only to regular files inside its folder
// once links are followed (files/GameFileHooks.h), so that a project from
// anywhere shows nothing of the rest of the computer. Set whenever the open
// project or its answer changes.
void BoundProjectFiles(const wxString& projectPath);

// False while nobody can answer a question (a build from the command
// line): an unknown project then stays untrusted.
bool CanAskAboutProjects();
void SetCanAskAboutProjects(bool can);
