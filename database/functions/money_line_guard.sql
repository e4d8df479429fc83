-- Refuses, by raising [MONEY_LINE], the audit of a bill whose stored line carries money the bill
-- takes as a fault (money_line_rules): nothing where a line of nothing invoices nothing, below
-- nothing where the bill never credits, or against its quantity's or balance's sign. A line
-- written by another road than the window (an import, a push, a copy, another program) reaches
-- the audit without the window's save having judged it. The first such line is named by the
-- bill's kind and number, the line's number and its name, in the window's words. A remainder
-- under the money's places is nothing. Table and column names come from the rules' table, never
-- from a caller.
create or replace function money_line_guard(p_type varchar, p_djh varchar) returns void as $$
declare
    r record;
    l record;
    sign_expr text;
begin
    select * into r from money_line_rules() x where x.bill_type = upper(trim(p_type));
    if not found then
        return;
    end if;
    sign_expr := case when r.sign_column is null then '0::numeric'
                      else format('coalesce(d.%I, 0)::numeric', lower(r.sign_column)) end;
    execute format('select x.n, x.name, x.fault from (
                        select d.fintOrder as n, d.%1$I::varchar as name,
                               case when abs(v.m) < 0.0000005 then case when $2 then ''nothing'' end
                                    when $3 = ''refused'' and v.m < 0 then ''below''
                                    when $3 = ''against_sign'' and abs(v.s) >= 0.0000005
                                         and ((v.m < 0 and v.s > 0) or (v.m > 0 and v.s < 0)) then ''against''
                               end as fault
                          from %2$I d
                         cross join lateral (select coalesce(d.%3$I, 0)::numeric as m, %4$s as s) v
                         where d.%5$I = $1) x
                    where x.fault is not null
                    order by x.n
                    limit 1',
                   lower(r.name_column), lower(r.detail), lower(r.money), sign_expr, lower(r.bill_type))
       into l using p_djh, r.nothing_refused, r.below;
    if l.fault is not null then
        raise exception '[MONEY_LINE] %:% 第%行(%)%', bill_kind_name(r.bill_type), trim(p_djh), l.n, trim(coalesce(l.name, '')),
            case l.fault when 'nothing' then '金额不能为0' when 'below' then '金额不能小于0'
                         else '金额与' || r.sign_caption || '方向相反' end;
    end if;
end
$$ language plpgsql stable;
