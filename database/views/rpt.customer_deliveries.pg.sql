-- Customers with their delivered and invoiced money, for trying a view report.
create or replace view rpt.customer_deliveries as
select c.fstrCustomerID as "客户编号",
       c.fstrCustomerName as "客户名称",
       count(o.CKD) as "送货单数",
       coalesce(sum(o.fdblBillMoney), 0) as "送货金额"
  from Customer c
  left join OWarehouseMaster o on o.fstrCustomerID = c.fstrCustomerID
 group by c.fstrCustomerID, c.fstrCustomerName;
