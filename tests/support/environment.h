// Setting and removing an environment variable of the game, on POSIX and
// on Windows alike.
#pragma once

#include <cstdlib>

namespace liguang::testing {

// Windows holds no empty variables: there an empty value removes it.
inline void set_env(const char* name, const char* value)
{
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

inline void unset_env(const char* name)
{
#ifdef _WIN32
    _putenv_s(name, "");
#else
    unsetenv(name);
#endif
}

}  // namespace liguang::testing
