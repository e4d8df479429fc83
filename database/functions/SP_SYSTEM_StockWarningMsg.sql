-- The stock warning of a day (message kind "4") for one user who may see the stock warnings
-- (rights item N5 "库存预警"): the materials whose stock at ENDDATE lies below their minimum or
-- above their maximum, one data row each, from which the list opens the warning list. Written
-- once a day per user (fdat1 holds the day), and only when something is out of its limits.
-- Answers the message number, empty when none was written.
create or replace function SP_SYSTEM_StockWarningMsg(p_user varchar, ENDDATE timestamp default null,
                                          Machine varchar default null, out smd varchar) as $$
declare
    d date := coalesce(ENDDATE, localtimestamp)::date;
    r record;
    n_min bigint;
    n_max bigint;
begin
    smd := '';
    select h.IdUser, h.UserName into r from users_holding_right('N5') h where h.IdUser::varchar = trim(coalesce(p_user, ''));
    if not found then
        return;
    end if;
    if exists (select 1 from Base_SendMsgMaster m where m.fstrOwnerID = r.IdUser::varchar and m.fstr5 = '4'
                                                    and m.fdat1 = d) then
        return;
    end if;
    select count(*) filter (where not w.above), count(*) filter (where w.above) into n_min, n_max
      from stock_warning_rows(d) w;
    if n_min + n_max = 0 then
        return;
    end if;
    select g.maxdjh into smd from Getmaxdjh('SMD') g;
    insert into Base_SendMsgMaster (SMD, fstrTitle, fstrFirstGrade, fstrContent, fstr3, fstr5, fdbl1, fdbl2, fdat1,
                                    fstrSendMachine, fstrSendName, fdatSend, fbitSentCopy, fstrOwnerID)
    values (smd, '库存预警', '普通级', '库存不足 ' || n_min || ' 项, 库存超量 ' || n_max || ' 项', left(r.UserName, 50), '4',
            0, 1, d, left(coalesce(Machine, ''), 50), '系统', localtimestamp(0), 0, r.IdUser::varchar);
    insert into Base_SendDataDetail (SMD, fintOrder, fstrSendUserID, fstrSendUser, fstrMingXi, fstr2)
    select smd, row_number() over (order by w.above, w.id, w.style), left(w.id, 50), left(w.name, 50),
           left((case when w.above then '库存超量: ' else '库存不足: ' end) || coalesce(w.name, w.id) || ' '
                || coalesce(nullif(w.style, ''), '-')
                || ' 库存 ' || trim_scale(w.qty) || coalesce(' ' || w.unit, '')
                || (case when w.above then ', 最高 ' else ', 最低 ' end) || trim_scale(w.lim), 200),
           '库存预警'
      from stock_warning_rows(d) w;
end
$$ language plpgsql;
