-- Requests p_ids (approval_requests_matching, read before a write-back) take the digest of their
-- bill as it is now: the write-back between is no change of what was approved.
create or replace function approval_reseal(p_ids integer[]) returns void as $$
    update CheckBillRequest r
       set fstrBillDigest = approval_bill_digest(r.fstrMasterTable, r.fstrBillNumber, r.fstrStateField)
     where r.fintID = any(p_ids)
$$ language sql;
