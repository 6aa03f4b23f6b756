#include "tests/sdl/environment.h"

#include <cstdlib>

// Windows has neither setenv nor unsetenv; an empty value removes one there.
void setTestVariable(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value ? value : "");
#else
    if (value) setenv(name, value, 1);
    else unsetenv(name);
#endif
}
