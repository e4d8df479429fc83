-- The common fee bills made in [s, e) (README.md, Ticket profit, Common fees). The lines of the
-- requisitions and outsourcing receipts of the range are read together, and the tickets they name
-- are looked up once as a set.
create or replace function cwgl_common_fee_bills(s timestamp, e timestamp)
returns table (DJH varchar, FstrFeeName varchar, FDBLMONEY numeric, fstrMemo varchar, fstrMakePerson varchar,
               fdatmakedate timestamp) as $$
    select b.DJH::varchar, b.FstrFeeName::varchar, b.FDBLMONEY, b.fstrMemo::varchar, b.fstrMakePerson::varchar,
           b.fdatMakeDate::timestamp
      from Cwgl_CommonFeeBills b
     where b.fdatMakeDate >= s and b.fdatMakeDate < e;
$$ language sql stable set jit = off;
