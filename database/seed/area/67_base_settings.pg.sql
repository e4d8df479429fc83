-- The base-settings editor's fee types and settlement methods in the full edition: a rent shared
-- among three departments from the demo's first month of bills, and the system settlement method "承兑汇票".
insert into Kmb (kmdm, kmmc, fstr1, fstr2, fdbl1, fdbl2, fdbl3) values ('0004', '厂房租金', '付款费用', '分摊', {ym:-23}, 12000, 12);
insert into ApportionDep (fstrFeeName, fstrDepartName) values ('厂房租金', '生产部'), ('厂房租金', '仓储部'), ('厂房租金', '业务部');
insert into SettleStyle (SSCode, SSName, SSNote) values ('06', '承兑汇票', '商业承兑汇票');
