#!/usr/bin/env python3
"""Keeps one definition per server function, view and trigger.

The numbered migrations hold tables, indexes, data moves and drops. The current text of every
function (PostgreSQL), view and trigger lives in a file of its own:

    database/functions/NAME.sql          a PostgreSQL function or procedure (all its overloads)
    database/views/NAME.sql              a view alike on both engines (types mapped for SQLite)
    database/views/NAME.pg.sql           a view of one engine
    database/views/NAME.sqlite.sql
    database/triggers/NAME.pg.sql        a trigger of one engine
    database/triggers/NAME.sqlite.sql

The migrator re-applies a definition whose text changed after the numbered migrations run.

Run without arguments, this script moves every function, view and trigger body still created by a
numbered migration into its definition file (a later body replaces an earlier one, in migration
order), together with the alter statements that set its options; a drop stays in its migration
(as "if exists": on a new database the object was never made there). Where a statement that stays
(a data move, a trigger made by a call, a view rebuilt by a block) needs an object at that moment,
the object is created just before it as it stood then, marked as such. Migrations listed in
database/folded.txt were folded before and are left as they are; the ones not listed are folded and
added to it, so the script may be run again after new migrations in the old form arrive.

--check reports, without writing: a body still created by a migration (outside the marked
creations a statement needs), an object with two definition files, a definition created twice, a
definition file that database/README.md or postgres/README.md names and that does not exist.
"""
import argparse
import collections
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'database')
FOLDED = 'folded.txt'
NEEDED_MARK = '-- Made here as it stood then: the statement after needs it'
EMPTIED = '-- What this version made is kept in ../functions/, ../views/ and ../triggers/.'
NEEDED_END = '-- (end of what the statement after needs)'
# A migration's line naming a definition file made at that point from the file as it stands.
NEEDS = re.compile(r'^--\s*needs:\s*(\S+)\s*$', re.M)

TAG = re.compile(r'\$[A-Za-z_]*\$')
WORD = re.compile(r'[A-Za-z_][A-Za-z0-9_]*(?:\.[A-Za-z_][A-Za-z0-9_]*)?')
CREATE = re.compile(r'^create\s+(?:or\s+replace\s+)?(?:constraint\s+)?(function|procedure|view|trigger)\s+'
                    r'([A-Za-z_][\w]*(?:\.[A-Za-z_][\w]*)?)', re.I)
DROP = re.compile(r'^drop\s+(function|procedure|view|trigger)\s+(if\s+exists\s+)?'
                  r'([A-Za-z_][\w]*(?:\.[A-Za-z_][\w]*)?)', re.I)
ALTER = re.compile(r'^alter\s+(function|procedure)\s+([A-Za-z_][\w]*(?:\.[A-Za-z_][\w]*)?)', re.I)
ENGINES = ('pg', 'sqlite')
# The last line of a migration's heading: what is above it speaks of the file, not of a statement.
HEADER_END = re.compile(r'^--\s*Statements end with a semicolon', re.I)
ENGINE_FOLDER = {'pg': 'postgres', 'sqlite': 'sqlite'}


def split(text):
    """Statements as the migrator cuts them (Connection::executeScript), each with its text before."""
    out, cur, tag = [], [], None
    for line in text.split('\n'):
        cur.append(line)
        t = line.strip()
        if t.startswith('--'):
            continue
        for m in TAG.finditer(line):
            if tag is None:
                tag = m.group(0)
            elif m.group(0) == tag:
                tag = None
        if tag is not None or not t.endswith(';'):
            continue
        code = code_of('\n'.join(cur)).lower()
        head = ' '.join(code[:40].split())
        if (head.startswith('create trigger') or head.startswith('create temp trigger')) and t.lower() != 'end;' \
                and re.search(r'\bbegin\b', code) and not re.search(r'\bexecute\s+(function|procedure)\b', code):
            continue
        out.append('\n'.join(cur))
        cur = []
    rest = '\n'.join(cur)
    return out, rest


def code_of(chunk):
    """The statement without the comment lines and blank lines before it."""
    lines = chunk.split('\n')
    i = 0
    while i < len(lines) and (not lines[i].strip() or lines[i].strip().startswith('--')):
        i += 1
    return '\n'.join(lines[i:]).strip()


def lead_of(chunk):
    """The text before the statement: (earlier text, the comment block right above it)."""
    lines = chunk.split('\n')
    i = 0
    while i < len(lines) and (not lines[i].strip() or lines[i].strip().startswith('--')):
        i += 1
    before = lines[:i]
    j = len(before)
    while j > 0 and before[j - 1].strip().startswith('--') and not HEADER_END.search(before[j - 1]):
        j -= 1
    return '\n'.join(before[:j]), '\n'.join(before[j:])


def strip_comments(code):
    return '\n'.join(l.split('--')[0] if not TAG.search(l) else l for l in code.split('\n'))


def balanced(text, start):
    """The text inside the parentheses opening at start, and the index after them."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == '(':
            depth += 1
        elif text[i] == ')':
            depth -= 1
            if depth == 0:
                return text[start + 1:i], i + 1
    raise ValueError('unbalanced parentheses')


TYPE_WORDS = {'double', 'character', 'char', 'varchar', 'timestamp', 'time', 'date', 'integer', 'int', 'int4', 'int8',
              'bigint', 'smallint', 'numeric', 'decimal', 'text', 'boolean', 'bool', 'real', 'bytea', 'interval',
              'record', 'anyelement', 'setof', 'float8', 'json', 'jsonb', 'bit'}


def norm_type(t):
    t = ' '.join(t.lower().split())
    t = re.sub(r'\s*\(.*?\)', '', t)
    t = t.replace('without time zone', '').strip()
    alias = {'character varying': 'varchar', 'int': 'integer', 'int4': 'integer', 'int8': 'bigint', 'bool': 'boolean',
             'decimal': 'numeric', 'float8': 'double precision', 'char': 'character', 'int2': 'smallint'}
    arr = t.endswith('[]')
    base = t[:-2].strip() if arr else t
    base = alias.get(base, base)
    return base + ('[]' if arr else '')


def identity(args):
    """The identity of a function's argument list: the types of its in-arguments."""
    parts, depth, cur = [], 0, ''
    for ch in args:
        if ch == '(':
            depth += 1
        elif ch == ')':
            depth -= 1
        if ch == ',' and depth == 0:
            parts.append(cur)
            cur = ''
        else:
            cur += ch
    if cur.strip():
        parts.append(cur)
    out = []
    for p in parts:
        p = re.split(r'\s+default\s+|\s*=\s*', p.strip(), flags=re.I)[0]
        toks = p.split()
        if not toks:
            continue
        mode = 'in'
        if toks[0].lower() in ('in', 'out', 'inout', 'variadic'):
            mode = toks[0].lower()
            toks = toks[1:]
        if mode == 'out':
            continue
        if len(toks) > 1 and toks[0].lower() not in TYPE_WORDS:
            toks = toks[1:]
        out.append(norm_type(' '.join(toks)))
    return ','.join(out)


class Stmt:
    """One statement of a migration or definition file, as it touches the managed objects."""

    def __init__(self, chunk):
        self.chunk = chunk
        self.code = code_of(chunk)
        self.kind = None     # create, drop, alter, rename, other
        self.obj = None      # function, view, trigger
        self.name = None     # lower-case name
        self.spelling = None
        self.sig = None      # identity of a function, table of a trigger, None for all
        self.newname = None
        c = self.code
        m = CREATE.match(c)
        if m:
            self.kind, self.obj = 'create', m.group(1).lower()
            self.obj = 'function' if self.obj == 'procedure' else self.obj
            self.spelling, self.name = m.group(2), m.group(2).lower()
            if self.obj == 'function':
                self.sig = identity(balanced(c, c.index('(', m.end()))[0])
            elif self.obj == 'trigger':
                t = re.search(r'\bon\s+([A-Za-z_][\w.]*)', c[m.end():], re.I)
                self.sig = t.group(1).lower()
            return
        m = DROP.match(c)
        if m:
            self.kind, self.obj = 'drop', m.group(1).lower()
            self.obj = 'function' if self.obj == 'procedure' else self.obj
            self.spelling, self.name = m.group(3), m.group(3).lower()
            rest = c[m.end():]
            if self.obj == 'function' and rest.lstrip().startswith('('):
                self.sig = identity(balanced(rest, rest.index('('))[0])
            elif self.obj == 'trigger':
                t = re.search(r'\bon\s+([A-Za-z_][\w.]*)', rest, re.I)
                self.sig = t.group(1).lower() if t else None
            return
        m = ALTER.match(c)
        if m:
            self.obj = 'function'
            self.spelling, self.name = m.group(2), m.group(2).lower()
            rest = c[m.end():]
            if rest.lstrip().startswith('('):
                self.sig = identity(balanced(rest, rest.index('('))[0])
            r = re.search(r'\brename\s+to\s+([A-Za-z_][\w]*)', rest, re.I)
            if r:
                self.kind, self.newname = 'rename', r.group(1)
            else:
                self.kind = 'alter'
            return
        self.kind = 'other'


def words(text):
    return {w.lower() for w in WORD.findall(text)}


class Version:
    def __init__(self, text, seq, comment, spelling):
        self.text = text          # the create statement's code
        self.seq = seq            # when it was made (orders creations)
        self.comment = comment    # the comment above it
        self.spelling = spelling
        self.alters = []          # option statements after it


class State:
    """The functions, views and triggers of one engine: name -> {sig -> Version}."""

    def __init__(self):
        self.objs = collections.OrderedDict()
        self.comments = {}  # the last comment an object was made with, kept over a drop

    def key(self, obj, name):
        return (obj, name)

    def create(self, s, seq, comment):
        slot = self.objs.setdefault((s.obj, s.name), {})
        old = slot.get(s.sig)
        if not comment.strip():
            comment = old.comment if old is not None else self.comments.get((s.obj, s.name), '')
        if comment.strip():
            self.comments[(s.obj, s.name)] = comment
        slot[s.sig] = Version(s.code, seq, comment, s.spelling)

    def drop(self, s):
        slot = self.objs.get((s.obj, s.name))
        if slot is None:
            if s.obj == 'view':
                # a view may be dropped as a function-less name in either spelling of its schema
                return
            return
        if s.sig is None or s.obj == 'view':
            del self.objs[(s.obj, s.name)]
        else:
            slot.pop(s.sig, None)
            if not slot:
                del self.objs[(s.obj, s.name)]

    def versions(self, obj, name):
        return self.objs.get((obj, name), {})

    def names(self):
        return {n for (_, n) in self.objs}


def migration_files():
    """{version: {'tables': path, 'postgres': path, 'sqlite': path}}"""
    out = collections.defaultdict(dict)
    for folder in ('tables', 'postgres', 'sqlite'):
        d = os.path.join(ROOT, folder)
        for f in sorted(os.listdir(d)):
            m = re.match(r'^(\d+)_(.+)\.sql$', f)
            if m:
                out[int(m.group(1))][folder] = os.path.join(d, f)
    return dict(sorted(out.items()))


DEF_DIRS = {'function': 'functions', 'view': 'views', 'trigger': 'triggers'}
# The READMEs that point to definition files: a path written alone between backticks must exist.
READMES = ('README.md', os.path.join('postgres', 'README.md'))
README_PATH = re.compile(r'`((?:functions|views|triggers)/[^`\s]+\.sql)`')


def definition_files():
    """[(path, obj, engines)]"""
    out = []
    for obj, folder in DEF_DIRS.items():
        d = os.path.join(ROOT, folder)
        if not os.path.isdir(d):
            continue
        for f in sorted(os.listdir(d)):
            if not f.endswith('.sql'):
                continue
            if obj == 'function':
                engines = ('pg',)
            elif f.endswith('.pg.sql'):
                engines = ('pg',)
            elif f.endswith('.sqlite.sql'):
                engines = ('sqlite',)
            else:
                engines = ENGINES
            out.append((os.path.join(d, f), obj, engines))
    return out


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def needed_blocks(text):
    """Ranges of the marked creations in a migration's text (kept as they are)."""
    return [m.span() for m in re.finditer(re.escape(NEEDED_MARK) + r'.*?' + re.escape(NEEDED_END) + r'\n?', text, re.S)]


def load_folded():
    p = os.path.join(ROOT, FOLDED)
    if not os.path.exists(p):
        return set()
    return {int(l.split()[0]) for l in read(p).split('\n') if l.strip() and not l.startswith('#')}


def load_state_from_definitions():
    states = {e: State() for e in ENGINES}
    seq = 0
    for path, obj, engines in definition_files():
        chunks, _ = split(read(path))
        for ch in chunks:
            s = Stmt(ch)
            for e in engines:
                if s.kind == 'create':
                    seq += 1
                    states[e].create(s, seq, lead_of(ch)[1])
                elif s.kind == 'alter':
                    for v in states[e].versions('function', s.name).values():
                        if s.sig is None or s.sig == v_sig(v):
                            v.alters.append(s.code)
    return states, seq


def v_sig(v):
    s = Stmt(v.text)
    return s.sig


def refs_closure(state, start_words, exclude=()):
    """The managed objects a text names, and the ones their bodies name in turn."""
    names = state.names()
    todo = [w for w in start_words if w in names]
    seen = set()
    while todo:
        n = todo.pop()
        if n in seen:
            continue
        seen.add(n)
        for (obj, name), slot in state.objs.items():
            if name != n or obj == 'trigger':
                continue
            for v in slot.values():
                for w in words(strip_comments(v.text)):
                    if w in names and w not in seen and w != n:
                        todo.append(w)
    return seen


def creation_order(state, names):
    """Versions to create, each after what it needs when made: a view after the functions and views
    it reads, a plain SQL function (checked when made) after what it reads; PL/pgSQL bodies are
    not checked when made. Otherwise in the order they were made."""
    items = []
    for (obj, name), slot in state.objs.items():
        if name in names and obj != 'trigger':
            for sig, v in slot.items():
                items.append((obj, name, sig, v))
    items.sort(key=lambda i: i[3].seq)
    by_name = collections.defaultdict(list)
    for i in items:
        by_name[i[1]].append(i)

    def needs(i):
        if i[0] == 'function' and not re.search(r'language\s+sql', i[3].text, re.I):
            return set()
        return {w for w in words(strip_comments(i[3].text)) if w in by_name and w != i[1]}
    ordered, done, pending = [], set(), items[:]
    while pending:
        ready = [i for i in pending if needs(i) <= done]
        if not ready:
            ready = pending[:1]
        for i in ready:
            pending.remove(i)
            ordered.append(i)
        done |= {i[1] for i in ready if all(j in ordered for j in by_name[i[1]])}
    return ordered


def as_replace(code, obj):
    if obj == 'function':
        return re.sub(r'^create\s+(?:or\s+replace\s+)?(function|procedure)', lambda m: 'create or replace ' + m.group(1).lower(),
                      code, count=1, flags=re.I)
    return code


def if_exists(code, s):
    if re.match(r'^drop\s+\w+\s+if\s+exists', code, re.I):
        return code
    return re.sub(r'^(drop\s+\w+)\s+', r'\1 if exists ', code, count=1, flags=re.I)


def fold(write=True):
    folded = load_folded()
    states, seq = load_state_from_definitions()
    # What a new database holds while the migrations run: the definitions come only at the end.
    present = {e: {} for e in ENGINES}
    outputs = {}
    newly = []
    for version, files in migration_files().items():
        todo = version not in folded
        if todo:
            newly.append(version)
        for folder in ('tables', 'postgres', 'sqlite'):
            path = files.get(folder)
            if not path:
                continue
            engines = ENGINES if folder == 'tables' else (('pg',) if folder == 'postgres' else ('sqlite',))
            text = read(path)
            if not todo:
                # Keep the marked creations in mind: the database has them from here on.
                for a, b in needed_blocks(text):
                    for ch in split(text[a:b])[0]:
                        s = Stmt(ch)
                        if s.kind == 'create':
                            for e in engines:
                                present[e][(s.obj, s.name, s.sig)] = None
                continue
            out = []
            chunks, rest = split(text)
            for ch in chunks:
                s = Stmt(ch)
                before, comment = lead_of(ch)
                if s.kind == 'create':
                    seq += 1
                    for e in engines:
                        states[e].create(s, seq, comment)
                    if before.strip():
                        out.append(before.rstrip('\n') + '\n')
                    continue
                if s.kind in ('alter', 'rename') and any(states[e].versions('function', s.name) for e in engines):
                    for e in engines:
                        slot = states[e].versions('function', s.name)
                        hits = [sig for sig in slot if s.sig is None or sig == s.sig]
                        if s.kind == 'alter':
                            for sig in hits:
                                if re.search(r'\breset\s+all\b', s.code, re.I):
                                    slot[sig].alters = []
                                else:
                                    slot[sig].alters.append(s.code)
                        else:
                            for sig in hits:
                                v = slot.pop(sig)
                                v.text = re.sub(r'(function|procedure)(\s+)' + re.escape(v.spelling), lambda m: m.group(1) + m.group(2) + s.newname,
                                                v.text, count=1, flags=re.I)
                                v.alters = [re.sub(re.escape(v.spelling), s.newname, a, count=1, flags=re.I) for a in v.alters]
                                v.spelling = s.newname
                                states[e].objs.setdefault(('function', s.newname.lower()), {})[sig] = v
                            if not slot:
                                states[e].objs.pop(('function', s.name), None)
                    if s.kind == 'rename':
                        # On a database made before, the old name goes; its body is now the new name's.
                        stmt = 'drop function if exists %s%s;' % (s.spelling, '(%s)' % s.sig if s.sig is not None else '')
                        if any((('function', s.name, s.sig) in present[e]) for e in engines):
                            stmt = s.code
                            for e in engines:
                                present[e].pop(('function', s.name, s.sig), None)
                        out.append(before + ('\n' if before else '') + comment + ('\n' if comment else '') + stmt + '\n')
                    elif before.strip():
                        out.append(before.rstrip('\n') + '\n')
                    continue
                if s.kind == 'drop':
                    for e in engines:
                        states[e].drop(s)
                        for k in [k for k in present[e] if k[0] == s.obj and k[1] == s.name and (s.sig is None or k[2] == s.sig or s.obj != 'function')]:
                            del present[e][k]
                    out.append(ch.replace(s.code, if_exists(s.code, s)) + '\n')
                    continue
                # A statement that stays: what it names must be there as it stands now.
                helpers = []
                for e in engines:
                    need = refs_closure(states[e], words(strip_comments(s.code)))
                    for obj, name, sig, v in creation_order(states[e], need):
                        if present[e].get((obj, name, sig)) == v.seq:
                            continue
                        present[e][(obj, name, sig)] = v.seq
                        helpers.append((obj, v))
                if helpers:
                    block = [NEEDED_MARK + ' (now kept in ' + ', '.join(
                        sorted({DEF_DIRS[o] + '/' for o, _ in helpers})) + ').']
                    for obj, v in helpers:
                        block.append(as_replace(v.text, obj) if obj == 'function' else v.text)
                        block.extend(v.alters)
                    block.append(NEEDED_END)
                    out.append(before + ('\n' if before else '') + '\n'.join(block) + '\n' + comment + ('\n' if comment else '') + s.code + '\n')
                else:
                    out.append(ch + '\n')
            body = ''.join(out) + rest
            body = re.sub(r'\n{3,}', '\n\n', body)
            if text != body and not any(code_of(c) for c in split(body)[0]):
                body = body.rstrip('\n') + '\n' + EMPTIED + '\n'
            outputs[path] = body.rstrip('\n') + '\n'
    return states, outputs, newly, folded


def definition_text(obj, versions):
    vs = sorted(versions, key=lambda v: v.seq)
    comment = next((v.comment for v in reversed(vs) if v.comment.strip()), '')
    if not comment.strip():
        comment = '-- %s %s.' % ({'function': 'The function', 'view': 'The view', 'trigger': 'The trigger'}[obj], vs[-1].spelling)
    parts = []
    for i, v in enumerate(vs):
        c = v.comment if v.comment.strip() and i > 0 else ''
        body = as_replace(v.text, obj)
        parts.append(((c + '\n') if c else '') + body + ('\n' + '\n'.join(v.alters) if v.alters else ''))
    return comment + '\n' + '\n\n'.join(parts) + '\n'


def wanted_definitions(states):
    """{relative path: text}"""
    files = {}
    by_name = collections.defaultdict(dict)
    for e in ENGINES:
        for (obj, name), slot in states[e].objs.items():
            by_name[(obj, name)][e] = slot
    for (obj, name), per in sorted(by_name.items()):
        texts = {e: definition_text(obj, slot.values()) for e, slot in per.items()}
        spelling = max((v for slot in per.values() for v in slot.values()), key=lambda v: v.seq).spelling
        if obj == 'function':
            files['functions/%s.sql' % spelling] = texts['pg']
        elif obj == 'view' and len(texts) == 2 and texts['pg'] == texts['sqlite']:
            files['views/%s.sql' % spelling] = texts['pg']
        else:
            for e, t in texts.items():
                files['%s/%s.%s.sql' % (DEF_DIRS[obj], spelling, e)] = t
    return files


def check():
    """Problems: bodies made twice, bodies left in migrations, definitions that a fold would change."""
    problems = []
    made = collections.defaultdict(list)
    for path, obj, engines in definition_files():
        for ch in split(read(path))[0]:
            s = Stmt(ch)
            if s.kind == 'create':
                if s.obj != obj:
                    problems.append('%s: holds a %s, not a %s' % (rel(path), s.obj, obj))
                for e in engines:
                    made[(e, s.obj, s.name, s.sig)].append(rel(path))
    for version, files in migration_files().items():
        for folder, path in files.items():
            text = read(path)
            blocks = needed_blocks(text)
            engines = ENGINES if folder == 'tables' else (('pg',) if folder == 'postgres' else ('sqlite',))
            pos = 0
            for ch in split(text)[0]:
                start = text.find(ch, pos)
                pos = start + len(ch)
                s = Stmt(ch)
                if s.kind == 'create' and not any(a <= start + len(ch) - len(s.code) < b for a, b in blocks):
                    problems.append('%s: creates %s %s (its body belongs in %s/)' % (rel(path), s.obj, s.spelling, DEF_DIRS[s.obj]))
                if s.kind == 'alter':
                    problems.append('%s: sets options of %s outside its definition' % (rel(path), s.spelling))
    known = {re.sub(r'\.(pg|sqlite)\.sql$', '.sql', rel(p)) for p, _, _ in definition_files()}
    for version, files in migration_files().items():
        for folder, path in files.items():
            for m in NEEDS.finditer(read(path)):
                if m.group(1) not in known:
                    problems.append('%s: needs %s, which no definition file makes' % (rel(path), m.group(1)))
    for key, paths in made.items():
        if len(paths) > 1:
            problems.append('%s %s is made %d times: %s' % (key[1], key[2], len(paths), ', '.join(paths)))
    names = collections.defaultdict(list)
    for path, obj, engines in definition_files():
        base = re.sub(r'(\.pg|\.sqlite)?\.sql$', '', os.path.basename(path)).lower()
        for e in engines:
            names[(obj, e, base)].append(rel(path))
    for key, paths in names.items():
        if len(paths) > 1:
            problems.append('%s has two definition files: %s' % (key[2], ', '.join(paths)))
    for readme in READMES:
        path = os.path.join(ROOT, readme)
        for m in README_PATH.finditer(read(path)):
            if not os.path.isfile(os.path.join(ROOT, m.group(1))):
                problems.append('%s: names %s, which does not exist' % (readme, m.group(1)))
    return problems


def rel(path):
    return os.path.relpath(path, ROOT)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--check', action='store_true', help='report what is made twice or left in a migration; write nothing')
    args = ap.parse_args()
    if args.check:
        problems = check()
        for p in problems:
            print(p)
        return 1 if problems else 0
    states, outputs, newly, folded = fold()
    wanted = wanted_definitions(states)
    existing = {rel(p): p for p, _, _ in definition_files()}
    for r, p in existing.items():
        if r not in wanted:
            os.remove(p)
    for r, t in wanted.items():
        p = os.path.join(ROOT, r)
        os.makedirs(os.path.dirname(p), exist_ok=True)
        if not os.path.exists(p) or read(p) != t:
            with open(p, 'w', encoding='utf-8') as f:
                f.write(t)
    for p, t in outputs.items():
        if read(p) != t:
            with open(p, 'w', encoding='utf-8') as f:
                f.write(t)
    all_folded = sorted(folded | set(newly))
    with open(os.path.join(ROOT, FOLDED), 'w', encoding='utf-8') as f:
        f.write('# Migrations whose function, view and trigger bodies are in functions/, views/ and triggers/\n'
                '# (scripts/fold_definitions.py leaves these as they are).\n')
        for v in all_folded:
            f.write('%04d\n' % v)
    print('%d definition files, %d migrations folded now' % (len(wanted), len(newly)))
    problems = check()
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
