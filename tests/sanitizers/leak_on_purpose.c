/* Leaks one block of LEAK_SIZE bytes on purpose, after loading a library with a dynamic TLS
 * block, touching that block and unloading the library again, as a test run does with Qt's
 * plugins. Under LeakSanitizer the process must end with a report of that block.
 *
 * Usage: leak_on_purpose TLS_LIBRARY
 * Prints "leaked" once the block is lost; exit status 2 when the library cannot be used. */

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

/* An unusual size, so the report of this block cannot be mistaken for another's. */
#define LEAK_SIZE 4242

static void *volatile s_last;

/* The only pointer to the block is dropped before this returns: nothing reaches it any more. */
__attribute__((noinline)) static void leakOneBlock(void)
{
    char *block = malloc(LEAK_SIZE);
    if (!block)
        exit(2);
    block[0] = 1;
    s_last = block;
    s_last = NULL;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s TLS_LIBRARY\n", argv[0]);
        return 2;
    }
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    int *(*counter)(void) = (int *(*)(void))dlsym(library, "dynamic_tls_counter");
    if (!counter) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    ++counter()[0];
    if (dlclose(library) != 0) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    leakOneBlock();
    printf("leaked\n");
    fflush(stdout);
    return 0;
}
