// SDL starts D-Bus with its events (the game's app-life watch), and libdbus keeps memory to the
// end of the process that the leak check would report; everything else stays checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
