-- Documents on the server: the numbering function Getmaxdjh and the frame
-- shared by the audit functions (their tables are in ../tables/).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The form of a bill type number on a day: the leading characters with the
-- period part, and the width of the serial. The table of forms and the
-- reasons are in postgres/README.md. The option rows YbszCbm46 to YbszCbm50
-- choose the period part of five types.
create function bill_number_form(p_type varchar, p_day date, out prefix varchar, out serial_width integer) as $$
declare
    t varchar := upper(trim(p_type));
    lead varchar;
    opt varchar;
    form varchar;
begin
    lead := case t when 'YWD' then '3' when 'ROW' then '5' when 'SOD' then '2'
                   when 'RIW' then '6' when 'GZD' then '4' else t end;
    opt := case t when 'BGJ' then 'YbszCbm46' when 'YWD' then 'YbszCbm47' when 'GZD' then 'YbszCbm48'
                  when 'CKD' then 'YbszCbm49' when 'SOD' then 'YbszCbm50' else null end;
    form := 'M';
    if opt is not null then
        select case trim(coalesce(c.CodeRuls, ''))
                   when '年+月+日+流水号' then 'D' when '年+流水号' then 'Y' else 'M' end
          into form from CodeRuls c where c.ProjName = opt;
        form := coalesce(form, 'M');
    end if;
    if t = 'SOD' then
        prefix := lead || case form when 'D' then to_char(p_day, 'YYMMDD') when 'Y' then to_char(p_day, 'YYYY')
                                    else to_char(p_day, 'YYMM') end;
        serial_width := case form when 'D' then 3 else 5 end;
    elsif length(lead) = 1 then
        prefix := lead || case form when 'D' then to_char(p_day, 'YYYYMMDD') when 'Y' then to_char(p_day, 'YYYY')
                                    else to_char(p_day, 'YYYYMM') end;
        serial_width := 6;
    else
        prefix := lead || case form when 'D' then to_char(p_day, 'YYMMDD') when 'Y' then to_char(p_day, 'YYYY')
                                    else to_char(p_day, 'YYYYMM') end;
        serial_width := case form when 'Y' then 8 else 6 end;
    end if;
end
$$ language plpgsql stable;

-- The next number of a bill type. The counter row is locked by the update,
-- so two workstations never receive the same number; a number drawn and not
-- saved is skipped.
create function Getmaxdjh(djlx varchar, inout maxdjh varchar default null, p_day date default null,
                          out return_value integer) as $$
declare
    t varchar := upper(trim(djlx));
    f record;
    s integer;
begin
    if t is null or t = '' or length(t) > 3 then
        raise exception '[BILL_TYPE] 单据类型不正确: %', coalesce(djlx, '');
    end if;
    f := bill_number_form(t, coalesce(p_day, current_date));
    insert into Base_BillCounter (fstrBillType, fstrPeriod, fintSerial) values (t, f.prefix, 0)
        on conflict (fstrBillType, fstrPeriod) do nothing;
    update Base_BillCounter set fintSerial = fintSerial + 1
     where fstrBillType = t and fstrPeriod = f.prefix
    returning fintSerial into s;
    if length(s::text) > f.serial_width then
        raise exception '[BILL_NUMBERS_USED] 本期%单据的编号已用完', t;
    end if;
    maxdjh := f.prefix || lpad(s::text, f.serial_width, '0');
    return_value := 0;
end
$$ language plpgsql;

-- The frame of every audit function SP_CALC_ plus a bill-type code. It sets
-- (flag 1) or clears (flag 0) the audit flag, the checker, the check date and
-- the state column of one bill, only when the bill is in the other state,
-- and answers 0 when it changed the bill, 1 when nothing was done. The
-- names of table and columns come from the calling function, never from a
-- user, written as unquoted names are (folded to lower case); values are
-- bound.
create function audit_bill(p_master varchar, p_key varchar, p_state varchar, p_flag varchar, p_djh varchar,
                           p_person varchar, p_date timestamp, p_closed_state varchar default '已审核')
    returns integer as $$
declare
    n integer;
    m varchar := lower(p_master);
    k varchar := lower(p_key);
    st varchar := lower(p_state);
begin
    if p_flag = '1' then
        execute format('update %I set fbitIsCheck = 1, fstrCheckPerson = $1, fdatCheckDate = $2, %I = $3 '
                       || 'where %I = $4 and coalesce(fbitIsCheck, 0) = 0', m, st, k)
            using p_person, p_date, p_closed_state, p_djh;
    elsif p_flag = '0' then
        execute format('update %I set fbitIsCheck = 0, %I = $1 where %I = $2 and coalesce(fbitIsCheck, 0) <> 0',
                       m, st, k)
            using '未定', p_djh;
    else
        raise exception '[AUDIT_FLAG] 审核标志不正确: %', coalesce(p_flag, '');
    end if;
    get diagnostics n = row_count;
    return case when n = 1 then 0 else 1 end;
end
$$ language plpgsql;
