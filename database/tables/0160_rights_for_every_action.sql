-- Rights items for the windows and commands that no item governed, so every road into them
-- (menu, panel link, drill) follows a right: in the full edition's tree 应收款明细 (N964),
-- 员工绩效考核 (N965), 应付款帐龄分析 (N966), 销售毛利 (N967), 票据出入情况 (N968), 报表设计
-- (N969, under 系统设置), the un-audit of adjustments and inside agreements (N970, under 财务调整),
-- of transfers (N971, under 财务转帐) and the open payables' 调整 (N972, under 未清到期应付); in
-- the simple edition's tree 报表设计 (M_Base_ReportDesignAct). Each goes to whoever holds the
-- neighbouring item (the list below: the item, the item whose holders get it), so what a user
-- could open stays open; 报表设计 only to whoever keeps the system settings: a designed template
-- prints on every workstation. Rows of other programs sharing the table (another Modulo) are
-- theirs.
-- Statements end with a semicolon at the end of a line (see ../README.md).
with given (item, neighbour) as (
    values ('N964', 'N126'), ('N965', 'N71'), ('N966', 'N141'), ('N967', 'N135'), ('N968', 'N158'),
           ('N969', 'N33'), ('M_Base_ReportDesignAct', 'M_Base_SysSetAct'), ('N970', 'N20'), ('N970', 'N5701'),
           ('N971', 'N159'), ('N972', 'N961')
)
insert into UserPowerTable (IdUser, Modulo, ObjName)
select distinct g.IdUser, g.Modulo, n.item from UserPowerTable g join given n on n.neighbour = g.ObjName
 where g.Modulo = 'NewProject'
   and not exists (select 1 from UserPowerTable h where h.IdUser = g.IdUser and h.Modulo = g.Modulo and h.ObjName = n.item);
