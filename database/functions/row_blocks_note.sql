-- Whether an audited return names the delivery note (on a line or in its header): the note's
-- un-audit is refused while one does. SP_CALC_CKD checks the same through Sale_ROW_View; this is
-- the one place to ask it for anyone else.
create or replace function row_blocks_note(bill varchar) returns varchar as $$
    select v.ROW from Sale_ROW_View v
     where (trim(v.fstrSrcId) = trim(bill) or trim(v.fstrNoteId) = trim(bill)) and coalesce(v.fbitIsCheck, 0) <> 0
     order by v.ROW
     limit 1;
$$ language sql stable;
