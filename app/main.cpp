// Placeholder until the program's entry lands.
int main() { return 0; }
