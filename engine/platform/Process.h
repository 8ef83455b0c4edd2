#pragma once

// Starting other programs and handing documents to the desktop. Programs are
// always started from an argument vector, never through a shell, so a text
// that comes from a game or a script stays one argument whatever it holds.

#include <string>
#include <vector>

class wxString;

// Splits a command text into arguments: a blank separates, a double quote
// flips quoting and is dropped, so tool "a b" c gives tool, a b, c. Two blanks
// give an empty argument between them; there is no escape for a quote.
std::vector<std::string> SplitCommandArguments(const std::string& command);

// Starts the program args[0] (searched on PATH) with args, without waiting.
// Returns 0 when the program was started, -1 when it could not be (fork or
// exec failed). The child is detached so that nothing is left to reap.
// startedPid, when given, receives the started program's process id (0
// when it is unknown).
int RunProcessArgs(const std::vector<std::string>& args, int* startedPid = nullptr);

// Whether the process of the id still runs (a process that ended but was
// not yet reaped does not).
bool ProcessIsRunning(int pid);

// Starts args like RunProcessArgs with standard output and standard error
// joined into one pipe, waits for the program to end and stores the first
// 4096 bytes it wrote in output. Returns 0, or -1 (output unchanged) when the
// pipe, the fork or the exec failed. exitStatus, when given, receives the
// program's exit status (-1 when a signal ended it); it is left alone when
// the program could not be started.
int RunProcessCaptureArgs(const std::vector<std::string>& args, std::string& output, int* exitStatus = nullptr);
// The same with "NAME=value" texts added to the child's environment only:
// a secret handed to a program this way is not in its argument vector,
// which every local user can read.
int RunProcessCaptureArgsWithEnvironment(const std::vector<std::string>& args,
                                         const std::vector<std::string>& environment, std::string& output,
                                         int* exitStatus = nullptr);

// The same for a command text split with SplitCommandArguments.
int RunProcess(const wxString& command);
int RunProcessCapture(const wxString& command, std::string& output);

// Runs the desktop's opener xdg-open, found on PATH, with the text (a web
// address or a file path) as its single argument. False when xdg-open is not
// on PATH or could not be started.
bool OpenWithDefaultApplication(const wxString& text);
