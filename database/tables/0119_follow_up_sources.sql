-- The outsourcing receipt ("发外入库") is an approval kind of its own: models ticked with the
-- flag FbitCgDaiPing apply to it, the purchase receipt's (FbitSHCgOrder) no longer do. Its
-- audit code stays RKD; the kind row has its own key, which the receipt's audit names.
insert into CheckBillKind (fstrBillCode, fstrKindFlag, fstrKindName) values ('FWRK', 'FbitCgDaiPing', '发外入库');
