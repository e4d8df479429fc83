-- Where each kind of master data is in use: one row per row of a document or another record that
-- names a customer, supplier, material, printed item, staff member, priced process item, machine,
-- die, customer, supplier or material category, warehouse, department, position, salesman or bank
-- account (kind), by the record's key (code). The windows name the first use (the lowest ord, then
-- message) when they refuse a delete; the delete guards refuse for every caller while a row
-- stands (refusal, the server's text). It is the one list of uses of both: the map of key columns
-- beside the table definitions (tables/key_columns.txt) places every column of the schema that
-- holds a kind's key, and the test of that map writes a row for every use it lists and deletes.
-- A staff member named only by name (a ticket's printer, the people of an inside-cooperation
-- note), a process item and a machine count only while no other record of the kind bears the name.
-- Each kind's uses are a view of their own, MasterDataUse_<kind>, which the windows and the guards
-- read for one code at a time (the server plans only the uses of that kind). Every use's code is
-- given as text, so a condition on it reaches each use's column: a column as stored is probed
-- through its own index, a column matched trimmed through an index on the trimmed column
-- (migration 0200 adds those the look-ups of a card lacked), and a look-up stops at its first row.
-- Departments, positions and bank accounts are matched by name, as the windows always matched them.
create view MasterDataUse as
select kind, code, ord, refusal, message from MasterDataUse_CUSTOMER
union all
select kind, code, ord, refusal, message from MasterDataUse_SUPPLIER
union all
select kind, code, ord, refusal, message from MasterDataUse_MATERIAL
union all
select kind, code, ord, refusal, message from MasterDataUse_PRODUCT
union all
select kind, code, ord, refusal, message from MasterDataUse_CLERK
union all
select kind, code, ord, refusal, message from MasterDataUse_PROCESS
union all
select kind, code, ord, refusal, message from MasterDataUse_MACHINE
union all
select kind, code, ord, refusal, message from MasterDataUse_DIE
union all
select kind, code, ord, refusal, message from MasterDataUse_CUSTOMERSORT
union all
select kind, code, ord, refusal, message from MasterDataUse_SUPPLYSORT
union all
select kind, code, ord, refusal, message from MasterDataUse_PRODUCTSORT
union all
select kind, code, ord, refusal, message from MasterDataUse_WAREHOUSE
union all
select kind, code, ord, refusal, message from MasterDataUse_DEPARTMENT
union all
select kind, code, ord, refusal, message from MasterDataUse_POSITION
union all
select kind, code, ord, refusal, message from MasterDataUse_SALESMAN
union all
select kind, code, ord, refusal, message from MasterDataUse_BANK;
