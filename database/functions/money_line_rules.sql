-- The money lines' table of the audits: for every bill whose lines move money, its line table, the
-- line's money, the column whose sign the money follows (with its caption), the column naming the
-- line, whether a line of nothing is a fault, and what a line below nothing is ('refused', 'kept':
-- a credit, 'against_sign': refused only against its sign column). It is the document windows'
-- table (core/MoneyLineRules.cpp) row for row; a test compares the two, so a rule changes in both.
create or replace function money_line_rules()
    returns table (bill_type varchar, detail varchar, money varchar, sign_column varchar, sign_caption varchar,
                   name_column varchar, nothing_refused boolean, below varchar) as $$
    select t.bill_type::varchar, t.detail::varchar, t.money::varchar, t.sign_column::varchar, t.sign_caption::varchar,
           t.name_column::varchar, t.nothing_refused, t.below::varchar
      from (values ('SSD', 'SaleBillDetail', 'fdblWBMoney', null, null, 'fstrProductName', true, 'kept'),
                   ('CFD', 'Cggl_CgglFareDetail', 'fdblWBMoney', null, null, 'fstrProductName', true, 'kept'),
                   ('SKD', 'SaleSettleDetail', 'fdblSkMoney', 'fdblBalanceMoney', '余额', 'fstrSrcId', false, 'against_sign'),
                   ('FKD', 'StockSettleDetail', 'fdblFKMoney', 'fdblBalanceMoney', '余额', 'fstrSrcId', false, 'against_sign'),
                   ('RKD', 'IWarehouseDetail', 'fdblWBMoney', null, null, 'fstrProductName', false, 'refused'),
                   ('RIW', 'REIWarehouseDetail', 'fdblWBMoney', null, null, 'fstrProductName', false, 'refused'),
                   ('SOD', 'StockOrderDetail', 'fdblWBMoney', null, null, 'fstrProductName', false, 'refused'),
                   ('CKD', 'OWarehouseDetail', 'fdblProductMoney', 'fdblProductQuantity', '数量', 'fstrProductName', false,
                    'against_sign'),
                   ('ROW', 'ReOWarehouseDetail', 'fdblProductMoney', null, null, 'fstrProductName', false, 'refused'),
                   ('PKD', 'ProductIWDetail', 'fdblProductMoney', 'fdblProductQuantity', '数量', 'fstrProductName', false,
                    'against_sign'),
                   ('YWD', 'OperationDetail', 'fdblMoney', null, null, 'fstrPrintName', false, 'refused'),
                   ('BGJ', 'BGJDetail', 'fdblProductMonney', null, null, 'fstrProductName', false, 'refused'),
                   ('GZD', 'WorkbillProduct', 'FdblProductMoney', null, null, 'fstrProductName', false, 'refused'),
                   ('WXD', 'Scgl_WaixieDetail', 'fdblProductMoney', null, null, 'fstrProductName', false, 'refused'))
           as t(bill_type, detail, money, sign_column, sign_caption, name_column, nothing_refused, below);
$$ language sql immutable;
