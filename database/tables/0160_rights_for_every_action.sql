-- Rights items for the windows and commands that no item governed, so every road into them
-- (menu, panel link, drill) follows a right: in the full edition's tree 应收款明细 (N964),
-- 员工绩效考核 (N965), 应付款帐龄分析 (N966), 销售毛利 (N967), 票据出入情况 (N968), 报表设计
-- (N969, under 系统设置), the un-audit of adjustments and inside agreements (N970, under 财务调整),
-- of transfers (N971, under 财务转帐) and the open payables' 调整 (N972, under 未清到期应付); in
-- the simple edition's tree 报表设计 (M_Base_ReportDesignAct). Each goes to whoever holds the
-- neighbouring item, so what a user could open stays open; 报表设计 only to whoever keeps the
-- system settings: a designed template prints on every workstation. Rows of other programs
-- sharing the table (another Modulo) are theirs.
-- Statements end with a semicolon at the end of a line (see ../README.md).
-- 应收款明细 beside 应收帐款
insert into UserPowerTable (IdUser, Modulo, ObjName)
select distinct g.IdUser, g.Modulo, 'N964' from UserPowerTable g
 where g.Modulo = 'NewProject' and g.ObjName in ('N126')
   and not exists (select 1 from UserPowerTable h where h.IdUser = g.IdUser and h.Modulo = g.Modulo and h.ObjName = 'N964');
-- 员工绩效考核 beside 工人产量统计表
insert into UserPowerTable (IdUser, Modulo, ObjName)
select distinct g.IdUser, g.Modulo, 'N965' from UserPowerTable g
 where g.Modulo = 'NewProject' and g.ObjName in ('N71')
   and not exists (select 1 from UserPowerTable h where h.IdUser = g.IdUser and h.Modulo = g.Modulo and h.ObjName = 'N965');
-- 应付款帐龄分析 beside 应付帐款
insert into UserPowerTable (IdUser, Modulo, ObjName)
select distinct g.IdUser, g.Modulo, 'N966' from UserPowerTable g
 where g.Modulo = 'NewProject' and g.ObjName in ('N141')
   and not exists (select 1 from UserPowerTable h where h.IdUser = g.IdUser and h.Modulo = g.Modulo and h.ObjName = 'N966');
-- 销售毛利 beside 利润统计
insert into UserPowerTable (IdUser, Modulo, ObjName)
select distinct g.IdUser, g.Modulo, 'N967' from UserPowerTable g
 where g.Modulo = 'NewProject' and g.ObjName in ('N135')
   and not exists (select 1 from UserPowerTable h where h.IdUser = g.IdUser and h.Modulo = g.Modulo and h.ObjName = 'N967');
-- 票据出入情况 beside 库存票据
insert into UserPowerTable (IdUser, Modulo, ObjName)
select distinct g.IdUser, g.Modulo, 'N968' from UserPowerTable g
 where g.Modulo = 'NewProject' and g.ObjName in ('N158')
   and not exists (select 1 from UserPowerTable h where h.IdUser = g.IdUser and h.Modulo = g.Modulo and h.ObjName = 'N968');
-- 报表设计, to whoever keeps the system settings
insert into UserPowerTable (IdUser, Modulo, ObjName)
select distinct g.IdUser, g.Modulo, 'N969' from UserPowerTable g
 where g.Modulo = 'NewProject' and g.ObjName in ('N33')
   and not exists (select 1 from UserPowerTable h where h.IdUser = g.IdUser and h.Modulo = g.Modulo and h.ObjName = 'N969');
-- the simple edition's 报表设计 likewise
insert into UserPowerTable (IdUser, Modulo, ObjName)
select distinct g.IdUser, g.Modulo, 'M_Base_ReportDesignAct' from UserPowerTable g
 where g.Modulo = 'NewProject' and g.ObjName in ('M_Base_SysSetAct')
   and not exists (select 1 from UserPowerTable h where h.IdUser = g.IdUser and h.Modulo = g.Modulo and h.ObjName = 'M_Base_ReportDesignAct');
-- 修改 (un-audit) of adjustments and inside agreements, to whoever opens either
insert into UserPowerTable (IdUser, Modulo, ObjName)
select distinct g.IdUser, g.Modulo, 'N970' from UserPowerTable g
 where g.Modulo = 'NewProject' and g.ObjName in ('N20', 'N5701')
   and not exists (select 1 from UserPowerTable h where h.IdUser = g.IdUser and h.Modulo = g.Modulo and h.ObjName = 'N970');
-- 修改 (un-audit) of transfers
insert into UserPowerTable (IdUser, Modulo, ObjName)
select distinct g.IdUser, g.Modulo, 'N971' from UserPowerTable g
 where g.Modulo = 'NewProject' and g.ObjName in ('N159')
   and not exists (select 1 from UserPowerTable h where h.IdUser = g.IdUser and h.Modulo = g.Modulo and h.ObjName = 'N971');
-- 调整 of the open payables
insert into UserPowerTable (IdUser, Modulo, ObjName)
select distinct g.IdUser, g.Modulo, 'N972' from UserPowerTable g
 where g.Modulo = 'NewProject' and g.ObjName in ('N961')
   and not exists (select 1 from UserPowerTable h where h.IdUser = g.IdUser and h.Modulo = g.Modulo and h.ObjName = 'N972');
