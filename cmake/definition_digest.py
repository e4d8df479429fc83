#!/usr/bin/env python3
"""Writes the digest of the shipped definition files as C++:
definition_digest.py <database folder> <output .cpp> <mapping source> <file>...

Every program start compares the definitions it ships (functions, views, triggers) with what its
database holds. Reading, parsing and hashing several hundred files at each start cost more than
the rest of the check, so it is done once here: per file its path, kind, object name, a trigger's
table and the SHA-256 the database records. A view written portably is mapped to each engine's
types when it is applied; its digest also covers the mapping's source, so a change of the
mapping applies such views again.
"""
import hashlib
import os
import re
import sys

# As the program reads a file's first object: "create [or replace] [constraint]
# function|procedure|view|trigger NAME", case-insensitive, at the start of a line.
HEAD = re.compile(r'^[ \t\r\n\f\v]*create\s+(?:or\s+replace\s+)?(?:constraint\s+)?(function|procedure|view|trigger)\s+'
                  r'([A-Za-z_][A-Za-z0-9_]*(?:\.[A-Za-z_][A-Za-z0-9_]*)?)', re.I | re.M | re.A)
TRIGGER_TABLE = re.compile(r'\bon\s+([A-Za-z_][A-Za-z0-9_.]*)', re.I | re.A)
KINDS = {'functions': 'Function', 'views': 'View', 'triggers': 'Trigger'}


def fail(message):
    sys.stderr.write('definition_digest: %s\n' % message)
    sys.exit(1)


def c_string(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def main():
    if len(sys.argv) < 4:
        fail('usage: definition_digest.py <database folder> <output .cpp> <mapping source> <file>...')
    root, output, mapping = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(mapping, 'rb') as f:
        mapping_bytes = f.read()
    rows = []
    for path in sorted(sys.argv[4:], key=lambda p: (list(KINDS).index(p.split('/')[0]), p)):
        folder, _, file = path.partition('/')
        if folder not in KINDS or not file.endswith('.sql'):
            fail('%s is not a definition file' % path)
        with open(os.path.join(root, path), 'rb') as f:
            raw = f.read()
        try:
            text = raw.decode('utf-8')
        except UnicodeDecodeError:
            fail('%s is not UTF-8' % path)
        head = HEAD.search(text)
        if not head:
            fail('%s makes no object' % path)
        table = ''
        if folder == 'triggers':
            on = TRIGGER_TABLE.search(text, head.end())
            if not on:
                fail('%s: the trigger names no table' % path)
            table = on.group(1)
        portable_view = folder == 'views' and not file.endswith(('.pg.sql', '.sqlite.sql'))
        digest = hashlib.sha256(raw + (mapping_bytes if portable_view else b'')).hexdigest()
        rows.append((path, KINDS[folder], head.group(2), table, digest))

    out = ['// Made by cmake/definition_digest.py from the definition files; do not edit.',
           '#include "database/DefinitionDigest.h"',
           '',
           'namespace schema {',
           'const DefinitionDigest shippedDefinitionDigests[] = {']
    for path, kind, name, table, digest in rows:
        out.append('    {%s, Definition::Kind::%s, %s, %s, %s},' % (
            c_string(path), kind, c_string(name), c_string(table), c_string(digest)))
    out += ['};',
            'const int shippedDefinitionDigestCount = %d;' % len(rows),
            '} // namespace schema',
            '']
    with open(output, 'w', encoding='utf-8') as f:
        f.write('\n'.join(out))


if __name__ == '__main__':
    main()
