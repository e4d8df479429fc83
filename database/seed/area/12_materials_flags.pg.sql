-- Flags of the demo materials of 12_materials.sql: purchased, stocked, and sold where they are.
update Product set fbitCg = 1, fbitSc = 1 where fstrProductID in ('ZZ0004', 'ZZ0005', 'ZZ0006', 'ZZ0007', 'YM0002', 'YM0003', 'YM0004', 'YM0005', 'FL0002', 'FL0003', 'FL0004', 'ZB0001', 'ZB0002');
update Product set fbitXs = 1 where fstrProductID in ('ZZ0006');
