-- Sales returns on the server: the line price's width, the audit function and the receivables
-- with the returns' term (see ../tables/0051_sales_returns.sql and README.md, Sales returns and
-- Receivables).
-- Statements end with a semicolon at the end of a line (see ../README.md).

-- The statement after needs these, made from their files as they stand:
-- needs: views/Sale_ROW_View.sql
-- A return line's price holds what a delivery line's does. The line view reads the column, so it
-- is put back from its own definition around the change.
do $$
declare
    def text := pg_get_viewdef('sale_row_view'::regclass);
begin
    drop view Sale_ROW_View;
    alter table ReOWarehouseDetail alter column fdblProductPrice type numeric(18,4);
    execute 'create view Sale_ROW_View as ' || def;
end
$$;
