#pragma once
// What the test hosts share: an export of the loaded module looked up by name, the host ending
// with status 2 when it is missing (a host does what a plant's own host does: no module code is
// linked in).

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

template <class F>
F entry(void *library, const char *name)
{
    void *symbol = dlsym(library, name);
    if (!symbol) {
        std::fprintf(stderr, "%s is missing from the library\n", name);
        std::exit(2);
    }
    return reinterpret_cast<F>(symbol);
}
