-- The customer points list with the same rows and columns (see README.md, Sales statistics): the
-- payments of the notes are summed and their last day taken in one grouped pass over
-- sale_note_payments and joined by note, instead of a join the planner took for 200 rows (each
-- note compared with every paid note) and a second look-up of the payments per note for the day;
-- whether the user may see a customer is asked once per customer. Compiling the plan (jit) took
-- longer than running it.
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- A quotation's un-audit asks which sales order lines name it by their trimmed quotation number:
-- read from this index instead of every order line.
create index if not exists OperationDetail_QuoteTrim on OperationDetail (trim(fstr3));
analyze OperationDetail;

-- The filters on these expressions were guessed (a few dozen rows where there are thousands, or
-- every invoice where a handful have money received), which turned the payments' joins round.
create statistics if not exists SaleBillMaster_SkMoney on (coalesce(fdblSkMoney, 0)) from SaleBillMaster;
create statistics if not exists SaleSettleDetail_Kind on (trim(coalesce(fstr4, ''))) from SaleSettleDetail;
create statistics if not exists SaleSettleMaster_Check on (coalesce(fbitIsCheck, 0)) from SaleSettleMaster;
analyze SaleBillMaster;
analyze SaleSettleDetail;
analyze SaleSettleMaster;
