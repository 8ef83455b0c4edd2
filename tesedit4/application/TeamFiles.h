#pragma once

// The main frame's side of team files: writing the copy a team member gets
// from the master just saved, and starting the merge of a member's copy,
// whose dialog lies above the main frame and is registered by the program.

#include "platform/wxString.h"

#include <functional>

class BaseContainer;
class TTessarline;

// Loads the saved master into a root of its own, marks that as a team file
// and writes it to copyPath; the editor's data root is not touched. False,
// logged, when the master cannot be read or the copy cannot be written.
bool WriteTeamCopy(const wxString& masterPath, const wxString& copyPath);

// Whether both paths name one file (links and "." or ".." resolved); a path
// that names nothing yet is compared as written.
bool IsSameProjectFile(const wxString& a, const wxString& b);

// Shows the merge of the team file at path into master over root; closed
// runs on the UI thread once the merge dialog has gone.
using TeamImportStarter = std::function<void(BaseContainer* root, TTessarline* master, const wxString& path,
                                             std::function<void()> closed)>;
void SetTeamImportStarter(TeamImportStarter starter);
bool HasTeamImportStarter();
void StartTeamImport(BaseContainer* root, TTessarline* master, const wxString& path,
                     std::function<void()> closed);
