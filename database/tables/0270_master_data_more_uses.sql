-- The uses of materials and customers that the in-use look-up and the delete guards had not read:
-- the paper and the corrugated board of a part (order, ticket and quotation content) and the
-- material of a simple ticket line, the customer of a die, of a finished-goods count or scrap
-- line, of the billing unit of an invoice and of a finished-goods receipt line of the simple
-- edition. Each is probed by the look-up for one code, so each gets an index.
-- Statements end with a semicolon at the end of a line (see ../README.md).
create index WorkBillControlGx_Material on WorkBillControlGx (fstrMatId);
create index WorkbillProduct_Material on WorkbillProduct (FstrMatId);
create index Sale_YWDControlGx_Material on Sale_YWDControlGx (fstrMatId);
create index BJDControlGx_Material on BJDControlGx (fstrMatId);
create index Dminfo_Customer on Dminfo (fstr1);
create index Kcgl_CpPDDetail_Customer on Kcgl_CpPDDetail (fstr1);
create index Kcgl_CpbfDetail_Customer on Kcgl_CpbfDetail (fstr1);
create index SaleBillKp_Customer on SaleBillKp (Fstr1);
create index ProductIWDetail_SimpleCustomer on ProductIWDetail (fddstr2);
create index WorkBillControlGx_Board on WorkBillControlGx (fstr6);
create index Sale_YWDControlGx_Board on Sale_YWDControlGx (fstr6);
create index BJDControlGx_Board on BJDControlGx (fstr6);
