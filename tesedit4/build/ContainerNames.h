#pragma once

// Container names from a build rule's template: "<n>" the object's name in
// ASCII letters and digits, "<i>" its id, "<c>" a running counter, each
// with an optional digit of zero fill ("<3c>", "<5i>"). Every name made is
// remembered with the object that made it first, for the build report.

#include <cstdint>
#include <map>
#include <string>

extern int32_t ContainerNameCounter;

std::string ExpandContainerName(const std::string& pattern, const std::string& objectName, int32_t objectId);

// Name → "%d %s" of the first object that produced it; sorted by name.
const std::map<std::string, std::string>& ContainerNameRegistry();
void ResetContainerNames();

// A name that stays a plain file in the output folder: no folder part, no
// "..", not empty.
bool IsSafeContainerName(const std::string& name);
