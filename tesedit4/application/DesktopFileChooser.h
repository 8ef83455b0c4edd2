// The desktop's file chooser for the project's questions (load, save as).
#pragma once

#include "application/ProjectJobs.h"

// Opens beside the choice's path, proposing its file name, with the
// project formats as filters; a cancel or a failure chooses nothing.
FileChooser DesktopFileChooser();
