-- Prepares the selection rows of one user in one session and returns them in catalogue order
-- (gxOrder, the printing row at 5; processes without a numeric order last, as inserted: the
-- prepress processes, then the post-press processes). Rows of the
-- same user in other sessions are left alone unless they are older than a day: a selection is
-- read right after its showing, so such rows belong to sessions that have ended. The result
-- carries fintID, so the picker writes its ticks and variants back into SelGx.
create or replace function SP_SCGL_Opr_InitSelGx(Uid varchar, SessionKey varchar)
returns setof SelGx as $$
declare
    u numeric(18,4) := cast(nullif(trim(Uid), '') as numeric(18,4));
begin
    delete from SelGx s
     where s.Fdbl1 = u
       and (s.fstrSession = SessionKey or s.fdatCreated is null or s.fdatCreated < localtimestamp - interval '1 day');
    insert into SelGx (fstrSession, fstrGxName, Fstrtype, Fbit1, Fdbl1, Fdbl4, fdatCreated)
    select SessionKey, g.fstrGxName, g.fstr1, 0, u, case when length(coalesce(g.gxOrder, g.fstrGxId)) between 1 and 9
                and translate(coalesce(g.gxOrder, g.fstrGxId), '0123456789', '') = ''
               then cast(coalesce(g.gxOrder, g.fstrGxId) as numeric(18,4)) end,
           localtimestamp(0)
      from gxb g
     where length(g.fstrGxId) = 2 and g.fstrGxId <> '99' and g.fstr1 = '印前'
     order by coalesce(g.gxOrder, g.fstrGxId), g.fstrGxId;
    insert into SelGx (fstrSession, fstrGxName, Fstrtype, Fbit1, Fdbl1, Fdbl4, fdatCreated)
    values (SessionKey, '印刷', '印刷', 0, u, 5, localtimestamp(0));
    insert into SelGx (fstrSession, fstrGxName, Fstrtype, Fbit1, Fdbl1, Fdbl4, fdatCreated)
    select SessionKey, g.fstrGxName, g.fstr1, 0, u, case when length(coalesce(g.gxOrder, g.fstrGxId)) between 1 and 9
                and translate(coalesce(g.gxOrder, g.fstrGxId), '0123456789', '') = ''
               then cast(coalesce(g.gxOrder, g.fstrGxId) as numeric(18,4)) end,
           localtimestamp(0)
      from gxb g
     where length(g.fstrGxId) = 2 and g.fstrGxId <> '99' and g.fstr1 = '印后'
     order by coalesce(g.gxOrder, g.fstrGxId), g.fstrGxId;
    return query select * from SelGx s where s.Fdbl1 = u and s.fstrSession = SessionKey
                  order by s.Fdbl4 nulls last, s.fintID;
end
$$ language plpgsql;
