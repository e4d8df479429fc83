-- Binds the content staged in this user's connection session to the saved order, inside the
-- save's transaction, after its lines are written. Each order line that came from a quotation
-- line (fstr3, fdbl4) for which content is staged gets that content in place of its own;
-- content of line numbers the order no longer has, or that names another source than its
-- line, is dropped; the session's staging is
-- cleared. BJD is not used: every line names its own source.
create or replace function SP_Sale_Opr_UpYWDGx(BJD varchar, YWD varchar, UID varchar, out return_value integer) as $$
declare
    sess varchar := order_content_session();
    no varchar := trim(SP_Sale_Opr_UpYWDGx.YWD);
    l record;
begin
    for l in select d.fintOrder::text as xh, d.fstr3 as src, trim(to_char(d.fdbl4, 'FM999999990')) as srcxh
               from OperationDetail d
              where d.YWD = no and coalesce(d.fstr3, '') <> ''
                and exists (select 1 from Sale_YWDControlGx s where s.YWD = '' and s.fstrUserId = UID
                               and s.fstrSession = sess and s.fstrBJD = d.fstr3
                               and s.fstrBJDXh = trim(to_char(d.fdbl4, 'FM999999990')))
    loop
        delete from Sale_YWDControlGx c where c.YWD = no and c.fstrYWDXh = l.xh;
        delete from Sale_YWDGx g where g.YWD = no and g.fstrYWDXh = l.xh;
        insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj, Fstr1, Fstr2, fstr3, fstr4, fstr5, fstr6, fstr7, fstr8,
               fstrMatId, fstrMatNAME, Fbit1, fbitYb, fbit2, fbit3, fbit4, Fdbl1, Fdbl2, fdbl3, fdbl4, fdbl5, fdbl6,
               fdbl7, fdbl8, fdbl9, fdbl10, fdbl11, fdbl12, fdbl13, fdbl14, fdbl15, fdbl16, fdbl17, fdbl18,
               fdblYsQty1, fdblYsQty2, fdblYsQty3, fdblYsQty4, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4,
               fdblMatQty5, fdblMatQty6, fdblMatQty7, fdblMatQty8, fdblMatQty9, fstrMemo, fstrBJD, fstrBJDXh)
        select no, l.xh, fstrBj, Fstr1, Fstr2, fstr3, fstr4, fstr5, fstr6, fstr7, fstr8,
               fstrMatId, fstrMatNAME, Fbit1, fbitYb, fbit2, fbit3, fbit4, Fdbl1, Fdbl2, fdbl3, fdbl4, fdbl5, fdbl6,
               fdbl7, fdbl8, fdbl9, fdbl10, fdbl11, fdbl12, fdbl13, fdbl14, fdbl15, fdbl16, fdbl17, fdbl18,
               fdblYsQty1, fdblYsQty2, fdblYsQty3, fdblYsQty4, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4,
               fdblMatQty5, fdblMatQty6, fdblMatQty7, fdblMatQty8, fdblMatQty9, fstrMemo, fstrBJD, fstrBJDXh
          from Sale_YWDControlGx s
         where s.YWD = '' and s.fstrUserId = UID and s.fstrSession = sess and s.fstrBJD = l.src and s.fstrBJDXh = l.srcxh;
        insert into Sale_YWDGx (YWD, fstrYWDXh, fintOrder, fstrBj, fstrGx, fstrStyle, fstr4, FstrMemo, fbitLl,
               fstrProductId, fstrProductName, fstrProductStyle, fdbl1, fstr1, fstr2, fstr3, fdbl2, fdbl3, fdbl4,
               fstrBJD, fstrBJDXh)
        select no, l.xh, fintOrder, fstrBj, fstrGx, fstrStyle, fstr4, FstrMemo, fbitLl,
               fstrProductId, fstrProductName, fstrProductStyle, fdbl1, fstr1, fstr2, fstr3, fdbl2, fdbl3, fdbl4,
               fstrBJD, fstrBJDXh
          from Sale_YWDGx s
         where s.YWD = '' and s.fstrUserId = UID and s.fstrSession = sess and s.fstrBJD = l.src and s.fstrBJDXh = l.srcxh
         order by s.fintOrder, s.fintID;
    end loop;
    -- A line now taken from another quotation line (a pull again replaces every line) keeps
    -- nothing of the content its number held from the source it had before.
    delete from Sale_YWDControlGx c using OperationDetail d
     where c.YWD = no and d.YWD = no and c.fstrYWDXh = d.fintOrder::text
       and trim(coalesce(c.fstrBJD, '')) <> ''
       and (trim(coalesce(c.fstrBJD, '')), trim(coalesce(c.fstrBJDXh, '')))
           is distinct from (trim(coalesce(d.fstr3, '')), coalesce(trim(to_char(d.fdbl4, 'FM999999990')), ''));
    delete from Sale_YWDGx g using OperationDetail d
     where g.YWD = no and d.YWD = no and g.fstrYWDXh = d.fintOrder::text
       and trim(coalesce(g.fstrBJD, '')) <> ''
       and (trim(coalesce(g.fstrBJD, '')), trim(coalesce(g.fstrBJDXh, '')))
           is distinct from (trim(coalesce(d.fstr3, '')), coalesce(trim(to_char(d.fdbl4, 'FM999999990')), ''));
    delete from Sale_YWDControlGx c where c.YWD = no
       and c.fstrYWDXh not in (select d.fintOrder::text from OperationDetail d where d.YWD = no);
    delete from Sale_YWDGx g where g.YWD = no
       and g.fstrYWDXh not in (select d.fintOrder::text from OperationDetail d where d.YWD = no);
    delete from Sale_YWDControlGx s where s.YWD = '' and s.fstrUserId = UID and s.fstrSession = sess;
    delete from Sale_YWDGx s where s.YWD = '' and s.fstrUserId = UID and s.fstrSession = sess;
    return_value := 0;
end
$$ language plpgsql;
