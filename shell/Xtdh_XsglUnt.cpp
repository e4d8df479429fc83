/*
 * Builds the sales panel in its constructor. Five pictures stand in one row and are joined from
 * left to right, a sixth hangs below the third, and a block of ten text links follows.
 */
#include "shell/Xtdh_XsglUnt.h"

TXtdh_XsglFrm::TXtdh_XsglFrm()
    : TXtdh_PanelBase(QStringLiteral("Xtdh_XsglFrm"), QStringLiteral("销售管理"))
{
    // The flow ends above the third row of links.
    addFlowBand({20, 10, 720, 356});
    // Pictures stand 145 apart starting at x 40: the delivery note is at 40 + 2 * 145 = 330 and
    // the analysis at 620.
    constexpr int row = 88, step = 145, left = 40;
    auto *quote = addPicture("Image19", "报价单", NavGlyph::Quote, {left, row}, "Sale_Reg_QuoteAct");
    auto *order = addPicture("Image4", "销售订单", NavGlyph::Order, {left + step, row}, "Sale_Reg_XsddAct");
    auto *delivery = addPicture("Image2", "送货单", NavGlyph::Delivery, {left + 2 * step, row}, "Sale_Reg_SaleOwAct");
    auto *invoice = addPicture("Image18", "销售发票", NavGlyph::Invoice, {left + 3 * step, row}, "Sale_Reg_SaleBillAct");
    auto *analysis = addPicture("Image7", "销售分析", NavGlyph::Analysis, {left + 4 * step, row}, "Sale_Rpt_XsfxAct");
    // Same x as the delivery note and 150 lower, at y 238, so that the downward join has its two
    // ends in one column.
    auto *returns = addPicture("Image3", "退货单", NavGlyph::Return, {left + 2 * step, row + 150}, "Sale_Reg_XsthAct");
    joinRight(quote, order);
    joinRight(order, delivery);
    joinRight(delivery, invoice);
    joinRight(invoice, analysis);
    joinDown(delivery, returns);

    addLinkBlock({
        {"Label10", "销售订单明细", "Sale_Rpt_DdmxAct"},
        {"Label25", "送货单明细", "Sale_Rpt_ShMxAct"},
        {"Label8", "退货单明细", "Sale_Rpt_ThdmxAct"},
        {"Label3", "销售发票明细", "Sale_Rpt_SsfpMxAct"},
        {"Label1", "VIP客户积分", "Sale_Rpt_CusJfAct"},
        {"Label5", "客户价格查询", "Sale_Rpt_CustomerPriceAct"},
        {"Label2", "销售对帐清单", "Sale_Rpt_SaleCheckAct"},
        {"Label11", "报价单明细", "Sale_Rpt_QuoteMxAct"},
        // Two sales reports with no other place in a panel or menu.
        {"Label12", "未回执任务清单", "Sale_Rpt_WhzAct"},
        {"Label13", "销售毛利", "Cwgl_Rpt_GrossProfitAct"},
    });
}
