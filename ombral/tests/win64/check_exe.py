#!/usr/bin/env python3
"""Checks the cross-built launcher: a 64-bit GUI program exporting its build stamps, with the
string tables of messages.h in English and Japanese, the icon and the manifest among its
resources, and the registry key of the host release it was built for."""
import argparse
import re
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(*cmd):
    return subprocess.run(cmd, check=True, capture_output=True, text=True).stdout


def header_strings(path):
    text = open(path, encoding="ascii").read()
    ids = {m[0]: int(m[1]) for m in re.findall(r"#define (OMBRAL_IDS_\w+) (\d+)", text)}
    return {ids[m[0]]: m[1] for m in re.findall(r'X\((OMBRAL_IDS_\w+), "([^"]*)"\)', text)}


def resource_blocks(rc):
    """(language, type, body) for each resource of `windres -O rc` output."""
    blocks, language = [], None
    for part in re.split(r"\n(?=LANGUAGE |STRINGTABLE|\d+ \d+ /\*)", rc):
        m = re.match(r"LANGUAGE (\d+), (\d+)", part)
        if m:
            language = (int(m[1]), int(m[2]))
            part = part[m.end():].lstrip("\n")
        if part.startswith("STRINGTABLE"):
            blocks.append((language, "string", part))
        else:
            m = re.match(r"(\d+) (\d+) /\*", part)
            if m:
                blocks.append((language, int(m[2]), part))
    return blocks


def exported_texts(exe, objdump):
    """name -> the NUL-terminated text each exported pointer points to."""
    headers = run(objdump, "-p", exe)
    image_base = int(re.search(r"^ImageBase\s+([0-9a-fA-F]+)", headers, re.M)[1], 16)
    rvas = [int(m, 16) for m in re.findall(r"\+base\[\s*\d+\]\s+([0-9a-fA-F]+) Export RVA", headers)]
    names = re.findall(r"^\s+\[\s*(\d+)\] (\w+)$",
                       headers.split("[Ordinal/Name Pointer] Table", 1)[-1].split("\n\n", 1)[0], re.M)
    sections = [(int(m[1], 16), int(m[0], 16), int(m[2], 16)) for m in re.findall(
        r"^\s+\d+ \S+\s+([0-9a-f]+)\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)", run(objdump, "-h", exe), re.M)]
    data = open(exe, "rb").read()

    def offset(va):
        for vma, size, off in sections:
            if vma <= va < vma + size:
                return off + va - vma
        raise ValueError(hex(va))

    out = {}
    for index, name in names:
        pointer = struct.unpack_from("<Q", data, offset(image_base + rvas[int(index)]))[0]
        start = offset(pointer)
        out[name] = data[start:data.index(b"\0", start)].decode("ascii")
    return out


def main():
    p = argparse.ArgumentParser()
    for a in ("exe", "objdump", "windres", "messages", "release", "version"):
        p.add_argument("--" + a, required=True)
    a = p.parse_args()

    kind = run("file", "-b", a.exe)
    check(kind.startswith("PE32+ executable (GUI) x86-64"), "file says: " + kind.strip())

    stamps = exported_texts(a.exe, a.objdump)
    check(sorted(stamps) == ["ombral_build_date", "ombral_relative_path", "ombral_version"],
          "exports: %s" % sorted(stamps))
    check(stamps.get("ombral_version") == a.version, "version stamp %r" % stamps.get("ombral_version"))
    check(re.fullmatch(r"\d{4}-\d\d-\d\d", stamps.get("ombral_build_date", "")) is not None,
          "build date stamp %r" % stamps.get("ombral_build_date"))
    check(stamps.get("ombral_relative_path") == "bin\\win64\\ombral.exe",
          "relative path stamp %r" % stamps.get("ombral_relative_path"))

    blocks = resource_blocks(run(a.windres, "-i", a.exe, "-O", "rc"))
    expected = header_strings(a.messages)
    check(sorted(expected) == list(range(109, 117)), "ids in messages.h: %s" % sorted(expected))
    for language in ((9, 1), (17, 1)):
        table = {}
        for lang, kind, body in blocks:
            if lang == language and kind == "string":
                table.update({int(i): t for i, t in re.findall(r'^\s+(\d+), "(.*)"$', body, re.M)})
        check(table == expected, "string table LANGUAGE %d, %d: %s" % (language + (table,)))

    kinds = {kind for _, kind, _ in blocks}
    check(3 in kinds and 14 in kinds, "icon and group icon among %s" % kinds)
    manifests = [body for _, kind, body in blocks if kind == 24]
    check(len(manifests) == 1, "one manifest")
    if manifests:
        lines = re.findall(r'^\s+"(.*)"$', manifests[0], re.M)
        xml = "".join(l.replace('""', '"').replace("\\n", "\n") for l in lines)
        root = ET.fromstring(xml)
        level = root.find(".//{urn:schemas-microsoft-com:asm.v3}requestedExecutionLevel")
        check(level is not None and level.get("level") == "asInvoker" and level.get("uiAccess") == "false",
              "execution level")
        os_ids = {e.get("Id") for e in root.iter("{urn:schemas-microsoft-com:compatibility.v1}supportedOS")}
        check(os_ids == {"{e2011457-1546-43c5-a5fe-008deee3d3f0}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",
                         "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                         "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}, "supported systems Vista to 10: %s" % os_ids)
        dpi = root.find(".//{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware")
        check(dpi is not None and dpi.text == "true", "dpi aware")

    key = ("SOFTWARE\\Quennel\\TARVO\\" + a.release + "\0").encode("utf-16-le")
    check(key in open(a.exe, "rb").read(), "registry key of release " + a.release)

    for f in failures:
        print("FAIL:", f)
    print("%d checks failed" % len(failures) if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
