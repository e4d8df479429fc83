-- One sample card per printed item: every reader takes an item's first card, so the later cards of
-- an item were never shown. They are kept, pictures included, in Base_CpNameDetail1_Kept (the
-- card's columns as they stood) rather than lost, and the item's card becomes unique.
-- Statements end with a semicolon at the end of a line (see ../README.md).
create table Base_CpNameDetail1_Kept (
    fintID           integer primary key,
    fstrCpid         varchar(50),
    fimg             bytea,
    fstr1            varchar(50),
    fstr2            varchar(50),
    fstr3            varchar(50),
    fstr4            varchar(50),
    fstr5            varchar(50),
    fdbl1            numeric(18,4),
    fdbl2            numeric(18,4),
    fstrCpName       varchar(50),
    fstrCustomerid   varchar(50),
    fstrCustomerName varchar(50),
    fstrCpStyle      varchar(50),
    fdbl3            numeric(18,4),
    fdbl4            numeric(18,4),
    fdatMakedate     timestamp(0),
    fstrMakePerson   varchar(50),
    fstrGx           varchar(500),
    fdatSydate       timestamp(0),
    fstrMatid        varchar(500),
    fstrMatName      varchar(500)
);
insert into Base_CpNameDetail1_Kept (fintID, fstrCpid, fimg, fstr1, fstr2, fstr3, fstr4, fstr5, fdbl1, fdbl2, fstrCpName,
       fstrCustomerid, fstrCustomerName, fstrCpStyle, fdbl3, fdbl4, fdatMakedate, fstrMakePerson, fstrGx, fdatSydate,
       fstrMatid, fstrMatName)
select fintID, fstrCpid, fimg, fstr1, fstr2, fstr3, fstr4, fstr5, fdbl1, fdbl2, fstrCpName, fstrCustomerid,
       fstrCustomerName, fstrCpStyle, fdbl3, fdbl4, fdatMakedate, fstrMakePerson, fstrGx, fdatSydate, fstrMatid, fstrMatName
  from Base_CpNameDetail1
 where exists (select 1 from Base_CpNameDetail1 o
                where o.fstrCpid = Base_CpNameDetail1.fstrCpid and o.fintID < Base_CpNameDetail1.fintID);
delete from Base_CpNameDetail1 where fintID in (select fintID from Base_CpNameDetail1_Kept);
drop index Base_CpNameDetail1_Item;
create unique index Base_CpNameDetail1_Item on Base_CpNameDetail1 (fstrCpid);
