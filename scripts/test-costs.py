#!/usr/bin/env python3
"""Where the test command's time goes: runs ctest entries one at a time against a throwaway
PostgreSQL cluster of its own and prints, per entry, its wall time, the processor time of the
test program (user + system) and the processor time of the server it caused.

    test-costs.py [--build DIR] [--top N] [--csv FILE] [-R REGEX] [-E REGEX]

The server's time is read from /proc: the postmaster's own time and that of its ended children
(which the kernel adds to it once reaped) plus the time of the children still alive, before and
after each entry. The server runs nothing else meanwhile, so the difference is the entry's;
work the server does later on the entry's behalf (an autovacuum visit, a checkpoint) lands on
the next one. Entries run one at a time, so the figures hold on a loaded machine too, though the
wall times stretch. The first entry that needs a template database (on either engine) also pays for
building it.

The build must be up to date (scripts/build.sh); nothing is built here.
"""
import argparse
import json
import os
import re
import resource
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
TICK = os.sysconf("SC_CLK_TCK")


def stat_fields(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            text = f.read()
    except OSError:
        return None
    # The command name may hold spaces; the fields after it are plain numbers.
    return text[text.rindex(")") + 2:].split()


def children(pid):
    out = []
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/children") as f:
                out += [int(p) for p in f.read().split()]
    except OSError:
        pass
    return out


def server_ticks(pm):
    """The server's processor time so far, in clock ticks: the postmaster, its reaped children,
    its living children. Also the living children's time by kind (from their titles)."""
    f = stat_fields(pm)
    total = int(f[11]) + int(f[12]) + int(f[13]) + int(f[14])
    kinds = {}
    for c in children(pm):
        cf = stat_fields(c)
        if cf is None:
            continue
        t = int(cf[11]) + int(cf[12])
        total += t
        try:
            with open(f"/proc/{c}/cmdline", "rb") as fh:
                title = fh.read().split(b"\0")[0].decode(errors="replace")
        except OSError:
            title = "?"
        kind = title.replace("postgres: ", "")
        if not re.match(r"(checkpointer|background writer|walwriter|autovacuum launcher|"
                        r"logical replication launcher|stats collector)", kind):
            kind = "sessions"
        kinds[kind] = kinds.get(kind, 0) + t
    return total, kinds


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--top", type=int, default=40, help="entries shown, by server + program time")
    ap.add_argument("--csv", help="writes every entry's figures to this file")
    ap.add_argument("-R", dest="include", help="only entries matching this regex")
    ap.add_argument("-E", dest="exclude", help="leaves out entries matching this regex")
    args = ap.parse_args()

    shown = json.loads(subprocess.run(["ctest", "--test-dir", args.build, "--show-only=json-v1"],
                                      check=True, capture_output=True, text=True).stdout)
    entries = []
    for t in shown["tests"]:
        name = t["name"]
        if args.include and not re.search(args.include, name):
            continue
        if args.exclude and re.search(args.exclude, name):
            continue
        env = dict(os.environ)
        wd = args.build
        for p in t.get("properties", []):
            if p["name"] == "ENVIRONMENT":
                for kv in p["value"]:
                    k, _, v = kv.partition("=")
                    env[k] = v
            elif p["name"] == "WORKING_DIRECTORY":
                wd = p["value"]
        entries.append((name, t["command"], env, wd))

    pgdir = tempfile.mkdtemp(prefix="tavrel-costs.", dir="/tmp")
    # The SQLite templates once for the run, as the test command builds them; the first entry
    # that needs one pays for it.
    templates = tempfile.mkdtemp(prefix="tavrel-templates.", dir="/tmp")
    port = subprocess.run(["bash", os.path.join(ROOT, "scripts/pg.sh"), "start", "--socket-only", "--tests",
                           pgdir], check=True, capture_output=True, text=True).stdout.strip()
    rows = []
    try:
        with open(os.path.join(pgdir, "data", "postmaster.pid")) as f:
            pm = int(f.readline())
        base = {"TAVREL_TEST_PGHOST": os.path.join(pgdir, "socket"), "TAVREL_TEST_PGPORT": port,
                "TAVREL_TEST_PGUSER": "postgres", "QT_QPA_PLATFORM": "offscreen",
                "TAVREL_TEST_TEMPLATE_DIR": templates}
        _, kinds0 = server_ticks(pm)
        for i, (name, cmd, env, wd) in enumerate(entries):
            env.update(base)
            s0, _ = server_ticks(pm)
            r0 = resource.getrusage(resource.RUSAGE_CHILDREN)
            w0 = time.monotonic()
            rc = subprocess.run(cmd, env=env, cwd=wd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
            wall = time.monotonic() - w0
            r1 = resource.getrusage(resource.RUSAGE_CHILDREN)
            s1, _ = server_ticks(pm)
            row = dict(name=name, rc=rc, wall=wall, user=r1.ru_utime - r0.ru_utime, sys=r1.ru_stime - r0.ru_stime,
                       server=(s1 - s0) / TICK)
            rows.append(row)
            print(f"[{i + 1}/{len(entries)}] {name}: wall {wall:.1f} s, program {row['user'] + row['sys']:.1f} s, "
                  f"server {row['server']:.1f} s{'' if rc == 0 else f'  (exit {rc})'}", file=sys.stderr)
        _, kinds1 = server_ticks(pm)
    finally:
        subprocess.run(["bash", os.path.join(ROOT, "scripts/pg.sh"), "stop", pgdir], capture_output=True)
        subprocess.run(["rm", "-rf", pgdir, templates])

    if args.csv:
        with open(args.csv, "w") as f:
            f.write("entry,exit,wall_s,user_s,sys_s,server_s\n")
            for r in rows:
                f.write(f"{r['name']},{r['rc']},{r['wall']:.2f},{r['user']:.2f},{r['sys']:.2f},{r['server']:.2f}\n")
    rows.sort(key=lambda r: r["user"] + r["sys"] + r["server"], reverse=True)
    print(f"{'entry':48} {'wall':>7} {'user':>7} {'sys':>7} {'server':>7}")
    for r in rows[:args.top]:
        print(f"{r['name'][:48]:48} {r['wall']:7.1f} {r['user']:7.1f} {r['sys']:7.1f} {r['server']:7.1f}")
    tot = {k: sum(r[k] for r in rows) for k in ("wall", "user", "sys", "server")}
    print(f"{'all ' + str(len(rows)) + ' entries':48} {tot['wall']:7.1f} {tot['user']:7.1f} {tot['sys']:7.1f} "
          f"{tot['server']:7.1f}")
    print("server processes alive throughout (s): " + ", ".join(
        f"{k} {(kinds1.get(k, 0) - kinds0.get(k, 0)) / TICK:.1f}" for k in sorted(kinds1) if k != "sessions"))
    print(f"processor time of programs and server over two processors: "
          f"{(tot['user'] + tot['sys'] + tot['server']) / 2:.0f} s")
    return 1 if any(r["rc"] != 0 for r in rows) else 0


if __name__ == "__main__":
    sys.exit(main())
