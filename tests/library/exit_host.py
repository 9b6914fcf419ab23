"""A host written in Python with ctypes, the way a plant scripts a nightly export: it loads
libr101.so, connects, exports one day's report to PDF and then ends as asked, with or without
LibExit, with or without unloading the library first.

Usage: exit_host.py LIBRARY SETTINGS_FILE PDF LINE DATE [libexit] [unload]
"""
import ctypes
import sys


def main(argv):
    library_path, settings_file, pdf, line, date = argv[1:6]
    steps = argv[6:]
    with open(settings_file, "rb") as f:
        settings = f.read()
    library = ctypes.CDLL(library_path, mode=ctypes.RTLD_LOCAL)
    library.DBSyncXE.argtypes = [ctypes.c_int32, ctypes.c_int32, ctypes.c_char_p]
    library.R101_ExportPdf.argtypes = [ctypes.c_double, ctypes.c_char_p, ctypes.c_char_p]
    library.DBSyncXE(0, 0, settings)
    library.R101_ExportPdf(float(line), date.encode(), pdf.encode())
    if "libexit" in steps:
        library.LibExit()
    if "unload" in steps:
        handle = library._handle
        del library
        if ctypes.CDLL(None).dlclose(ctypes.c_void_p(handle)) != 0:
            print("dlclose failed", file=sys.stderr)
            return 2
    print("done", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
