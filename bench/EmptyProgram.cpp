// Nothing, linked against the main program's shared libraries: its start
// and end are the loader's own cost.
int main() { return 0; }
