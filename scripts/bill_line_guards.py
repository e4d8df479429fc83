#!/usr/bin/env python3
"""Writes the line guards of the audited bills from database/tables/bill_lines.txt: for every line
table there, on PostgreSQL database/functions/<line>_AuditedLines.sql (the table's trigger function,
which reads the column naming the header straight from the row and asks the header by a statement
of its own) and database/triggers/<line>_AuditedLines.pg.sql (one trigger calling it), and, for
SQLite, <line>_AuditedLines (insert), <line>_AuditedLinesEdit (change) and <line>_AuditedLinesDelete
(delete). A line table named under several headers gets one function and one set of triggers that
ask each of them. --check writes nothing and fails when a file differs from what the registry makes, or a
guard file names a line table the registry no longer lists."""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
REGISTRY = ROOT / 'database' / 'tables' / 'bill_lines.txt'
TRIGGERS = ROOT / 'database' / 'triggers'
FUNCTIONS = ROOT / 'database' / 'functions'
SUFFIXES = ('_AuditedLines', '_AuditedLinesEdit', '_AuditedLinesDelete')

# The name a user reads for each kind, as bill_kind_name() gives it on the server.
KIND_NAMES = {
    'BGJ': '报价单', 'YWD': '销售订单', 'CKD': '送货单', 'ROW': '退货单', 'SSD': '销售发票', 'SKD': '收款单',
    'SOD': '采购订单', 'RKD': '入库单', 'RIW': '采购退货单', 'CFD': '采购发票', 'FKD': '付款单',
    'WXD': '发外加工单', 'GZD': '工单', 'LLD': '领料单', 'PDD': '盘点单', 'CCP': '成品盘点单',
    'BFD': '成品报废单', 'PKD': '成品入库单', 'SWK': '派工单', 'FRN': '质量事故报告', 'XZD': '内部协作单',
    'LDC': '派车单', 'CTD': '转账单', 'TJD': '调整单',
}


def registry():
    out = []
    for raw in REGISTRY.read_text(encoding='utf-8').splitlines():
        words = raw.split()
        if not words or words[0] != 'lines':
            continue
        header, key = words[1].split('.')
        line, column = words[2].split('.')
        out.append((header, key, line, column))
    return out


def tables():
    """The registry by line table: (line, column, [(header, key), ...]) in the registry's order. One
    line table may hold the lines of several headers (the money lines of receipts, payments and
    transfers), always naming its header by the same column."""
    out = {}
    for header, key, line, column in registry():
        if line in out and out[line][0] != column:
            raise SystemExit(f'{line}: names its header by {out[line][0]} and by {column}')
        out.setdefault(line, (column, []))[1].append((header, key))
    return [(line, column, heads) for line, (column, heads) in out.items()]


def described(heads):
    """The headers as the comments name them: "收款单 (SaleSettleMaster)", several joined."""
    names = [f'{KIND_NAMES[key.upper()]} ({header})' for header, key in heads]
    return ' or '.join([', '.join(names[:-1]), names[-1]]) if len(names) > 1 else names[0]


def pg(line, column, heads):
    return (f"-- The lines of an audited {described(heads)} stay as its audit booked them: a row of {line}\n"
            f"-- under an audited header is neither added, changed nor deleted off the audit road\n"
            f"-- ({line}_AuditedLines, bill_lines_guard).\n"
            f"create trigger {line}_AuditedLines before insert or update or delete on {line}\n"
            f"    for each row execute function {line}_AuditedLines();\n")


def pg_function(line, column, heads):
    check = "exists (select 1 from {header} h where h.{key} in (%s, trim(%s)) and coalesce(h.fbitIsCheck, 0) <> 0)"
    tests = {}
    for bill, cond in (('old_bill', "    if trim(coalesce(old_bill, '')) <> ''\n"),
                       ('new_bill', "    if trim(coalesce(new_bill, '')) <> '' and new_bill is distinct from old_bill\n")):
        # One test per header the table's lines belong to: the number names at most one of them.
        tests[bill] = ''.join(f"{cond}       and {check.format(header=header, key=key) % (bill, bill)} then\n"
                              f"        perform bill_lines_guard('{key}', {bill}, TG_OP);\n"
                              f"    end if;\n" for header, key in heads)
    if len(heads) == 1:
        whose = (f"the lines of a {KIND_NAMES[heads[0][1].upper()]}\n"
                 f"-- ({heads[0][0]}): a row of {line} under an audited header is neither added, changed nor deleted\n")
    else:
        whose = (f"the lines of several bills, each row\n"
                 f"-- under the header its number names ({described(heads)}): a row of\n"
                 f"-- {line} under an audited header is neither added, changed nor deleted\n")
    return (f"-- The trigger function of {line}_AuditedLines, the guard of {whose}"
            f"-- off the audit road; a changed row is checked under its old header and, moved, under its new\n"
            f"-- one (bill_lines_guard says the refusal). The row's {column} is read as a column and the header\n"
            f"-- is asked by a statement planned once, so a statement writing many lines pays for neither a\n"
            f"-- conversion of each row nor a statement made for it. Made from database/tables/bill_lines.txt\n"
            f"-- by scripts/bill_line_guards.py.\n"
            f"create or replace function {line}_AuditedLines() returns trigger as $$\n"
            f"declare\n"
            f"    old_bill {line}.{column}%type;\n"
            f"    new_bill {line}.{column}%type;\n"
            f"begin\n"
            f"    if audit_road() then\n"
            f"        return case when TG_OP = 'DELETE' then old else new end;\n"
            f"    end if;\n"
            f"    if TG_OP <> 'INSERT' then\n"
            f"        old_bill := old.{column};\n"
            f"    end if;\n"
            f"    if TG_OP <> 'DELETE' then\n"
            f"        new_bill := new.{column};\n"
            f"    end if;\n"
            + tests['old_bill'] + tests['new_bill'] +
            f"    return case when TG_OP = 'DELETE' then old else new end;\n"
            f"end\n"
            f"$$ language plpgsql;\n")


def sqlite(line, column, heads, suffix):
    event, what, rows = {
        '_AuditedLines': ('insert', '增加', ['new']),
        '_AuditedLinesEdit': ('update', '修改', ['old', 'new']),
        '_AuditedLinesDelete': ('delete', '删除', ['old']),
    }[suffix]
    head = (f"-- The lines of an audited {described(heads)} stay as its audit booked them: a row of {line}\n"
            f"-- under an audited header is not {dict(insert='added', update='changed', delete='deleted')[event]}"
            f" off the audit road (audit_road(), opened by the audits\n"
            f"-- and the follow-ups that write back into a source bill's lines).\n"
            f"create trigger {line}{suffix} before {event} on {line}\n"
            f"when not audit_road()\nbegin\n")
    body = ''
    for header, key in heads:
        name = KIND_NAMES[key.upper()]
        for r in rows:
            body += (f"    select raise_refusal('[BILL_LINES_AUDITED] {name}:' || trim(h.{key}) || '已审核,不能{what}明细')\n"
                     f"      from {header} h\n"
                     f"     where h.{key} in ({r}.{column}, trim({r}.{column})) and coalesce(h.fbitIsCheck, 0) <> 0;\n")
    return head + body + 'end;\n'


def files():
    out = {}
    for line, column, heads in tables():
        out[TRIGGERS / f'{line}_AuditedLines.pg.sql'] = pg(line, column, heads)
        out[FUNCTIONS / f'{line}_AuditedLines.sql'] = pg_function(line, column, heads)
        for s in SUFFIXES:
            out[TRIGGERS / f'{line}{s}.sqlite.sql'] = sqlite(line, column, heads, s)
    return out


def main():
    check = '--check' in sys.argv[1:]
    wanted = files()
    bad = []
    for path, text in wanted.items():
        if path.exists() and path.read_text(encoding='utf-8') == text:
            continue
        if check:
            bad.append(f'{path.name}: differs from the registry')
        else:
            path.write_text(text, encoding='utf-8')
    made = re.compile(r'^(\w+?)(' + '|'.join(SUFFIXES) + r')\.(pg\.|sqlite\.)?sql$')
    for folder in (TRIGGERS, FUNCTIONS):
        for path in sorted(folder.glob('*_AuditedLines*.sql')):
            if made.match(path.name) and path not in wanted:
                if check:
                    bad.append(f'{path.name}: names a line table the registry does not list')
                else:
                    path.unlink()
    for b in bad:
        print(b, file=sys.stderr)
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
