-- A job ticket's product line changed in its ticket, line number, item, name, size, quantity, unit,
-- price, amount or customer name marks the tickets it names before and after stale in
-- Cwgl_TicketFiguresStale, their stored figures worked again at commit.
create trigger WorkbillProduct_TicketFiguresUpd after update on WorkbillProduct
    referencing old table as old_rows new table as new_rows
    for each statement execute function cwgl_ticket_figures_touched(
        'select x.g from (select r.GZD, r.fintOrder, r.FdblProductMoney, r.fstrProductID, r.fstrProductName, '
        'r.fstrProductStyle, r.fdblProductQuantity, r.fstrproductUnit, r.fdblProductPrice, r.fstrCustomerName from %1$s r '
        'except select o.GZD, o.fintOrder, o.FdblProductMoney, o.fstrProductID, o.fstrProductName, '
        'o.fstrProductStyle, o.fdblProductQuantity, o.fstrproductUnit, o.fdblProductPrice, o.fstrCustomerName from %2$s o) '
        'x(g, k, m, i, n, s, q, u, p, c)');
