#pragma once

// The running game's side of AttachBehaviour and RemoveBehaviour: the
// behaviour lists of the game control, the active scene, the running
// interfaces and the buttons, characters and scene objects on the entities
// of the shown scene. Each list holds one adapter reference per entry.
// Main thread.

// Registers the functions (and the action-part hook registry) with the
// script runtime; called before the game's scripts run.
void RegisterGameBehaviourAttachment();

// Network downloads of scripts over the game's transfers, which the main
// loop moves on (part of the registration above).
void RegisterScriptDownloads();
