-- Two user-defined reports of the demo plant: a view report and a function report whose
-- parameters have captions and default rules (user reports are a full-edition window).
insert into Custom_Query (fstrWindows_Caption, fstrSQL_NAME, fbitIS_VIEW, fstr1, fstr2)
values ('客户送货汇总', 'customer_deliveries', 1, '', '');
insert into Custom_Query (fstrWindows_Caption, fstrSQL_NAME, fbitIS_VIEW, fstr1, fstr2)
values ('期间送货单', 'deliveries_between', 0, '', '');
insert into Custom_Query_Detail (ID_1, fstrPROC_Parameter, fstrPROC_Type, fstrPROC_Caption, fstrPROC_Value, fstr1)
select ID, 'start_date', 'ftdatetime', '开始日期', '开始日期', '' from Custom_Query where fstrSQL_NAME = 'deliveries_between';
insert into Custom_Query_Detail (ID_1, fstrPROC_Parameter, fstrPROC_Type, fstrPROC_Caption, fstrPROC_Value, fstr1)
select ID, 'end_date', 'ftdatetime', '结束日期', '结束日期', '' from Custom_Query where fstrSQL_NAME = 'deliveries_between';
insert into Custom_Query_Detail (ID_1, fstrPROC_Parameter, fstrPROC_Type, fstrPROC_Caption, fstrPROC_Value, fstr1)
select ID, 'customer', 'ftstring', '客户名称', '选择客户', '' from Custom_Query where fstrSQL_NAME = 'deliveries_between';
insert into Custom_Query_Detail (ID_1, fstrPROC_Parameter, fstrPROC_Type, fstrPROC_Caption, fstrPROC_Value, fstr1)
select ID, 'least_amount', 'ftfloat', '最低金额', '', '' from Custom_Query where fstrSQL_NAME = 'deliveries_between';
insert into Custom_Query_Detail (ID_1, fstrPROC_Parameter, fstrPROC_Type, fstrPROC_Caption, fstrPROC_Value, fstr1)
select ID, 'audited_only', 'ftboolean', '只列已审核', '', '' from Custom_Query where fstrSQL_NAME = 'deliveries_between';
