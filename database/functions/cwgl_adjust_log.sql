-- The log of the open-item hand changes records the basis in force (the receipts' setting on
-- the side "应收", the payments' on the side "应付"): a change of an opening figure moves that
-- basis's opening only. The rows logged before it took the basis of today's setting, the only
-- one known.
create or replace function cwgl_adjust_log(side varchar, stype varchar, cid varchar, djh varchar, p_old numeric, p_new numeric,
                                           makedate varchar, person varchar) returns void as $$
begin
    insert into Cwgl_AlterWqLog (fstrSide, fstrSourceType, fstrPartyID, fstrBillNo, fdblOld, fdblNew, fdatMakeDate,
                                 fstrUser, fdatLogged, fstrBasis)
    values (side, stype, cid, djh, p_old, p_new, coalesce(nullif(trim(makedate), '')::date, current_date),
            coalesce(nullif(trim(person), ''), session_user), localtimestamp(0),
            case when side = '应付' then cwgl_payment_basis() else cwgl_receipt_basis() end);
end
$$ language plpgsql;
