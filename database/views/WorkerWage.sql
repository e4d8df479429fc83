-- Piece-work of the staff: the output rows reported for each worker. A worker with such rows
-- has been paid by the piece and keeps the staff record.
create view WorkerWage as
select wwd, FstrTeamID, fstrWorkerID, fstrWorkerName, fdatWorkdate, Fstrgx, Fstrproductid, fstrproductname,
       Fstrproductstyle, Fdblqty, Fdblwageprice, Fdblwage
  from WorkerQty;
