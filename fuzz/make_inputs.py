#!/usr/bin/env python3
"""Makes the fuzz targets' inputs at build time.

  make_inputs.py seeds SAMPLES OUT    OUT/ holds one symbolic link per ARXML file of SAMPLES under
                                      64 KB, so the samples are read where they are
  make_inputs.py dict SCHEMA... OUT   OUT is a libFuzzer dictionary: every element name the schemas
                                      declare as start and end tag, and the attribute and markup
                                      tokens of an AUTOSAR file
"""
import os
import re
import sys

SEED_LIMIT = 64 * 1024
EXTENSIONS = ('.arxml', '.xml')
MARKUP = ['<?xml version="1.0" encoding="UTF-8"?>', 'xmlns="http://autosar.org/schema/r4.0"',
          'xmlns="http://autosar.org/3.2.3"', 'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"',
          ' UUID="', ' DEST="', ' L="', ' GID="', ' BASE="', ' S="', ' T="', ' xml:space="preserve"',
          '<![CDATA[', ']]>', '<!--', '-->', '<!DOCTYPE', '<!ENTITY', '&amp;', '&#', '/>', '</']


def seeds(samples, out):
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        os.unlink(os.path.join(out, name))
    for folder, dirs, files in os.walk(samples):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            if not name.lower().endswith(EXTENSIONS) or os.path.getsize(path) >= SEED_LIMIT:
                continue
            link = os.path.relpath(path, samples).replace(os.sep, '_')
            os.symlink(os.path.abspath(path), os.path.join(out, link))


def dictionary(schemas, out):
    names = set()
    for schema in schemas:
        with open(schema, encoding='latin-1') as f:
            names.update(re.findall(r'<xsd:element\s+name="([A-Z0-9-]+)"', f.read()))
    entries = [t for n in sorted(names) for t in ('<%s>' % n, '</%s>' % n)] + MARKUP
    with open(out, 'w', encoding='utf-8') as f:
        for entry in entries:
            f.write('"%s"\n' % entry.replace('\\', '\\\\').replace('"', '\\"'))


if __name__ == '__main__':
    if len(sys.argv) == 4 and sys.argv[1] == 'seeds':
        seeds(sys.argv[2], sys.argv[3])
    elif len(sys.argv) >= 4 and sys.argv[1] == 'dict':
        dictionary(sys.argv[2:-1], sys.argv[-1])
    else:
        sys.exit(__doc__)
