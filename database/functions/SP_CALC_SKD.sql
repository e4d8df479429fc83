-- Audit ("1") and un-audit ("0") of a receipt, in the caller's one transaction, the receipt
-- locked. Auditing refuses an audited receipt; asks the approval models (an answer hands the
-- receipt to approval); then re-checks, with every item it writes off locked in key order:
-- the money lines (CwInMoney) add up to fdblBillMoney, to 1/10000; no write-off above its item's
-- current open figure; an advance line with an amount has a matched document; a bills-receivable
-- number is not already held ("票据号码重复"). Any failure answers 1 with the text in returnstr
-- and writes nothing. Then each line lowers its item (and an advance line its matched document),
-- the basis used is stored in fstrBasis, fstrGatheringMode takes the money lines' kinds and each
-- money line on "应收票据" becomes a bill held. Un-auditing is refused while an audited bill uses
-- this receipt's advance or one of its bills; otherwise it takes all of that back with the stored
-- basis. The money lines stay.
create or replace function SP_CALC_SKD(flag varchar, kjqj varchar, djh varchar, checkperson varchar, checkdate timestamp,
                            inout returnstr varchar default null, out return_value integer) as $$
    select a.returnstr, a.return_value from cwgl_settle_audit('SKD', flag, kjqj, djh, checkperson, checkdate) a;
$$ language sql;
