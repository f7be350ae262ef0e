#!/usr/bin/env python3
"""Runs the cross-built launcher under wine against a stand-in host and checks, for each case,
the exit code, the host's recorded module path and command line, and the message box text that
wine's relay trace shows (headless wine returns from the box at once without showing it)."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

STATEMENT = ("obj = tarvo.internal.PackageInstaller(); obj.openWindow('FROMFOLDER','{archives}',"
             "{loc});{extra}; clear obj;")
DEFAULT_LOC = "tarvoshared.packages.installRoot"


def host_line(archives, loc=DEFAULT_LOC, extra="", logfile=None):
    line = " -wait "
    if logfile is not None:
        line += ' -logfile "%s"' % logfile
    return line + ' -r "%s"' % STATEMENT.format(archives=archives, loc=loc, extra=extra)


# (what, arguments, registry root or None, current folder under drive_c, exit code,
#  message id or None, host command line or None when no host may start)
CASES = [
    ("all options", ["-tarvoroot", r"C:\T", "-archives", r"C:\A", "-logfile", r"C:\log.txt",
                     "-extra", "x=1"], None, "", 0, None,
     r''' -wait  -logfile "C:\log.txt" -r "obj = tarvo.internal.PackageInstaller(); obj.openWindow('FROMFOLDER','C:\A',tarvoshared.packages.installRoot);x=1; clear obj;"'''),
    ("option names in any case", ["-TARVOROOT", r"C:\T", "-Archives", r"C:\A", "-LogFile", r"C:\l.txt"],
     None, "", 0, None, host_line(r"C:\A", logfile=r"C:\l.txt")),
    ("quoted value with a blank", ["-tarvoroot", r"C:\T", "-archives", r"C:\My Archives"], None, "",
     0, None, host_line(r"C:\My Archives")),
    ("install location", ["-tarvoroot", r"C:\T", "-archives", r"C:\A", "-installLoc", r"D:\Pkgs"],
     None, "", 0, None, host_line(r"C:\A", loc=r"'D:\Pkgs'")),
    ("no log file", ["-tarvoroot", r"C:\T", "-archives", r"C:\A"], None, "", 0, None, host_line(r"C:\A")),
    ("empty extra", ["-tarvoroot", r"C:\T", "-archives", r"C:\A", "-extra", ""], None, "", 0, None,
     host_line(r"C:\A")),
    ("single quotes doubled", ["-tarvoroot", r"C:\T", "-archives", r"C:\O'Brien", "-installLoc", "It's"],
     None, "", 0, None, host_line(r"C:\O''Brien", loc="'It''s'")),
    ("trailing backslash of the log file doubled", ["-tarvoroot", r"C:\T", "-archives", r"C:\A",
                                                    "-logfile", "C:\\logs\\"],
     None, "", 0, None, host_line(r"C:\A", logfile="C:\\logs\\\\")),
    ("root is not a folder", ["-tarvoroot", r"C:\missing", "-archives", r"C:\A"], None, "", 1, 110, None),
    ("root without the host", ["-tarvoroot", r"C:\A"], None, "", 1, 111, None),
    ("archives is not a folder", ["-tarvoroot", r"C:\T", "-archives", r"C:\missing"], None, "", 1, 112, None),
    ("no root anywhere", ["-archives", r"C:\A"], None, "", 1, 113, None),
    ("double quote in a value", ["-tarvoroot", r"C:\T", "-archives", 'C:\\A"x'], None, "", 1, 116, None),
    ("registry root without the host: the start fails", [], r"C:\A", "A", 1, 115, None),
    ("root from the registry, archives the current folder", [], r"C:\T", "A", 0, None, host_line(r"C:\A")),
]

MESSAGES = {}  # id -> text, read from the resource header


def main():
    p = argparse.ArgumentParser()
    for a in ("wine64", "prefix-state", "launcher", "host", "messages", "release"):
        p.add_argument("--" + a, required=True)
    a = p.parse_args()
    header = open(a.messages, encoding="ascii").read()
    ids = {m[0]: int(m[1]) for m in re.findall(r"#define (OMBRAL_IDS_\w+) (\d+)", header)}
    MESSAGES.update({ids[m[0]]: m[1] for m in re.findall(r'X\((OMBRAL_IDS_\w+), "([^"]*)"\)', header)})

    prefix = open(a.prefix_state).read().strip()
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
    wine = a.wine64

    # The cases' C:\ paths; C:\T is the host installation.
    work = os.path.join(prefix, "drive_c")
    for sub in ("T/bin", "A", "My Archives", "O'Brien"):
        os.makedirs(os.path.join(work, sub), exist_ok=True)
    shutil.copy(a.launcher, os.path.join(work, "ombral.exe"))
    shutil.copy(a.host, os.path.join(work, "T", "bin", "tarvo.exe"))
    record = os.path.join(work, "T", "bin", "tarvo-call.txt")
    key = r"HKLM\SOFTWARE\Quennel\TARVO" + "\\" + a.release

    # A server of our own that outlives each run: one that a run starts would hold the run's
    # output pipes open for its lingering seconds.
    wineserver = os.path.join(os.path.dirname(wine), "wineserver")
    if not os.access(wineserver, os.X_OK):
        wineserver = "wineserver"
    subprocess.run([wineserver, "-p"], env=env, check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def reg(*args, check=True):
        subprocess.run([wine, "reg"] + list(args), env=env, check=check, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # Relay-trace only the message box call, which shows its text and caption.
    reg("add", r"HKCU\Software\Wine\Debug", "/v", "RelayInclude", "/d", "user32.MessageBoxW", "/f")
    reg("delete", key, "/f", check=False)

    try:
        failures = run_cases(wine, env, work, record, key, reg)
    finally:
        subprocess.run([wineserver, "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print("%d of %d cases failed" % (len(failures), len(CASES)) if failures else "all %d cases passed" % len(CASES))
    return 1 if failures else 0


def run_cases(wine, env, work, record, key, reg):
    failures = []
    for what, args, registry_root, cwd, code, message, line in CASES:
        if os.path.exists(record):
            os.remove(record)
        if registry_root:
            reg("add", key, "/v", "TARVOROOT", "/d", registry_root, "/f")
        started = time.monotonic()
        # The trace goes to a file: wine's helper processes, which outlive the run, inherit the
        # output handles, so a pipe would not reach its end.
        with tempfile.TemporaryFile(mode="w+", errors="replace") as trace:
            status = subprocess.run([wine, "C:\\ombral.exe"] + args, env=dict(env, WINEDEBUG="-all,+relay"),
                                   cwd=os.path.join(work, cwd), stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=trace, timeout=120).returncode
            trace.seek(0)
            stderr = trace.read()
        if registry_root:
            reg("delete", key, "/f")
        problems = []
        if status != code:
            problems.append("exit code %d, expected %d" % (status, code))
        boxes = re.findall(r'Call user32\.MessageBoxW\([0-9a-f]+,[0-9a-f]+ L"(.*?)",[0-9a-f]+ L"(.*?)",',
                           stderr)
        expected_boxes = [(MESSAGES[message], MESSAGES[109])] if message else []
        if boxes != expected_boxes:
            problems.append("message boxes %s, expected %s" % (boxes, expected_boxes))
        if line is None:
            if os.path.exists(record):
                problems.append("a host started")
        elif not os.path.exists(record):
            problems.append("no host call recorded by the time the launcher returned")
        else:
            module, got = open(record, encoding="utf-8").read().split("\n")[:2]
            want_module, want = r"C:\T\bin\tarvo.exe", line
            if module.lower() != want_module.lower():
                problems.append("host module %r, expected %r" % (module, want_module))
            if got != want:
                problems.append("host command line\n    %r\n  expected\n    %r" % (got, want))
        print("%s: %s (%.2f s)" % ("FAIL" if problems else "ok", what, time.monotonic() - started))
        for pr in problems:
            print("  " + pr)
        if problems:
            failures.append(what)

    return failures


if __name__ == "__main__":
    sys.exit(main())
