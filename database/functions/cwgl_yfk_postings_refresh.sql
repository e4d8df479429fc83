-- Works the stored postings of the source rows named again, on both bases: those of source src
-- with the keys given (bill numbers; trimmed supplier codes for "INIT"), every row of the source
-- when keys is null. What cwgl_yfk_rows gives for them now, with an amount, replaces what was
-- stored (a posting of nothing moves no balance). The statements keep one plan for any source and
-- keys: each branch of the postings view is skipped by its kind or read through its bill number's
-- index, so a bill's audit pays an index look-up per branch, not a plan of the whole view.
create or replace function cwgl_yfk_postings_refresh(src varchar, keys varchar[]) returns void as $$
declare
    basis varchar;
    kinds varchar[] := cwgl_yfk_posting_kinds(src);
begin
    -- A row that gives no posting of the source (a receivables log row) names no key.
    keys := array_remove(keys, null);
    if cardinality(keys) = 0 then
        return;
    end if;
    if keys is null then
        delete from Cwgl_YfkPosting s where s.fstrSource = src;
    else
        delete from Cwgl_YfkPosting s where s.fstrSource = src and s.fstrKey = any(keys);
    end if;
    foreach basis in array array['采购入库', '采购发票']::varchar[]
    loop
        if keys is null or src in ('INIT', 'LOG') then
            -- Openings by supplier, the log's rows by bill number, or everything: the receipts'
            -- branch (its kind is worked per row) is read whole, a few milliseconds on ten years,
            -- paid only by a hand change or an opening's edit.
            insert into Cwgl_YfkPosting (fstrBasis, fstrSource, fstrKey, fstrSupplyID, fdatMakeDate, fdblAmount)
            select basis, src, k.key, r.fstrSupplyID, r.fdatMakeDate, r.fdblAmount
              from cwgl_yfk_rows(basis) r
             cross join lateral (select case when src = 'INIT' then r.fstrSupplyID
                                             else coalesce(r.fstrBillNo, '') end as key) k
             where r.fstrKind = any(kinds) and r.fdblAmount <> 0 and (keys is null or k.key = any(keys));
        else
            insert into Cwgl_YfkPosting (fstrBasis, fstrSource, fstrKey, fstrSupplyID, fdatMakeDate, fdblAmount)
            select basis, src, r.fstrBillNo, r.fstrSupplyID, r.fdatMakeDate, r.fdblAmount
              from cwgl_yfk_rows(basis) r
             where r.fstrKind = any(kinds) and r.fdblAmount <> 0 and r.fstrBillNo = any(keys);
        end if;
    end loop;
end
$$ language plpgsql set plan_cache_mode = force_generic_plan;
