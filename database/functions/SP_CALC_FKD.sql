-- Audit ("1") and un-audit ("0") of a payment: as SP_CALC_SKD, on StockSettleMaster (state
-- fstrManualID), with the money lines' CwOutMoney, the payables basis, the state text
-- fstrPaymentMode and the bills payable: each money line on "应付票据" whose number is not held
-- yet becomes a bill held.
create or replace function SP_CALC_FKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
    select a.returnstr, a.return_value from cwgl_settle_audit('FKD', flag, kjqj, djh, checkperson, checkdate) a;
$$ language sql;
