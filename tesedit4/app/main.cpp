// The editor's entry: everything it starts lives in the application library.

#include "application/EditorStart.h"

int main(int argc, char** argv) { return RunEditor(argc, argv); }
