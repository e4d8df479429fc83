-- The quantity produced for sales order line p_line of order p_ywd: what the finished job
-- tickets naming the line made (OperationDetail.fdblxs2, kept by the tickets' completion and
-- its undoing); 0 for a line that does not exist.
create or replace function GetScQty(p_ywd varchar, p_line integer) returns numeric as $$
    select coalesce((select d.fdblxs2 from OperationDetail d where d.YWD = p_ywd and d.fintOrder = p_line), 0)::numeric;
$$ language sql stable;
