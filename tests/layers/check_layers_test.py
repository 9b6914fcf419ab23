#!/usr/bin/env python3
"""scripts/check-layers on a copy of the tree: clean as it is; then, with faults planted, it names
each one (an include upward, the demo generator in the module, a module header in the host or a
tool, a file of a folder the build does not know) and lets a new layer include what it links,
with no edit of the check.

Usage: check_layers_test.py SOURCE_DIR
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile


def check(root):
    run = subprocess.run([sys.executable, str(root / "scripts" / "check-layers"), str(root)], capture_output=True, text=True)
    return run.returncode, run.stdout + run.stderr


def plant(root, path, line):
    file = root / path
    file.write_text(line + "\n" + file.read_text())


def main():
    source = pathlib.Path(sys.argv[1]).resolve()
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        root = pathlib.Path(scratch) / "tree"
        shutil.copytree(source, root, ignore=shutil.ignore_patterns("build", "node_modules", ".git"))
        code, out = check(root)
        if code != 0:
            failures.append(f"the tree as it is fails the check:\n{out}")

        plant(root, "platform/core/FormatSettings.cpp", '#include "session/U_Global_Library.h"')
        plant(root, "reports/r101/R101Report.cpp", '#include "platform/plantdb/DemoData.h"')
        plant(root, "host/main.cpp", '#include "reports/r101/R101Report.h"')
        plant(root, "tools/r101-plantdb.cpp", "#include <lookup/LookupStatement.h>")
        # A header no target lists, in a folder of a target: it is that target's.
        (root / "session" / "Unlisted.h").write_text("#pragma once\n")
        plant(root, "session/DailyLog.cpp", '#include "session/Unlisted.h"')
        # A folder the build does not know.
        (root / "orphan").mkdir()
        (root / "orphan" / "Stray.cpp").write_text("int stray;\n")
        # A new layer above the session, known to the check only through the build.
        (root / "preflight").mkdir()
        (root / "preflight" / "Check.h").write_text('#pragma once\n#include "session/U_Global_Library.h"\n')
        (root / "preflight" / "Check.cpp").write_text('#include "preflight/Check.h"\n')
        (root / "preflight" / "CMakeLists.txt").write_text(
            "add_library(r101_preflight STATIC Check.cpp Check.h)\n"
            "target_link_libraries(r101_preflight PUBLIC r101_session)\n")
        top = root / "CMakeLists.txt"
        top.write_text(top.read_text().replace("add_subdirectory(session)\n", "add_subdirectory(session)\nadd_subdirectory(preflight)\n"))
        plant(root, "session/ServerLookups.cpp", '#include "preflight/Check.h"')

        code, out = check(root)
        expected = [
            "platform/core/FormatSettings.cpp:1: r101_platform_core includes session/U_Global_Library.h of r101_session",
            "reports/r101/R101Report.cpp:1: r101_reports_r101 includes platform/plantdb/DemoData.h of r101_demodata",
            "host/main.cpp:1: r101-host includes reports/r101/R101Report.h of r101_reports_r101",
            "tools/r101-plantdb.cpp:1: r101-plantdb includes lookup/LookupStatement.h of r101_lookup",
            "session/ServerLookups.cpp:1: r101_session includes preflight/Check.h of r101_preflight",
            "orphan/Stray.cpp: no CMake target lists this file or any file of its folder",
        ]
        if code != 1:
            failures.append(f"the planted faults gave exit status {code}:\n{out}")
        for fault in expected:
            if fault not in out:
                failures.append(f"not reported: {fault}")
        if "preflight/Check.h:2" in out or "preflight/Check.cpp" in out or "Unlisted.h" in out:
            failures.append(f"a layer's own includes were refused:\n{out}")
        if f"check-layers: {len(expected)} fault(s)" not in out:
            failures.append(f"faults other than the planted ones:\n{out}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
