// The sanitized test build: the HEVC encoder that writes HEIC keeps a little
// memory for the life of the process, which is not the jobs' leak (the
// worker program says the same).
extern "C" const char* __lsan_default_suppressions() { return "leak:libx265.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
