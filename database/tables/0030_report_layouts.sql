-- Every document window prints its bill at once: each gets a default layout that prints the
-- fixed template of its bill type shipped in ReportFile. fstrFileName holds the template name
-- without extension (YWD for ReportFile/YWD.rmf) instead of a time stamp, so the row prints
-- the shipped file until a user designs it (the design is then kept in fstrTemplate).
-- Variants of a bill type are offered beside the default.
-- Statements end with a semicolon at the end of a line (see ../README.md).

insert into REPORT (fsrtFormName, fstr1, fstrMKname, fstrRepotrName, fstrFileName, fbit1) values
    ('Market_Order_DocuFrm', '销售订单', '销售管理', '销售订单', 'YWD', 1),
    ('Market_Quotation_DocuFrm', '报价单', '销售管理', '报价单', 'BGJ', 1),
    ('Market_DeliverGoods_DocuFrm', '送货单', '销售管理', '送货单(有金额)', 'CKD', 1),
    ('Market_DeliverGoods_DocuFrm', '送货单', '销售管理', '送货单(无金额)', 'CKD1', 0),
    ('Market_DeliverGoods_DocuFrm', '送货单', '销售管理', '送货单(无抬头)', 'CKD2', 0),
    ('Market_Invoice_DocuFrm', '销售发票', '财务管理', '销售发票', 'SSD', 1),
    ('Purc_Order_DocuFrm', '采购订单', '采购管理', '采购订单(有金额)', 'SOD', 1),
    ('Purc_Order_DocuFrm', '采购订单', '采购管理', '采购订单(无金额)', 'SOD1', 0),
    ('Purc_InStorage_DocuFrm', '采购入库', '采购管理', '采购入库', 'RKD', 1),
    ('Stora_RecMater_DocuFrm', '生产领料', '库存管理', '生产领料', 'LLD', 1),
    ('Stora_RecMater_DocuFrm', '生产领料', '库存管理', '生产补料', 'LLD1', 0),
    ('Stora_RecMater_DocuFrm', '生产领料', '库存管理', '材料报废', 'LLD2', 0),
    ('Manu_OutProcess_DocuFrm', '发外加工', '生产管理', '发外加工单', 'WXD', 1),
    ('Manu_Dispatching_DocuFrm', '生产计划', '生产管理', '派工单格式1', 'SWK', 1),
    ('Manu_Dispatching_DocuFrm', '生产计划', '生产管理', '派工单格式2', 'SWK1', 0),
    ('Manu_Printing_DocuFrm', '印刷工单', '生产管理', '印刷工单', 'GZD', 1),
    ('Finan_Gathering_DocuFrm', '收款单', '财务管理', '收款单', 'SKD', 1),
    ('Finan_Payment_DocuFrm', '付款单', '财务管理', '付款单', 'FKD', 1);
