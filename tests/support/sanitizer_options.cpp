// Defaults the sanitizer runtimes ask for at start-up; in builds without sanitizers nothing
// calls these.

// The sanitizer build preloads Mesa's driver (see CMakeLists.txt), so the runtime cannot be
// first in the library list; that is expected here.
extern "C" const char* __asan_default_options() {
    return "verify_asan_link_order=0:detect_leaks=1";
}

extern "C" const char* __lsan_default_options() {
    return "suppressions=" KELVARN_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}
