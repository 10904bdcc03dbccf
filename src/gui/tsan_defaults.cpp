// ThreadSanitizer runtime defaults for every program that links the window layer (added to
// each such program only in a ThreadSanitizer build; see CMakeLists.txt).
//
// Qt is not built with ThreadSanitizer. Its own worker threads (the pool with which QtGui
// splits large image conversions and fills into segments) synchronise through Qt's
// futex-based locks, which the runtime cannot see, so the malloc, memcpy and free calls that
// Qt makes on those threads look like races. ignore_noninstrumented_modules leaves calls made
// from inside uninstrumented libraries unjudged; every access made by our own code is still
// checked, and TSAN_OPTIONS given at run time still apply on top.
extern "C" const char* __tsan_default_options() {
  return "ignore_noninstrumented_modules=1";
}
