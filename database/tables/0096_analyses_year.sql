-- A year of output for the employee performance report: the output rows of a period are read from
-- one index on the work day that holds every column the report sums, so a year's two hundred
-- thousand rows come from the index alone instead of from pages spread over ten years.
-- Statements end with a semicolon at the end of a line (see ../README.md).

create index WorkerQty_DayFigures on WorkerQty (fdatWorkdate, fstrWorkerID, fstrWorkerName, FstrTeamID, Fstr1, Fstrgx, Fdblqty, Fdblwage);

-- The cost prices of a year's tickets likewise from their cost rows' indexes: ticket, part label,
-- process and the two sums a price divides.
create index WorkBillPGx_CostRows on WorkBillPGx (GZD, fstrBj, fdblCostQty, fdblCostMoney);
create index WorkBillDMGx_CostRows on WorkBillDMGx (GZD, fstrBj, FstrGx, fdblCostQty, fdblCostMoney);
create index WorkbillGx_CostRows on WorkbillGx (GZD, fstrBj, fstrGx, fdblCostQty, fdblCostMoney);
