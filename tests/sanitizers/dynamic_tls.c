/* A library with thread-local storage of the general-dynamic model, as a Qt plugin has: loaded
 * with dlopen, its block is allocated the first time a thread touches it, and goes with the
 * library at dlclose. */

__attribute__((visibility("default"), tls_model("global-dynamic"))) __thread int dynamic_tls_counters[64];

__attribute__((visibility("default"))) int *dynamic_tls_counter(void)
{
    return dynamic_tls_counters;
}
