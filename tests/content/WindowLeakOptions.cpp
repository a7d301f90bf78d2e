// The content window tests' leak check: Mesa's GL driver leaks a little for every context, past
// the reach of suppressions (see the engine's window tests).
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }
