// Placeholder entry point until the program skeleton lands.
int main() { return 0; }
