#pragma once

// Install and Update of a plug-in the directory service offers: its zip
// archive downloaded by ID into the cache folder, unpacked into the
// plug-in's folder below the project's plugins directory (never outside
// it), a new installation recorded in the project, then the plug-ins
// reloaded and the page rebuilt. Every failure is an "Error" box over root.

#include <string>

#include "platform/wxString.h"

class BaseContainer;

// The folder an install unpacks into: beside the project file, then
// "plugins/", the name and "/".
wxString PluginInstallFolder(const wxString& projectPath, const wxString& name);

void InstallPlugin(BaseContainer* root, const wxString& projectPath, const std::string& idText,
                   const wxString& cacheFolder, const wxString& name);
void UpdatePlugin(BaseContainer* root, const std::string& idText, const wxString& pluginFolder,
                  const wxString& cacheFolder);
void OnPluginInstallDownloaded(BaseContainer* root, bool result, const wxString& archive,
                               const wxString& name, const wxString& pluginFolder);
void OnPluginUpdateDownloaded(BaseContainer* root, bool result, const wxString& archive,
                              const wxString& pluginFolder, const wxString& cacheFolder,
                              const std::string& idText);
