-- The document an advance line is matched to: a delivery note or sales invoice (receipts), a
-- purchase invoice or purchase receipt (payments). Null when the number names none.
create or replace function cwgl_matched_kind(side varchar, no varchar) returns varchar as $$
begin
    if trim(coalesce(no, '')) = '' then
        return null;
    end if;
    if side = 'SKD' then
        if exists (select 1 from OWarehouseMaster where CKD = trim(no)) then
            return 'CKD';
        elsif exists (select 1 from SaleBillMaster where SSD = trim(no)) then
            return 'SSD';
        end if;
    else
        if exists (select 1 from Cggl_CgglFareMaster where CFD = trim(no)) then
            return 'CFD';
        elsif exists (select 1 from IWarehouseMaster where RKD = trim(no)) then
            return 'RKD';
        end if;
    end if;
    return null;
end
$$ language plpgsql stable;
