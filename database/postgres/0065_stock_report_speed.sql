-- Speed of two server pieces over years of stock movements (see ../README.md, 0065).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- A requisition's serial: the highest stored serial of its kind is looked for only while the kind
-- has no counter row yet; afterwards the counter alone numbers it (as in 0027, which scanned every
-- requisition of the kind at each save).
create or replace function DrawMatMaster_Serial() returns trigger as $$
declare
    n integer;
    kind varchar := coalesce(NEW.fstrManualID, '');
begin
    if coalesce(trim(NEW.fstr1), '') <> '' then
        return NEW;
    end if;
    if not exists (select 1 from DrawMatSerial where fstrManualID = kind) then
        insert into DrawMatSerial (fstrManualID, fintNext)
        select kind, coalesce(max(cast(fstr1 as bigint)) + 1, 0)
          from DrawMatMaster
         where coalesce(fstrManualID, '') = kind and fstr1 ~ '^[0-9]{1,18}$'
        on conflict (fstrManualID) do nothing;
    end if;
    update DrawMatSerial set fintNext = fintNext + 1 where fstrManualID = kind returning fintNext - 1 into n;
    NEW.fstr1 := right('000000' || n::text, greatest(6, length(n::text)));
    return NEW;
end
$$ language plpgsql;

-- The in/out/balance report (as in 0060), its movements read once: the kind of each movement is
-- worked out in one pass with the material returns joined, not looked up again inside every sum.
create or replace function SP_Kcgl_Rpt_CKZ(STARTDATE timestamp, ENDDATE timestamp, IPID varchar default '',
                                            PType varchar default '')
returns table (fstrproductid varchar, fstrProductName text, fstrProductstyle varchar, fstrProductUnit text,
               fstrshowunit text, fstrdefine varchar, qcjs numeric, qcsl numeric, rkdjs numeric, rkd numeric,
               riwjs numeric, riw numeric, lldjs numeric, lld numeric, tldjs numeric, tld numeric,
               qmjs numeric, qmsl numeric) as $$
    with led as materialized (
        select v.fstrProductID, v.fstrProductStyle, v.fstrDefine, v.fdblSl, v.fdblJs, v.fstrUnit,
               case when v.fdatDate < cast(STARTDATE as date) then 'QC'
                    when v.fstrBillType = 'LLD' then
                        case when coalesce(r.fbitRedOrBlue, 0) <> 0 then 'TLD' else 'LLD' end
                    when v.fstrBillType in ('RKD', 'RIW') then v.fstrBillType
                    else 'OTHER' end as kind
          from Kcgl_StockLedger_View v
          join Product p on p.fstrProductID = v.fstrProductID
          left join DrawMatMaster r on v.fstrBillType = 'LLD' and r.LLD = v.fstrBillNo
         where v.fdatDate < cast(ENDDATE as date) + 1
           and (coalesce(IPID, '') = '' or v.fstrProductID = trim(IPID))
           and (coalesce(PType, '') = '' or p.fstrParentProduct like PType || '%')
    )
    select l.fstrProductID::varchar, max(p.fstrProductName), l.fstrProductStyle::varchar, max(p.fstrProductUnit),
           coalesce(max(nullif(l.fstrUnit, '')), max(p.fstrProductUnit)), l.fstrDefine::varchar,
           sum(case when kind = 'QC' then l.fdblJs else 0 end), sum(case when kind = 'QC' then l.fdblSl else 0 end),
           sum(case when kind = 'RKD' then l.fdblJs else 0 end), sum(case when kind = 'RKD' then l.fdblSl else 0 end),
           -sum(case when kind = 'RIW' then l.fdblJs else 0 end), -sum(case when kind = 'RIW' then l.fdblSl else 0 end),
           -sum(case when kind = 'LLD' then l.fdblJs else 0 end), -sum(case when kind = 'LLD' then l.fdblSl else 0 end),
           sum(case when kind = 'TLD' then l.fdblJs else 0 end), sum(case when kind = 'TLD' then l.fdblSl else 0 end),
           sum(l.fdblJs), sum(l.fdblSl)
      from led l join Product p on p.fstrProductID = l.fstrProductID
     group by l.fstrProductID, l.fstrProductStyle, l.fstrDefine
    having sum(case when kind = 'QC' then abs(l.fdblSl) + abs(l.fdblJs) else 0 end) <> 0
        or bool_or(kind <> 'QC')
     order by 1, 3, 6
$$ language sql stable;
