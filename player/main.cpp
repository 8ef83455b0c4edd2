// The player's entry: start-up grows here as the engine's subsystems arrive.
int main(int, char**) { return 0; }
