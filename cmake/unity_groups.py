#!/usr/bin/env python3
"""Groups a target's sources for the unity build.

Each group becomes one compile unit, so two sources share a group only when neither defines a
file-local name (an anonymous namespace's members and enumerators, file-scope statics and
consts, classes and macros defined in the source) that the other defines or sees through the
project headers it includes: in one unit those would collide, turn ambiguous or, worse,
overload each other silently. The scan is lexical and deliberately cautious.

usage: unity_groups.py [--explain] ROOT PREFIX BATCH SOURCE...   prints "GROUP|SOURCE" lines; a
source that cannot be read gets no group (it then compiles on its own). --explain also writes to
stderr, for each source that opens a new group while an open group had room, the names that kept
it out of each such group, and at the end the names that split the target most often.
"""
import os
import re
import sys

COMMENT_OR_LITERAL = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"(\w*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
TOKEN = re.compile(r'namespace(?:\s+[\w:]+)?\s*\{|[{};]')
FILE_LOCAL_HEAD = re.compile(
    r'^(?:static|inline\s+static|static\s+inline|const|constexpr|static\s+const|static\s+constexpr)\b')
TYPE_HEAD = re.compile(r'^(?:template\s*<.*?>\s*)?(struct|class|enum(?:\s+class|\s+struct)?|union)\s+'
                       r'(?:\[\[[^\]]*\]\]\s*)?(\w+)', re.S)
KEYWORDS = {'int', 'void', 'bool', 'char', 'double', 'float', 'long', 'short', 'unsigned', 'signed',
            'auto', 'const', 'constexpr', 'static', 'inline', 'operator', 'return', 'if', 'for',
            'while', 'switch', 'sizeof', 'decltype', 'noexcept', 'override', 'final', 'default',
            'delete', 'template', 'typename', 'explicit', 'virtual', 'Q_OBJECT', 'signals', 'slots'}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def blank(m):
    return '""' if m.group(0)[:1] in '"R' else ('' if m.group(0)[:1] == '/' else "''")


def declared_name(decl):
    decl = re.sub(r'^template\s*<.*?>\s*', '', decl, flags=re.S)
    m = TYPE_HEAD.match(decl)
    if m:
        return m.group(2)
    m = re.match(r'^using\s+(\w+)\s*=', decl)
    if m:
        return m.group(1)
    lhs = decl.split('=')[0]
    if '(' in lhs:
        m = re.search(r'([A-Za-z_]\w*)\s*\(', lhs)
        return m.group(1) if m else None
    m = re.search(r'([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*$', lhs.split('{')[0].strip())
    return m.group(1) if m else None


def scan(text):
    """(local, declared, leaks): names local to this file; every name declared at namespace
    scope (types only where defined) as (name, namespace); the namespaces a file-scope
    using-directive opens to the sources after it in a unit."""
    local = set(re.findall(r'^\s*#\s*define\s+(\w+)', text, re.M))
    declared = {(n, '') for n in local}
    text = COMMENT_OR_LITERAL.sub(blank, text)
    text = re.sub(r'^\s*#.*$', '', text, flags=re.M)
    leaks = set()
    stack = []  # 'anon', a namespace's name, or 'x' (any other brace)
    last = 0
    for m in TOKEN.finditer(text):
        tok = m.group(0)
        seg = text[last:m.start()].strip()
        at_file = all(k != 'x' for k in stack)
        ns = '::'.join(k for k in stack if k != 'anon')
        if at_file and seg and re.match(r'^using\s+namespace\b', seg):
            leaks.add(re.sub(r'^using\s+namespace\s+(?:::)?', '', seg).split('::')[-1].strip())
        elif at_file and seg and re.match(r'^using\s+[\w:]+::\w+\s*$', seg):
            m2 = re.match(r'^using\s+(?:::)?(?:[\w:]*::)?(\w+)::(\w+)', seg)
            leaks.add((m2.group(1), m2.group(2)))
        elif at_file and not tok.startswith('namespace') and seg and not re.match(r'^(?:extern|using\s+namespace|friend)\b', seg):
            name = declared_name(seg)
            is_type = TYPE_HEAD.match(seg)
            if name and name not in KEYWORDS and (not is_type or tok == '{'):
                declared.add((name, ns))
                if 'anon' in stack or FILE_LOCAL_HEAD.match(seg) or is_type:
                    local.add(name)
            if is_type and tok == '{' and seg.lstrip().startswith('enum') and not re.search(r'enum\s+(?:class|struct)', seg):
                body = text[m.end():text.find('}', m.end())]
                for e in re.findall(r'(?:^|,)\s*([A-Za-z_]\w*)', body):
                    declared.add((e, ns))
                    local.add(e)
        if tok.startswith('namespace'):
            named = re.match(r'namespace\s+([\w:]+)', tok)
            stack.append(named.group(1) if named and at_file else ('anon' if at_file else 'x'))
        elif tok == '{':
            stack.append('x')
        elif tok == '}':
            if stack:
                stack.pop()
        last = m.end()
    return local, declared, leaks


def add(into, names, origin):
    for n, ns in names:
        into.setdefault(n, set()).add((origin, ns))


def merge(into, other):
    for n, origins in other.items():
        into.setdefault(n, set()).update(origins)


def clashing(a, b):
    """The names of a that are also in b from somewhere else."""
    small, large = (a, b) if len(a) < len(b) else (b, a)
    return {n for n in small if n in large and len({o for o, _ in small[n] | large[n]}) > 1}


def clash(a, b):
    """Whether a name of a is also in b from somewhere else."""
    small, large = (a, b) if len(a) < len(b) else (b, a)
    return any(n in large and len({o for o, _ in small[n] | large[n]}) > 1 for n in small)


class Headers:
    def __init__(self, root):
        self.root = root
        self.seen = {}

    def resolve(self, name, here):
        for base in (here, self.root):
            p = os.path.normpath(os.path.join(base, name))
            if p.startswith(self.root) and os.path.isfile(p):
                return p
        return None

    def includes(self, path, text):
        here = os.path.dirname(path)
        return [p for p in (self.resolve(n, here) for n in INCLUDE.findall(text)) if p]

    def visible(self, path):
        """Names declared in a header and every project header it includes, with where from."""
        if path in self.seen:
            return self.seen[path]
        self.seen[path] = {}
        try:
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
        except OSError:
            return {}
        names = {}
        add(names, scan(text)[1], path)
        for inc in self.includes(path, text):
            merge(names, self.visible(inc))
        self.seen[path] = names
        return names


def main():
    args = sys.argv[1:]
    explain = bool(args) and args[0] == '--explain'
    if explain:
        args = args[1:]
    root, prefix, batch, sources = os.path.abspath(args[0]), args[1], int(args[2]), args[3:]
    blamed = {}  # name -> how many times it kept a source out of a group with room
    headers = Headers(root)
    groups = []  # [names the unit exports to later sources, names it sees, count]
    for src in sources:
        try:
            with open(src, encoding='utf-8', errors='replace') as f:
                text = f.read()
        except OSError:
            continue
        local, declared, leaks = scan(text)
        seen = {}
        add(seen, {(n, ns) for n, ns in declared if n not in local}, src)
        for inc in headers.includes(src, text):
            merge(seen, headers.visible(inc))
        exported = {}
        add(exported, {(n, '') for n in local}, src)
        for n, where in seen.items():
            opened = {(o, ns) for o, ns in where
                      if ns.split('::')[-1] in leaks or (ns.split('::')[-1], n) in leaks}
            if opened:
                exported.setdefault(n, set()).update(opened)
        merge(seen, exported)
        for i, g in enumerate(groups):
            if g[2] < batch and not clash(exported, g[1]) and not clash(g[0], seen):
                merge(g[0], exported)
                merge(g[1], seen)
                g[2] += 1
                break
        else:
            i = len(groups)
            if explain:
                why = []
                for j, g in enumerate(groups):
                    if g[2] < batch:
                        names = clashing(exported, g[1]) | clashing(g[0], seen)
                        why.append(f'{prefix}{j}: {" ".join(sorted(names))}')
                        for n in names:
                            blamed[n] = blamed.get(n, 0) + 1
                if why:
                    print(f'{os.path.relpath(src, root)} opens {prefix}{i}; kept out of ' + '; '.join(why),
                          file=sys.stderr)
            groups.append([exported, seen, 1])
        print(f'{prefix}{i}|{src}')
    if explain:
        top = sorted(blamed.items(), key=lambda kv: (-kv[1], kv[0]))
        print(f'{prefix}: {len(sources)} sources, {len(groups)} units; names that split most: '
              + ', '.join(f'{n} ({c})' for n, c in top[:15]), file=sys.stderr)


if __name__ == '__main__':
    main()
