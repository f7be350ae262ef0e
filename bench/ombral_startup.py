#!/usr/bin/env python3
"""Start-up cost of the ombral launcher under wine: the launcher on its success path with a
stand-in host that exits at once, against wine starting that host directly with the same
command line. Median wall time of 5 runs each, in a wine prefix of its own with a wine server
that stays up, so that neither side pays for starting the server.
  bench/ombral_startup.py WINE64 OMBRAL_EXE QUICK_HOST_EXE"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 5


def main():
    wine, launcher, host = sys.argv[1:4]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    prefix_script = os.path.join(root, "cmake", "wine-prefix.sh")
    state = os.path.join(tempfile.gettempdir(), "ombral-bench-%d.path" % os.getpid())
    subprocess.run([prefix_script, "setup", wine, state], check=True, stdout=subprocess.DEVNULL)
    prefix = open(state).read().strip()
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    wineserver = os.path.join(os.path.dirname(wine), "wineserver")
    quiet = dict(env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        drive = os.path.join(prefix, "drive_c")
        os.makedirs(os.path.join(drive, "T", "bin"))
        os.makedirs(os.path.join(drive, "A"))
        shutil.copy(launcher, os.path.join(drive, "ombral.exe"))
        shutil.copy(host, os.path.join(drive, "T", "bin", "tarvo.exe"))
        subprocess.run([wineserver, "-p"], check=True, **quiet)

        statement = ("obj = tarvo.internal.PackageInstaller(); obj.openWindow('FROMFOLDER','C:\\A',"
                     "tarvoshared.packages.installRoot);; clear obj;")
        commands = {
            "ombral.exe -> tarvo.exe": [wine, "C:\\ombral.exe", "-tarvoroot", "C:\\T", "-archives", "C:\\A"],
            "tarvo.exe directly": [wine, "C:\\T\\bin\\tarvo.exe", "-wait", "-r", statement],
        }
        medians = {}
        for name, cmd in commands.items():
            subprocess.run(cmd, **quiet)  # warm the file cache
            times = []
            for _ in range(RUNS):
                start = time.perf_counter()
                status = subprocess.run(cmd, **quiet).returncode
                times.append(time.perf_counter() - start)
            medians[name] = statistics.median(times)
            print("%-26s median %.3f s  (runs: %s; last exit status %d)"
                  % (name, medians[name], " ".join("%.3f" % t for t in times), status))
        a, b = medians.values()
        print("launcher / direct: %.2fx (goal <= 3x)" % (a / b))
    finally:
        subprocess.run([wineserver, "-k"], **quiet)
        subprocess.run([prefix_script, "cleanup", wine, state], stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    main()
