-- A sales order line's price keeps six places, as the other documents' prices do: a price worked
-- from a typed amount (1,511.00 for 4,000 pieces: 0.37775) is kept and printed whole, so the
-- printed quantity at the printed price gives the printed amount.
-- Statements end with a semicolon at the end of a line (see ../README.md).
alter table OperationDetail alter column fdblPrintPrice type numeric(18,6);
