-- Stock queries and warnings: the demo role may open the movement journal, the in/out/balance
-- report, the stock warnings, the system warnings and the bills-held list (the stock queries'
-- rights are in demo_users.sql). The laser film's maximum lies below its stock, so the excess
-- page has a row beside the shortage page's unbought paper.
insert into UserPowerTable (IdUser, Modulo, ObjName) values (2, 'NewProject', 'M_Kcgl_Rpt_WlmxbAct'),
    (2, 'NewProject', 'M_Kcgl_Rpt_CkrbAct'), (2, 'NewProject', 'M_Stora_StorageWarning_ListAct'),
    (2, 'NewProject', 'M_Kcgl_Rpt_WarningAct'), (2, 'NewProject', 'M_Rpt_PjInOutAct');
update StockInit set fdblmax = 2 where FSTRPRODUCTID = 'FL0004';
