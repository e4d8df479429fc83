#!/usr/bin/env python3
"""Writes the line guards of the audited bills from database/tables/bill_lines.txt: for every line
table there, on PostgreSQL database/functions/<line>_AuditedLines.sql (the table's trigger function,
which reads the column naming the header straight from the row and asks the header by a statement
of its own) and database/triggers/<line>_AuditedLines.pg.sql (one trigger calling it), and, for
SQLite, <line>_AuditedLines (insert), <line>_AuditedLinesEdit (change) and <line>_AuditedLinesDelete
(delete). --check writes nothing and fails when a file differs from what the registry makes, or a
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


def pg(header, key, line, column):
    name = KIND_NAMES[key.upper()]
    return (f"-- The lines of an audited {name} ({header}) stay as its audit booked them: a row of {line}\n"
            f"-- under an audited header is neither added, changed nor deleted off the audit road\n"
            f"-- ({line}_AuditedLines, bill_lines_guard).\n"
            f"create trigger {line}_AuditedLines before insert or update or delete on {line}\n"
            f"    for each row execute function {line}_AuditedLines();\n")


def pg_function(header, key, line, column):
    name = KIND_NAMES[key.upper()]
    check = (f"exists (select 1 from {header} h where h.{key} in (%s, trim(%s)) and coalesce(h.fbitIsCheck, 0) <> 0)")
    return (f"-- The trigger function of {line}_AuditedLines, the guard of the lines of a {name}\n"
            f"-- ({header}): a row of {line} under an audited header is neither added, changed nor deleted\n"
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
            f"    if trim(coalesce(old_bill, '')) <> ''\n"
            f"       and {check % ('old_bill', 'old_bill')} then\n"
            f"        perform bill_lines_guard('{key}', old_bill, TG_OP);\n"
            f"    end if;\n"
            f"    if trim(coalesce(new_bill, '')) <> '' and new_bill is distinct from old_bill\n"
            f"       and {check % ('new_bill', 'new_bill')} then\n"
            f"        perform bill_lines_guard('{key}', new_bill, TG_OP);\n"
            f"    end if;\n"
            f"    return case when TG_OP = 'DELETE' then old else new end;\n"
            f"end\n"
            f"$$ language plpgsql;\n")


def sqlite(header, key, line, column, suffix):
    name = KIND_NAMES[key.upper()]
    event, what, rows = {
        '_AuditedLines': ('insert', '增加', ['new']),
        '_AuditedLinesEdit': ('update', '修改', ['old', 'new']),
        '_AuditedLinesDelete': ('delete', '删除', ['old']),
    }[suffix]
    head = (f"-- The lines of an audited {name} ({header}) stay as its audit booked them: a row of {line}\n"
            f"-- under an audited header is not {dict(insert='added', update='changed', delete='deleted')[event]}"
            f" off the audit road (audit_road(), opened by the audits\n"
            f"-- and the follow-ups that write back into a source bill's lines).\n"
            f"create trigger {line}{suffix} before {event} on {line}\n"
            f"when not audit_road()\nbegin\n")
    body = ''
    for r in rows:
        body += (f"    select raise_refusal('[BILL_LINES_AUDITED] {name}:' || trim(h.{key}) || '已审核,不能{what}明细')\n"
                 f"      from {header} h\n"
                 f"     where h.{key} in ({r}.{column}, trim({r}.{column})) and coalesce(h.fbitIsCheck, 0) <> 0;\n")
    return head + body + 'end;\n'


def files():
    out = {}
    for header, key, line, column in registry():
        out[TRIGGERS / f'{line}_AuditedLines.pg.sql'] = pg(header, key, line, column)
        out[FUNCTIONS / f'{line}_AuditedLines.sql'] = pg_function(header, key, line, column)
        for s in SUFFIXES:
            out[TRIGGERS / f'{line}{s}.sqlite.sql'] = sqlite(header, key, line, column, s)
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
