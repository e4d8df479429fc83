/*
 * Turns a flat table of rows into the rights tree: nested menus whose items are found by key and
 * carry actions. BuildRightsCatalogue creates the rights actions first, then walks the rows,
 * joining an item to its rights action or, failing that, to one from the caller's lookup, and
 * finally wires the clicks. Rights actions and root menu are children of the owner passed in, so
 * the catalogue merely points at them and must not outlive it. Availability is read from the
 * window registry at the time of the call, so RefreshCatalogueAvailability has to run again after
 * further windows are registered.
 */
#include "shell/RightsCatalogue.h"
#include "core/WindowRegistry.h"
#include "login/Rights.h"
#include <QAction>
#include <QMenu>
#include <QWidget>
#include <iterator>

namespace {

// The table is flat: a row's parent is the nearest earlier row with a smaller depth, so moving a
// row can silently put it under another group. The text pointers refer to string literals and need
// no freeing.
struct ItemRow
{
    // May exceed the depth of the row before by one at most. BuildRightsCatalogue grows its list
    // of open menus by one per group, so a larger jump would leave it with a null parent menu.
    int depth;
    // Has to be unique, because the items are stored in a hash by key and a second row with the
    // same key would replace the first. As a stored name it must also stay the same when the
    // caption or the position changes.
    const char *key;
    const char *action; // nullptr: the item carries no action
    // Not unique: 增加 or 删除 appears under many documents, so an item is identified by its key and
    // never by its caption.
    const char *caption;
    // A hidden row still gets its item, its place in the hash and its key in RightsCatalogueKeys;
    // it is just not visible in the menu.
    bool hidden;
};

// The rights tree. Depth 0 are the groups; an item followed by deeper rows is a group item (a
// submenu) holding them. The keys are stored in UserPowerTable.
const ItemRow treeRows[] = {
    {0, "N12", nullptr, "基础设置", false},
    {1, "N1", "Base_KhAct", "客户信息", false},
    {2, "N44", "Customer_3Act", "增加", false},
    {2, "N240", "Customer_5Act", "修改", false},
    {2, "N32", "Customer_2Act", "删除", false},
    {2, "N210", "Customer_1Act", "客户审核", false},
    {2, "N163", "Customer_4Act", "设定付款条件", false},
    {1, "N27", "Base_GysAct", "供应商信息", false},
    {1, "BOM1", "Base_GoodsAct", "物料信息", false},
    {2, "N70", "Product_AddAct", "增加", false},
    {2, "N78", "Product_DelAct", "删除", false},
    {1, "N6", "Base_clerkAct", "员工信息", false},
    {1, "N7", "Base_GxAct", "工序管理", false},
    {1, "N18", "Base_AllBaseSetAct", "基础信息", false},
    {1, "N4", "Base_StyleAct", "常用规格", false},
    {1, "N147", "Base_FzSetAct", "放张设置", false},
    {1, "S1", nullptr, "系统设置", false},
    {2, "N82", "Base_CompanyInfoAct", "公司信息", false},
    {2, "N33", "Base_SysSetAct", "系统设定", false},
    {2, "M_xtgl", "Base_YhglAct", "用户管理", false},
    {2, "N30", "Base_SaleManQxAct", "客户查看权限", false},
    {2, "M_xgmm", "Base_MmxgAct", "密码修改", false},
    {2, "N969", "Base_ReportDesignAct", "报表设计", false},
    {2, "M_czrz", nullptr, "操作日志", false},
    {2, "N188", "Base_BackupAct", "数据备份", false},
    {2, "M_jsgl", nullptr, "角色管理", true},
    {1, "N10", nullptr, "系统初始化", false},
    {2, "N35", "Base_QcYskAct", "期初应收款", false},
    {2, "N37", "Base_QcYfkAct", "期初应付款", false},
    {2, "N153", "Base_QcCwAct", "出纳期初数", false},
    {1, "N28", "Base_Rpt_ShmbAct", "审核模板", false},
    {1, "N223", "Base_Rpt_ShjdAct", "审核阶段", false},
    {0, "N154", nullptr, "未清任务", false},
    {1, "N72", "Sale_Rpt_wqBjAct", "未清报价单", false},
    {2, "N213", "WqBjdAct", "调整", false},
    {1, "N108", "Sale_Rpt_WfhAct", "未送货销售订单", false},
    {2, "N171", "Wq_ywd_wshAct", "调整", false},
    {1, "N110", "Scgl_Rpt_WshGzdAct", "未送货工艺单", false},
    {2, "N208", "Wq_gzd_wshAct", "调整", false},
    {1, "N104", "Sale_Rpt_WkpAct", "未开票送货清单", false},
    {2, "N207", "wq_ckd_wkpAct", "调整", false},
    {1, "N109", "Sale_Rpt_WhkAct", "未清到期应收", false},
    {2, "N165", "WqysAct", "调整", false},
    {1, "N64", "Sale_Rpt_WscDdAct", "未生产订单", false},
    {2, "N203", "Wq_ywd_wscAct", "调整", false},
    {1, "N102", "Scgl_Rpt_WdhfwMxAct", "未到货发外加工清单", false},
    {2, "N170", "WqWxdAct", "调整", false},
    {1, "N101", "Cggl_Rpt_WdhcgAct", "未到货采购清单", false},
    {2, "N169", "WqsodAct", "调整", false},
    {1, "N136", "Cggl_Rpt_WkpListAct", "未开票入库单", false},
    {2, "N212", "Wq_rkd_wkpAct", "调整", false},
    {1, "N961", "Cggl_Rpt_WhkListAct", "未清到期应付", false},
    {2, "N972", "WqyfAct", "调整", false},
    {1, "N953", "Scgl_Rpt_WqsbAct", "未清产量上报", false},
    {1, "N86", "Sale_Rpt_WhzAct", "未回执任务清单", false},
    {1, "N39", "Market_ReplyNoSign_ListRepAct", "已回执未签收送货单", false},
    {1, "N77", "Manu_NotInStorageTechnologyBills_ListRepAct", "未入库工艺单", false},
    {1, "N89", "Market_Bill_NotDeliverGoods_ListRepAct", "未送货成品入库单", false},
    {0, "N80", nullptr, "销售管理", false},
    {1, "N348", "Sale_Reg_QuoteAct", "报价单", false},
    {2, "N349", "Market_Quotation_DocuFrm_AddAct", "增加", false},
    {2, "N353", "Market_Quotation_DocuFrm_CheckAct", "修改", false},
    {2, "N115", "Market_Quotation_DocuFrm_PrintAct", "打印", false},
    {2, "N199", "Market_Quotation_DocuFrm_DelAct", "删除", false},
    {1, "N42", "Sale_Reg_XsddAct", "销售订单", false},
    {2, "N87", "Market_Order_DocuFrm_AddAct", "增加", false},
    {2, "N355", "Market_Order_DocuFrm_CheckAct", "修改", false},
    {2, "N116", "Market_Order_DocuFrm_PrintAct", "打印", false},
    {2, "N200", "Market_Order_DocuFrm_DelAct", "删除", false},
    {1, "N50", "Sale_Reg_SaleOwAct", "送货单", false},
    {2, "N162", "Market_DeliverGoods_DocuFrm_AddAct", "增加", false},
    {2, "N166", "Market_DeliverGoods_DocuFrm_CheckAct", "修改", false},
    {2, "N117", "Market_DeliverGoods_DocuFrm_PrintAct", "打印", false},
    {2, "N201", "Market_DeliverGoods_DocuFrm_DelAct", "删除", false},
    {1, "N380", "Sale_Reg_XsthAct", "退货单", false},
    {2, "N234", "Market_ReturnGoods_DocuFrm_AddAct", "增加", false},
    {2, "N386", "Market_ReturnGoods_DocuFrm_CheckAct", "修改", false},
    {2, "N118", "Market_ReturnGoods_DocuFrm_PrintAct", "打印", false},
    {2, "N202", "Market_ReturnGoods_DocuFrm_DelAct", "删除", false},
    {1, "N107", "Sale_Reg_SaleBillAct", "销售发票", false},
    {2, "N99", "Market_Invoice_DocuFrm_AddAct", "增加", false},
    {2, "N377", "Market_Invoice_DocuFrm_CheckAct", "修改", false},
    {2, "N119", "Market_Invoice_DocuFrm_PrintAct", "打印", false},
    {2, "N204", "Market_Invoice_DocuFrm_DelAct", "删除", false},
    {1, "N40", "Sale_Rpt_XsfxAct", "销售分析", false},
    {1, "N34", "Sale_Rpt_QuoteMxAct", "报价单明细", false},
    {1, "N36", "Sale_Rpt_DdmxAct", "销售订单明细", false},
    {1, "N38", "Sale_Rpt_ShMxAct", "送货单明细", false},
    {1, "N43", "Sale_Rpt_ThdmxAct", "退货单明细", false},
    {1, "N45", "Sale_Rpt_SsfpMxAct", "销售发票明细", false},
    {1, "N46", "Sale_Rpt_CustomerPriceAct", "客户价格查询", false},
    {1, "N138", "Sale_Rpt_CusJfAct", "客户积分", false},
    {1, "N92", "Sale_Rpt_SaleCheckAct", "销售对帐清单", false},
    {0, "N81", nullptr, "采购管理", false},
    {1, "N48", "Cggl_Reg_StockOrderAct", "采购订单", false},
    {2, "N139", "Purc_Order_DocuFrm_AddAct", "增加", false},
    {2, "N120", "Purc_Order_DocuFrm_CheckAct", "修改", false},
    {2, "N184", "Purc_Order_DocuFrm_DelAct", "删除", false},
    {2, "N143", "Purc_Order_DocuFrm_PrintAct", "打印", false},
    {1, "N426", "Cggl_Reg_RkAct", "采购入库", false},
    {2, "N428", "Purc_InStorage_DocuFrm_AddAct", "增加", false},
    {2, "N432", "Purc_InStorage_DocuFrm_CheckAct", "修改", false},
    {2, "N121", "Purc_InStorage_DocuFrm_PrintAct", "打印", false},
    {2, "N196", "Purc_InStorage_DocuFrm_DelAct", "删除", false},
    {1, "N454", "Cggl_Reg_ThsqAct", "采购退货", false},
    {2, "N456", "Purc_ReturnGoods_DocuFrm_AddAct", "增加", false},
    {2, "N460", "Purc_ReturnGoods_DocuFrm_CheckAct", "修改", false},
    {2, "N122", "Purc_ReturnGoods_DocuFrm_PrintAct", "打印", false},
    {2, "N197", "Purc_ReturnGoods_DocuFrm_DelAct", "删除", false},
    {1, "N464", "Cggl_Reg_CgfpAct", "采购发票", false},
    {2, "N466", "Purc_Invoice_EdtFrm_AddAct", "增加", false},
    {2, "N470", "Purc_Invoice_EdtFrm_CheckAct", "修改", false},
    {2, "N123", "Purc_Invoice_EdtFrm_PrintAct", "打印", false},
    {2, "N198", "Purc_Invoice_EdtFrm_DelAct", "删除", false},
    {1, "N205", "Cggl_Rpt_CgFxAct", "采购分析", false},
    {1, "N395", "Cggl_Rpt_CgddmxAct", "采购订单明细", false},
    {1, "N436", "Cggl_Rpt_CgrkMxAct", "采购入库明细", false},
    {1, "N47", "Cggl_Rpt_ThsqMxAct", "采购退货明细", false},
    {1, "N54", "Cggl_Rpt_CgfpMxAct", "采购发票明细", false},
    {1, "N57", "Cggl_Rpt_CgpriceListAct", "采购价格分析", false},
    {0, "C1", nullptr, "生产管理", false},
    {1, "N231", "Scgl_Reg_PrintPressAct", "工艺单", false},
    {2, "N2", "Manu_Printing_DocuFrm_AddAct", "增加", false},
    {2, "N113", "Manu_Printing_DocuFrm_CheckAct", "消审", false},
    {2, "N230", "Manu_Printing_DocuFrm_DelAct", "删除", false},
    {2, "N124", "Manu_Printing_DocuFrm_EditAct", "修改", false},
    {2, "N209", "Manu_Printing_DocuFrm_PrintAct", "打印", false},
    {2, "N88", "Manu_Printing_DocuFrm_ManagerCheckAct", "工单审核", false},
    {1, "N58", "Scgl_Reg_PgAct", "内部派工", false},
    {2, "N775", "Manu_Dispatching_DocuFrm_AddAct", "增加", false},
    {2, "N778", "Manu_Dispatching_DocuFrm_CheckAct", "修改", false},
    {2, "N125", "Manu_Dispatching_DocuFrm_PrintAct", "打印", false},
    {2, "N206", "Manu_Dispatching_DocuFrm_DelAct", "删除", false},
    {1, "N485", "Scgl_Reg_WaixieAct", "发外加工", false},
    {2, "N493", "Manu_OutProcess_DocuFrm_AddAct", "增加", false},
    {2, "N497", "Manu_OutProcess_DocuFrm_CheckAct", "修改", false},
    {2, "N127", "Manu_OutProcess_DocuFrm_PrintAct", "打印", false},
    {2, "N211", "Manu_OutProcess_DocuFrm_DelAct", "删除", false},
    {1, "N61", "Scgl_Reg_FwrkAct", "发外入库", false},
    {2, "N62", "Manu_OutProcessInStorage_DocuFrm_AddAct", "增加", false},
    {2, "N63", "Manu_OutProcessInStorage_DocuFrm_CheckAct", "修改", false},
    {2, "N128", "Manu_OutProcessInStorage_DocuFrm_PrintAct", "打印", false},
    {2, "N215", "Manu_OutProcessInStorage_DocuFrm_DelAct", "删除", false},
    {1, "N76", "Logistics_DispatchCar_ListRepAct", "派车单", false},
    {2, "N94", "Logistics_DispatchCarDocuFrm_AddAct", "添加", false},
    {2, "N161", "Logistics_DispatchCarDocuFrm_CheckAct", "修改", false},
    {2, "N167", "Logistics_DispatchCarDocuFrm_PrintAct", "打印", false},
    {2, "N216", "Logistics_DispatchCarDocuFrm_DelAct", "删除", false},
    {1, "N65", "Scgl_Rpt_ClsbAct", "产量上报", false},
    {1, "N66", "Scgl_FaultReportAct", "质量事故报告", false},
    {1, "N5701", "Scgl_Reg_XzdMasterAct", "内部协作单", false},
    {1, "N774", "Scgl_Rpt_WpgListAct", "生产排单", false},
    {1, "N60", "Scgl_Rpt_CgListAct", "未清采购任务", false},
    {1, "N69", "Scgl_Rpt_ProduceStatusAct", "生产进度", false},
    {1, "N71", "Scgl_Rpt_QuantityStatAct", "工人产量统计表", false},
    {1, "N965", "Scgl_Rpt_PerformanceAct", "员工绩效考核", false},
    {1, "N73", "Scgl_Reg_DmAct", "刀模查询", false},
    {1, "N74", "Scgl_Rpt_FwrkMxAct", "发外入库明细", false},
    {1, "N75", "Scgl_Rpt_WaixieAct", "发外加工明细", false},
    {1, "N217", "Scgl_MatFxAct", "用料分析", false},
    {1, "N9", "Scgl_Rpt_WshGzdAct", "未送货工艺单", false},
    {0, "N11", nullptr, "仓库管理", false},
    {1, "N52", "Kcgl_Reg_DrawMatAct", "生产领料", false},
    {2, "N172", "Stora_RecMater_DocuFrm_AddAct", "增加", false},
    {2, "N176", "Stora_RecMater_DocuFrm_CheckAct", "修改", false},
    {2, "N29", "Stora_RecMater_DocuFrm_PrintAct", "打印", false},
    {2, "N219", "Stora_RecMater_DocuFrm_DelAct", "删除", false},
    {1, "N67", "Kcgl_Reg_ReDrawMatAct", "生产退料", false},
    {2, "N177", "Stora_QuitMater_DocuFrm_AddAct", "增加", false},
    {2, "N181", "Stora_QuitMater_DocuFrm_CheckAct", "修改", false},
    {2, "N129", "Stora_QuitMater_DocuFrm_PrintAct", "打印", false},
    {2, "N224", "Stora_QuitMater_DocuFrm_DelAct", "删除", false},
    {1, "N55", "Kcgl_Reg_PDAct", "仓库盘点", false},
    {2, "N183", "Stora_CheckMaterial_DocuFrm_AddAct", "增加", false},
    {2, "N185", "Stora_CheckMaterial_DocuFrm_CheckAct", "修改", false},
    {2, "N130", "Stora_CheckMaterial_DocuFrm_PrintAct", "打印", false},
    {2, "N225", "Stora_CheckMaterial_DocuFrm_DelAct", "删除", false},
    {1, "N111", "Kcgl_Reg_ProductIWAct", "成品入库", false},
    {2, "N174", "Stora_ProductInStorage_DocuFrm_AddAct", "增加", false},
    {2, "N175", "Stora_ProductInStorage_DocuFrm_CheckAct", "消审", false},
    {2, "N178", "Stora_ProductInStorage_DocuFrm_PrintAct", "打印", false},
    {2, "N226", "Stora_ProductInStorage_DocuFrm_DelAct", "删除", false},
    {1, "N179", "Kcgl_Reg_CpbfAct", "成品报废", false},
    {2, "N182", "Stora_RejectProduct_DocuFrm_AddAct", "增加", false},
    {2, "N186", "Stora_RejectProduct_DocuFrm_CheckAct", "修改", false},
    {2, "N187", "Stora_RejectProduct_DocuFrm_PrintAct", "打印", false},
    {2, "N227", "Stora_RejectProduct_DocuFrm_DelAct", "删除", false},
    {1, "N192", "Kcgl_Reg_CppdAct", "成品盘点", false},
    {2, "N193", "Stora_CheckProduct_DocuFrm_AddAct", "增加", false},
    {2, "N195", "Stora_CheckProduct_DocuFrm_CheckAct", "修改", false},
    {2, "N194", "Stora_CheckProduct_DocuFrm_PrintAct", "打印", false},
    {2, "N228", "Stora_CheckProduct_DocuFrm_DelAct", "删除", false},
    {1, "N103", "Kcgl_Rpt_KcListAct", "材料库存", false},
    {1, "N49", "Kcgl_Rpt_CkrbAct", "进销存报表", false},
    {1, "N284", "Kcgl_Rpt_WlmxbAct", "出入库流水帐", false},
    {1, "N5", "Stora_StorageWarning_ListAct", "库存预警", false},
    {1, "N190", "Kcgl_Rpt_CpKcListAct", "成品库存查询", false},
    {0, "N15", nullptr, "财务管理", false},
    {1, "N91", "Cwgl_Reg_SkdAct", "收款单", false},
    {2, "N106", "Finan_Gathering_DocuFrm_AddAct", "增加", false},
    {2, "N98", "Finan_Gathering_DocuFrm_CheckAct", "修改", false},
    {2, "N131", "Finan_Gathering_DocuFrm_PrintAct", "打印", false},
    {2, "N134", "Finan_Gathering_DocuFrm_SkAct", "收款", false},
    {2, "N229", "Finan_Gathering_DocuFrm_DelAct", "删除", false},
    {1, "N83", "Cwgl_Reg_FkdAct", "付款单", false},
    {2, "N152", "Finan_Payment_DocuFrm_AddAct", "增加", false},
    {2, "N53", "Finan_Payment_DocuFrm_CheckAct", "修改", false},
    {2, "N132", "Finan_Payment_DocuFrm_PrintAct", "打印", false},
    {2, "N164", "Finan_Payment_DocuFrm_FkAct", "付款", false},
    {2, "N232", "Finan_Payment_DocuFrm_DelAct", "删除", false},
    {1, "N126", "Cwgl_Rpt_YskListAct", "应收帐款", false},
    {1, "N90", "Cwgl_Rpt_YskzlfxAct", "应收款帐龄分析", false},
    {1, "N964", "Cwgl_Rpt_ARDetailAct", "应收款明细", false},
    {1, "N141", "Cwgl_Rpt_YfkListAct", "应付帐款", false},
    {1, "N966", "Cwgl_Rpt_YfkzlfxAct", "应付款帐龄分析", false},
    {1, "N20", "Cwgl_ysyfAdjustAct", "财务调整", false},
    {2, "N970", "YsYfAdjustEdtFrm_CheckAct", "修改", false},
    {1, "N159", "Cw_cwTranAct", "财务转帐", false},
    {2, "N971", "CwTranEdtFrm_CheckAct", "修改", false},
    {1, "N105", "Cwgl_Rpt_SupplyDZBAct", "供应商对帐表", false},
    {1, "N279", "Cwgl_Rpt_CustomerDZBAct", "客户对帐表", false},
    {1, "N56", "Cwgl_Rpt_FkmxAct", "付款明细", false},
    {1, "N51", "Cwgl_Rpt_SkmxAct", "收款明细", false},
    {1, "N155", "Cwgl_Rpt_CashAct", "现金日记帐", false},
    {1, "N157", "Cwgl_Rpt_BankAct", "银行日记帐", false},
    {1, "N158", "Cwgl_Rpt_KcpjAct", "库存票据", false},
    {1, "N968", "Rpt_PjInOutAct", "票据出入情况", false},
    {0, "N21", nullptr, "经理查询", false},
    {1, "N17", "Cwgl_Rpt_LrfxAct", "工单实际成本", false},
    {1, "N135", "Cwgl_Rpt_LrtjAct", "利润统计", false},
    {1, "N967", "Cwgl_Rpt_GrossProfitAct", "销售毛利", false},
    {1, "N112", "Cwgl_Rpt_YwfxAct", "企业经营分析", false},
    {1, "N79", "Cwgl_Rpt_FyfxListAct", "费用分析", false},
    {1, "N19", "Kcgl_Rpt_KchsListAct", "存货核算", false},
    {1, "N114", "Kcgl_Rpt_WarningAct", "预警信息", false},
    {2, "N218", "WarningFrm_0Act", "采购超期", false},
    {2, "N221", "WarningFrm_1Act", "交货超期", false},
    {2, "N214", "WarningFrm_2Act", "库存不足", false},
    {2, "N41", "WarningFrm_3Act", "库存超量", false},
    {1, "N220", "Cwgl_Rpt_LrfxAct", "工单实际成本", false},
    {1, "N137", "Cwgl_Rpt_Lrfx1Act", "工单理论分析", false},
    {1, "N93", "Logistics_DriverCheckAct", "驾驶员考核表", false},
    {0, "N95", nullptr, "物流管理", false},
    {1, "N96", nullptr, "派车单", false},
    {2, "N133", "Logistics_DispatchCarDocuFrm_AddAct", "添加", false},
    {2, "N148", "Logistics_DispatchCarDocuFrm_PrintAct", "打印", false},
    {2, "N149", "Logistics_DispatchCarDocuFrm_CheckAct", "修改", false},
    {2, "N233", "Logistics_DispatchCarDocuFrm_DelAct", "删除", false},
    {1, "N97", "Logistics_DispatchCar_ListRepAct", "派车单", false},
    {1, "N100", "Logistics_DriverCheckAct", "驾驶员考核表", false},
    {0, "N160", nullptr, "自定义报表", false},
    {1, "N962", nullptr, "查看自定义报表", false},
    {1, "N963", nullptr, "设计自定义报表", false},
};

// For the captions, which hold Chinese text and need UTF-8 decoding. Keys and action names are
// plain ASCII and go through fromLatin1 instead.
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// Items that the user-control component answers itself: their actions click them, so the
// item must not pass its click on to the action.
bool answeredByUserControl(const QString &key)
{
    return key == QLatin1String("M_xtgl") || key == QLatin1String("M_xgmm");
}

} // namespace

// Kept outside the unnamed namespace so that code in other units can show the same wording as
// RefreshCatalogueAvailability.
QString WindowNotAvailableTip()
{
    return QStringLiteral("窗口尚未提供");
}


// Gives the rows as Qt strings in table order, which BuildRightsCatalogue relies on to find
// parents and children. A row without an action gets an empty actionName, so callers test
// isEmpty() and need no null pointer check.
QList<RightsItemDef> RightsTreeDefinition()
{
    QList<RightsItemDef> out;
    out.reserve(int(std::size(treeRows)));
    for (const ItemRow &r : treeRows)
        out.append({r.depth, QString::fromLatin1(r.key), r.action ? QString::fromLatin1(r.action) : QString(), u(r.caption),
                    r.hidden});
    return out;
}

// Reads the table directly, so the keys are available without building menus or actions. The list
// follows table order and includes the groups and the hidden rows.
QStringList RightsCatalogueKeys()
{
    QStringList keys;
    for (const ItemRow &r : treeRows)
        keys << QString::fromLatin1(r.key);
    return keys;
}

namespace {
// What a rights action with a document class does when triggered: it marks the document window for
// insertion and then opens it. An unregistered class ends it quietly, without a message.
void openForInsert(const QString &documentClass)
{
    if (!IsWindowRegistered(documentClass))
        return;
    // The mark is set before the window is opened, so it is already in place when the opening
    // runs. If no window comes back there is nothing to mark, but the opening is still tried.
    if (QWidget *w = EnsureRegisteredWindow(documentClass))
        w->setProperty(OpenInInsertStateProperty, true);
    OpenRegisteredWindow(documentClass);
}
} // namespace

// Expects RightsActionDefinitions and the caller's function actions to be ready, because names are
// resolved while the rows are walked. The lookup may be empty; an item whose name is then found
// nowhere is still created and still records that name, with a null action.
RightsCatalogue BuildRightsCatalogue(QWidget *owner, const std::function<QAction *(const QString &actionName)> &functionAction)
{
    RightsCatalogue c;
    // Needed during the build only, to resolve the action names of the rows; afterwards the
    // actions are reached through ActionList2 or their items.
    QHash<QString, QAction *> rightsActions;
    for (const RightsActionDef &d : RightsActionDefinitions()) {
        auto *a = new QAction(d.caption, owner);
        // The action name becomes the object name, whereas items further down are named by their
        // key. Both kinds are QAction objects below the same owner, so the two sets of names must
        // not overlap, or findChild could return the wrong one.
        a->setObjectName(d.name);
        a->setProperty("category", d.category);
        // The property is set only for a class that is not empty. The walk below tests it with
        // isValid(), and an empty string stored here would count as valid and give the action a
        // view right it should not have.
        if (!d.documentClass.isEmpty()) {
            a->setProperty("documentClass", d.documentClass);
            // A copy of its own for the lambda, which runs long after the loop variable d has
            // gone.
            const QString cls = d.documentClass;
            QObject::connect(a, &QAction::triggered, a, [cls] { openForInsert(cls); });
        }
        c.ActionList2 << a;
        rightsActions.insert(d.name, a);
    }

    c.MainMenu1 = new QMenu(owner);
    c.MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // menus[d] is the menu that holds the rows of depth d.
    QList<QMenu *> menus{c.MainMenu1};
    // The walk looks ahead one row to recognise a group and back over earlier rows to find a
    // parent, hence the index loop.
    const QList<RightsItemDef> rows = RightsTreeDefinition();
    for (int i = 0; i < rows.size(); ++i) {
        const RightsItemDef &r = rows[i];
        // Closes the submenus deeper than this row. After N1 and its children the list is
        // MainMenu1, N12, N1; the next row N27 has depth 1, so the list is cut to two entries and
        // N27 lands in N12 beside N1.
        menus.resize(r.depth + 1);
        QMenu *parent = menus[r.depth];
        // Depth 0 is a submenu even without children. Deeper rows are groups only if the next row
        // is deeper: N1 (1) is followed by N44 (2) and becomes a submenu, while N27 (1) is
        // followed by BOM1 (1) and stays a plain item. The size check covers the last row.
        const bool group = r.depth == 0 || (i + 1 < rows.size() && rows[i + 1].depth > r.depth);
        QAction *item;
        if (group) {
            QMenu *sub = parent->addMenu(r.caption);
            // Submenu and menu action both bear the key as object name, so a search by name has to
            // state the type it wants, QMenu or QAction.
            sub->setObjectName(r.key);
            // The submenu's own action stands for the group, so groups and plain items are handled
            // alike from here on: key, visibility, rights and clicks.
            item = sub->menuAction();
            // The cut above left exactly depth + 1 entries, so the submenu lands at index depth +
            // 1, where the rows one level deeper look for their parent.
            menus.append(sub);
        } else {
            item = parent->addAction(r.caption);
        }
        item->setObjectName(r.key);
        item->setVisible(!r.hidden);
        c.items.insert(r.key, item);
        // Rows without an action, such as S1, N10 or M_czrz, are finished here: no action is
        // recorded and no click is passed on. S1 and N96 get their own click after the loop.
        if (r.actionName.isEmpty())
            continue;
        // Rights actions take precedence; the caller's lookup is asked only when the name is not
        // among them. Several rows may share one action: N94 and N133 both name
        // Logistics_DispatchCarDocuFrm_AddAct, so both items would carry the same object.
        QAction *carried = rightsActions.value(r.actionName);
        // A document's add right sits under the item that opens its register: that item's right
        // is the right to see the document, on whatever road it opens (MayViewWindow).
        if (carried && r.depth > 0 && carried->property("documentClass").isValid())
            for (int p = i - 1; p >= 0; --p)
                if (rows[p].depth < r.depth) {
                    // Parents without an action leave the property alone. This matters for actions
                    // listed twice: the row N94 takes Logistics_DispatchCar_ListRepAct from its
                    // parent N76, and the later row N133, whose parent N96 has no action, must not
                    // wipe that out.
                    if (!rows[p].actionName.isEmpty())
                        carried->setProperty("viewRight", rows[p].actionName);
                    // Stops at the direct parent, whether or not it has an action. For N163 the
                    // scan passes N210, N32, N240 and N44, all of depth 2, and ends at N1; without
                    // the stop it would go on to N12 and beyond.
                    break;
                }
        // Reached for names that are not rights actions, such as Base_KhAct on N1. The result may
        // again be null, which the click handler below allows for.
        if (!carried && functionAction)
            carried = functionAction(r.actionName);
        // Comes before the check for the user-control items, so that M_xtgl and M_xgmm are also
        // tied to their actions and differ only in not forwarding clicks.
        SetRightsItemAction(item, carried, r.actionName);
        if (answeredByUserControl(r.key))
            continue;
        // The item passes a click on to its action (the menu is not shown, but the tree may be
        // offered as a menu and other code clicks items).
        QObject::connect(item, &QAction::triggered, item, [item] {
            // One flag shared by the items of all rows. If the triggered action clicks an item in
            // turn, that inner click ends here instead of starting an endless round.
            static bool forwarding = false;
            // Looked up at the time of the click and not captured, so the handler follows whatever
            // action the item carries then, including none.
            QAction *a = RightsItemAction(item);
            if (!a || forwarding)
                return;
            forwarding = true;
            a->trigger();
            forwarding = false;
        });
    }
    // Items with a click of their own.
    if (QAction *s1 = c.items.value(QStringLiteral("S1")))
        QObject::connect(s1, &QAction::triggered, s1, [owner] {
            // S1 carries no action of its own, so a click on it runs the system settings action.
            // That one is searched by object name below the owner when the click comes, so it may
            // be created after this function has run; if it is absent, nothing happens.
            if (QAction *a = owner ? owner->findChild<QAction *>(QStringLiteral("Base_SysSetAct")) : nullptr)
                a->trigger();
        });
    // N96 has the same caption as N97 but no action. Its click opens the dispatch document window
    // directly, without the insert mark that openForInsert sets.
    if (QAction *n96 = c.items.value(QStringLiteral("N96")))
        QObject::connect(n96, &QAction::triggered, n96, [] { OpenRegisteredWindow(QStringLiteral("TLogistics_DispatchCarDocuFrm")); });

    // Gives the rights actions their first state, so the caller does not receive actions that look
    // usable although their window is not registered yet.
    RefreshCatalogueAvailability(c);
    return c;
}

// Can be called repeatedly: it sets state both ways, so an action disabled earlier is made
// available once its window is registered. It covers the rights actions only; function actions
// carried by items are left to their owner.
void RefreshCatalogueAvailability(const RightsCatalogue &catalogue)
{
    for (QAction *a : catalogue.ActionList2) {
        // An action without a document class gives an empty string here and is skipped, because no
        // window registration decides about it.
        const QString cls = a->property("documentClass").toString();
        if (cls.isEmpty())
            continue;
        const bool available = IsWindowRegistered(cls);
        SetActionAvailable(a, available);
        // Clearing the text removes the notice left by an earlier call; with an empty tooltip
        // QAction falls back to one derived from its own text.
        a->setToolTip(available ? QString() : WindowNotAvailableTip());
    }
}
