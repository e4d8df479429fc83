-- Stages the parts (BJDControlGx) and process rows (BJDYqGx) of quotation line BJDXH of quotation
-- BJD for order line YWDXH of the order that user UID is making in this connection session.
-- Staging of that source and staging under that order line in this session are replaced (one
-- unsaved order per session: an earlier staging under the same line belongs to an order the user
-- abandoned or is replacing); the staging of ended sessions is swept first. The order's save binds
-- the staging to its number (SP_Sale_Opr_UpYWDGx). BGJDetail.Fdbl1 is left to the order's audit.
-- A row's remark longer than the order row's remark column keeps its first 100 characters.
create or replace function SP_Sale_Opr_BJDToYWD(BJD varchar, BJDXH varchar, UID varchar, YWDXH varchar,
                                                out return_value integer) as $$
declare
    sess varchar := order_content_session();
    src varchar := trim(coalesce(BJD, ''));
    srcxh varchar := trim(coalesce(BJDXH, ''));
    xh varchar := trim(coalesce(YWDXH, ''));
    who varchar := trim(coalesce(UID, ''));
begin
    delete from Sale_YWDControlGx s where s.YWD = '' and s.fstrSession <> sess and order_content_session_ended(s.fstrSession);
    delete from Sale_YWDGx s where s.YWD = '' and s.fstrSession <> sess and order_content_session_ended(s.fstrSession);
    delete from Sale_YWDControlGx s
     where s.YWD = '' and s.fstrSession = sess and s.fstrUserId = who
       and ((s.fstrBJD = src and s.fstrBJDXh = srcxh) or s.fstrYWDXh = xh);
    delete from Sale_YWDGx s
     where s.YWD = '' and s.fstrSession = sess and s.fstrUserId = who
       and ((s.fstrBJD = src and s.fstrBJDXh = srcxh) or s.fstrYWDXh = xh);
    insert into Sale_YWDControlGx (YWD, fstrYWDXh, fstrBj, Fstr1, Fstr2, fstr3, fstr4, fstr5, fstr6, fstr7, fstr8,
           fstrMatId, fstrMatNAME, Fbit1, fbitYb, fbit2, fbit3, fbit4, Fdbl1, Fdbl2, fdbl3, fdbl4, fdbl5, fdbl6,
           fdbl7, fdbl8, fdbl9, fdbl10, fdbl11, fdbl12, fdbl13, fdbl14, fdbl15, fdbl16, fdbl17, fdbl18,
           fdblYsQty1, fdblYsQty2, fdblYsQty3, fdblYsQty4, fdblMatQty1, fdblMatQty2, fdblMatQty3, fdblMatQty4,
           fdblMatQty5, fdblMatQty6, fdblMatQty7, fdblMatQty8, fdblMatQty9, fstrMemo, fstrUserId, fstrSession,
           fstrBJD, fstrBJDXh)
    select '', xh, c.fstrBj, c.Fstr1, c.Fstr2, c.fstr3, c.fstr4, c.fstr5, c.fstr6, c.fstr7, c.fstr8,
           c.fstrMatId, c.fstrMatNAME, c.Fbit1, c.fbitYb, c.fbit2, c.fbit3, c.fbit4, c.Fdbl1, c.Fdbl2, c.fdbl3, c.fdbl4,
           c.fdbl5, c.fdbl6, c.fdbl7, c.fdbl8, c.fdbl9, c.fdbl10, c.fdbl11, c.fdbl12, c.fdbl13, c.fdbl14, c.fdbl15,
           c.fdbl16, c.fdbl17, c.fdbl18, c.fdblYsQty1, c.fdblYsQty2, c.fdblYsQty3, c.fdblYsQty4, c.fdblMatQty1,
           c.fdblMatQty2, c.fdblMatQty3, c.fdblMatQty4, c.fdblMatQty5, c.fdblMatQty6, c.fdblMatQty7, c.fdblMatQty8,
           c.fdblMatQty9, c.fstrMemo, who, sess, src, srcxh
      from BJDControlGx c
     where c.BGJ = src and c.fstrBjdXh = srcxh
     order by c.fstrBj;
    insert into Sale_YWDGx (YWD, fstrYWDXh, fintOrder, fstrBj, fstrGx, fstrStyle, fstr4, FstrMemo, fstrUserId,
           fstrSession, fstrBJD, fstrBJDXh)
    select '', xh, g.FintOrder, g.fstrBj, g.fstrGx, g.FstrStyle, g.fstr2, left(g.fstrbz, 100), who, sess, src, srcxh
      from BJDYqGx g
     where g.BGJ = src and g.fstrBjdXh = srcxh
     order by g.FintOrder, g.fintID;
    return_value := 0;
end
$$ language plpgsql;
