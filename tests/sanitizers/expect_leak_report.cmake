# Runs PROGRAM LIBRARY (leak_on_purpose) in the environment it was given and passes only when
# the process failed with LeakSanitizer's report of the block it leaked. Leak checking that is
# off, or that misses the block, fails the check; so does an environment that does not carry the
# option against tracking dynamic TLS blocks, since that is the setting this check vouches for.
#   cmake -DPROGRAM=... -DLIBRARY=... -P expect_leak_report.cmake

# A sanitizer reads ASAN_OPTIONS, then LSAN_OPTIONS; of an option named more than once, the last
# one counts.
string(REGEX MATCHALL "intercept_tls_get_addr=[^:, ]*" tlsOptions "$ENV{ASAN_OPTIONS}:$ENV{LSAN_OPTIONS}")
list(POP_BACK tlsOptions tlsOption)
if(NOT tlsOption MATCHES "=(0|false)$")
  message(FATAL_ERROR "The sanitized tests' environment does not set intercept_tls_get_addr=0 "
                      "(ASAN_OPTIONS='$ENV{ASAN_OPTIONS}', LSAN_OPTIONS='$ENV{LSAN_OPTIONS}').")
endif()

execute_process(COMMAND "${PROGRAM}" "${LIBRARY}" RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("exit: ${result}\n${out}${err}")
if(NOT out MATCHES "leaked")
  message(FATAL_ERROR "leak_on_purpose did not get as far as leaking its block.")
endif()
if(NOT err MATCHES "ERROR: LeakSanitizer: detected memory leaks")
  message(FATAL_ERROR "LeakSanitizer did not report the leaked block: leak checking is off or blind.")
endif()
if(NOT err MATCHES "Direct leak of 4242 byte\\(s\\) in 1 object\\(s\\)")
  message(FATAL_ERROR "LeakSanitizer reported leaks, but not the block leaked on purpose.")
endif()
if(result STREQUAL "0")
  message(FATAL_ERROR "LeakSanitizer reported the leak, yet the process ended with status 0.")
endif()
