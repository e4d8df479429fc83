/*
 * Builds the catalogue of rights as one flat list, appended in display order. Most document
 * windows go through one lambda that expands a form name into one entry per right, while irregular
 * entries are appended singly or from numbered caption tables. The edition flag adds a few groups
 * and decides whether add rights carry a window class. Nothing is cached, so each call builds a
 * new list.
 */
#include "login/RightsActions.h"

namespace {
// Captions and categories hold Chinese text and must be decoded as UTF-8; the Latin-1 conversions
// below are only for ASCII names, as they would turn each byte into a character.
QString u(const char *s)
{
    return QString::fromUtf8(s);
}
} // namespace

QList<RightsActionDef> RightsActionDefinitions(bool simpleEdition)
{
    QList<RightsActionDef> out;
    // In the full edition the add actions open their document in insert state.
    const bool commands = !simpleEdition;
    // The parameters are category, name, caption, but the struct starts with name, caption,
    // category. All are QString, so a swapped pair would still compile.
    auto add = [&out](const QString &category, const QString &name, const QString &caption, const QString &document = {}) {
        out.append({name, caption, category, document});
    };
    struct Right
    {
        const char *suffix;
        const char *caption;
    };
    auto document = [&](const char *category, const char *form, std::initializer_list<Right> rights) {
        const QString f = QString::fromLatin1(form);
        for (const Right &r : rights) {
            const QString suffix = QString::fromLatin1(r.suffix);
            // Only the Add right gets a class: Market_Order_DocuFrm gives TMarket_Order_DocuFrm in
            // the full edition and an empty text in the simple one.
            const QString cls = commands && suffix == QLatin1String("Add") ? QLatin1Char('T') + f : QString();
            add(u(category), f + QLatin1Char('_') + suffix + QStringLiteral("Act"), u(r.caption), cls);
        }
    };
    const std::initializer_list<Right> standard{{"Add", "增加"}, {"Check", "修改"}, {"Del", "删除"}, {"Print", "打印"}};

    document("A1 报价单", "Market_Quotation_DocuFrm", standard);
    if (simpleEdition)
        add(u("A1 报价单"), QStringLiteral("Market_Quotation_DocuFrm_UpBatAct"), u("批量更新"));
    document("A2 销售订单", "Market_Order_DocuFrm", standard);
    document("A3 送货单", "Market_DeliverGoods_DocuFrm", standard);
    document("A4 退货单", "Market_ReturnGoods_DocuFrm", standard);
    document("A5 销售发票", "Market_Invoice_DocuFrm", standard);
    if (simpleEdition)
        for (const Right &r : {Right{"Add", "增加"}, Right{"Check", "修改"}, Right{"Del", "删除"}})
            add(u("A6 客户投诉"), QStringLiteral("Market_CustomerAttitude_DocuFrm_%1Act").arg(QString::fromLatin1(r.suffix)),
                u(r.caption));
    document("B1 采购订单", "Purc_Order_DocuFrm", standard);
    document("B2 采购入库", "Purc_InStorage_DocuFrm", standard);
    document("B3 采购退货", "Purc_ReturnGoods_DocuFrm", standard);
    document("B4 采购发票", "Purc_Invoice_EdtFrm", standard);
    // Here Check is captioned 消审 and the separate Edit right carries 修改, which is the caption of
    // Check in the standard set.
    document("C1 工艺单", "Manu_Printing_DocuFrm",
             {{"Add", "增加"}, {"Check", "消审"}, {"Del", "删除"}, {"Edit", "修改"}, {"ManagerCheck", "工单审核"}, {"Print", "打印"}});
    if (simpleEdition)
        add(u("C1 工艺单"), QStringLiteral("Manu_Printing_DocuFrm_PriceSecretAct"), u("价格保密"));
    document("C2 车间生产", "Manu_Dispatching_DocuFrm", standard);
    document("C3 发外加工", "Manu_OutProcess_DocuFrm", standard);
    document("C4 发外入库", "Manu_OutProcessInStorage_DocuFrm", standard);
    document("D1 生产领料", "Stora_RecMater_DocuFrm", standard);
    document("D2 生产退料", "Stora_QuitMater_DocuFrm", standard);
    if (simpleEdition)
        document("D21 来料单", "Stora_ComMater_DocuFrm", standard);
    document("D3 仓库盘点", "Stora_CheckMaterial_DocuFrm", standard);
    // Same suffixes as the standard set, but Check is captioned 消审, so the list is written out.
    document("D5 成品入库", "Stora_ProductInStorage_DocuFrm", {{"Add", "增加"}, {"Check", "消审"}, {"Del", "删除"}, {"Print", "打印"}});
    document("D6 成品报废", "Stora_RejectProduct_DocuFrm", standard);
    document("D7 成品盘点", "Stora_CheckProduct_DocuFrm", standard);
    document("E1 收款单", "Finan_Gathering_DocuFrm",
             {{"Add", "增加"}, {"Check", "修改"}, {"Del", "删除"}, {"Print", "打印"}, {"Sk", "收款"}});
    document("E2 付款单", "Finan_Payment_DocuFrm",
             {{"Add", "增加"}, {"Check", "修改"}, {"Del", "删除"}, {"Print", "打印"}, {"Fk", "付款"}});
    add(u("E3 财务调整"), QStringLiteral("YsYfAdjustEdtFrm_CheckAct"), u("修改"));
    add(u("E4 财务转帐"), QStringLiteral("CwTranEdtFrm_CheckAct"), u("修改"));
    const char *baseSettings[] = {"商品分类", "客户分类", "供应商分类", "部门设置", "职位设置", "仓库设置", "生产设备",
                                  "银行设置", "结算方式", "费用类型", "工序名称", "币别种类", "付款条件", "交货方式"};
    // The index becomes part of the name: 商品分类 is AllBaseEdtFrm_0Act and 交货方式 is
    // AllBaseEdtFrm_13Act. Inserting a caption in the middle would shift the names after it, so
    // rights stored by name would point at other settings.
    for (int i = 0; i < 14; ++i)
        add(u("F 基础信息"), QStringLiteral("AllBaseEdtFrm_%1Act").arg(i), u(baseSettings[i]));
    const char *customer[] = {"客户审核", "删除", "增加", "设定付款条件", "修改"};
    // These names count from 1, unlike the settings above: 客户审核 is Customer_1Act and 修改 is
    // Customer_5Act.
    for (int i = 0; i < 5; ++i)
        add(u("F1 客户"), QStringLiteral("Customer_%1Act").arg(i + 1), u(customer[i]));
    add(u("F1 物料信息"), QStringLiteral("Product_AddAct"), u("增加"));
    add(u("F1 物料信息"), QStringLiteral("Product_DelAct"), u("删除"));
    // The names follow no common pattern, even in letter case, so they are listed whole.
    for (const char *wq : {"WqBjdAct", "Wq_ywd_wshAct", "Wq_gzd_wshAct", "wq_ckd_wkpAct", "WqysAct", "Wq_ywd_wscAct",
                           "WqWxdAct", "WqsodAct", "Wq_rkd_wkpAct", "WqyfAct"})
        add(u("F2 未清调整"), QString::fromLatin1(wq), u("调整"));
    const char *warnings[] = {"采购超期", "交货超期", "库存不足", "库存超量"};
    for (int i = 0; i < 4; ++i)
        add(u("G 预警信息"), QStringLiteral("WarningFrm_%1Act").arg(i), u(warnings[i]));
    document("G1 派工单", "Logistics_DispatchCarDocuFrm", {{"Add", "添加"}, {"Check", "修改"}, {"Del", "删除"}, {"Print", "打印"}});
    return out;
}
