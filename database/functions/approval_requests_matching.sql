-- The running or granted requests of bills p_bills that still match the bill they were made
-- for (their digest is the bill's now): the ones a write-back that is no change of what was
-- approved seals again afterwards (approval_reseal).
create or replace function approval_requests_matching(p_bills varchar[]) returns integer[] as $$
    select coalesce(array_agg(r.fintID order by r.fintID), array[]::integer[])
      from CheckBillRequest r
     where r.fstrBillNumber = any(p_bills) and r.fstrState in ('审批中', '已批准')
       and r.fstrMasterTable is not null and r.fstrBillDigest is not null
       and r.fstrBillDigest = approval_bill_digest(r.fstrMasterTable, r.fstrBillNumber, r.fstrStateField)
$$ language sql stable;
