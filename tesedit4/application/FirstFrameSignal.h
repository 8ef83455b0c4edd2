#pragma once

// For the start-up benchmark: once armed (after the project named on the
// command line has opened), the first frame drawn afterwards is followed,
// once presented, by one byte on the file descriptor that TES_FIRST_FRAME_FD
// names, as the player's first presented frame is. Without the variable
// nothing is written.

void ArmFirstFrameSignal();
// Called after every presented frame.
void NoteFramePresented();
