#pragma once

// For the tests that drive the editor or the player through the X server:
// a probe key sent after the test's inputs is answered with one byte on the
// file descriptor TES_INPUT_TAKEN_FD names, once the program has taken
// every input sent before it and drawn what they changed. A test then reads
// the window instead of guessing how long the program needs. Two probes:
// the Pause key ("taken", answered 'I') waits also for the editor to take
// input again (no job holding the project); the Help key ("drawn", answered
// 'D') only for the drawing, a job's progress included. Without the
// variable both are ordinary keys and nothing is written. Each program's
// loop tells which event is a probe; this keeps the counts and writes the
// answers.

enum class InputProbe { Taken, Drawn };

// The descriptor a value of the variable names: a number 0 to 65535; -1
// for anything else (or none).
int InputTakenFdFrom(const char* text);
// Whether the variable names a descriptor: only then are the keys probes.
bool InputProbesWanted();
// The probe's key was released: everything sent before it is taken.
void NoteInputProbe(InputProbe probe);
// Whether a probe waits for its answer.
bool InputProbesPending();
// Called once the program has drawn what it took, with nothing left to
// draw (or, for Taken, to deliver): every probe of the kind noted before is
// answered.
void AnswerInputProbes(InputProbe probe);
