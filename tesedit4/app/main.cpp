// The editor's entry: start-up grows here as the editor's subsystems arrive.
int main(int, char**) { return 0; }
