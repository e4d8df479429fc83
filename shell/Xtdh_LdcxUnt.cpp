/*
 * Builds the management panel in its constructor: six analyses stand on a ring around the
 * dashboard picture and point at it, with a block of links below. The column and row constants
 * place the pictures and also shape the ring.
 */
#include "shell/Xtdh_LdcxUnt.h"

TLdcxFrm::TLdcxFrm()
    : TXtdh_PanelBase(QStringLiteral("LdcxFrm"), QStringLiteral("Boss平台"))
{
    addFlowBand({20, 10, 720, 376});
    constexpr int c0 = 130, c1 = 330, c2 = 530, r0 = 38, r1 = 156, r2 = 274;
    constexpr int hw = TXtdh_NavEntry::PictureWidth / 2, hh = TXtdh_NavEntry::PictureHeight / 2;
    // The dashboard's cell is the ring's centre: 330 is midway between 130 and 530, and 156 midway
    // between 38 and 274. Keep this when changing a constant.
    addRing(QRectF(c0 + hw, r0 + hh, c2 - c0, r2 - r0), 48);
    auto *price = addPicture("Image4", "采购价格", NavGlyph::PriceTag, {c0, r0}, "Cggl_Rpt_CgpriceListAct");
    auto *profit = addPicture("Image5", "利润分析", NavGlyph::Profit, {c1, r0}, "Cwgl_Rpt_LrtjAct");
    auto *sales = addPicture("Image23", "销售分析", NavGlyph::Analysis, {c2, r0}, "Sale_Rpt_XsfxAct");
    auto *dashboard = addPicture("Image7", "企业运营分析", NavGlyph::Dashboard, {c1, r1}, "Cwgl_Rpt_YwfxAct");
    auto *fee = addPicture("Image6", "费用分析", NavGlyph::Fee, {c0, r2}, "Cwgl_Rpt_FyfxListAct");
    auto *ageing = addPicture("Image3", "帐龄分析", NavGlyph::Clock, {c1, r2}, "Cwgl_Rpt_YskzlfxAct");
    auto *material = addPicture("Image22", "用料分析", NavGlyph::Forecast, {c2, r2}, "Scgl_MatFxAct");
    // join() aims from centre to centre, so the same call serves the vertical arrows of the middle
    // column and the slanted ones from the corners.
    for (TXtdh_NavEntry *e : {price, profit, sales, fee, ageing, material})
        join(e, dashboard);

    addLinkBlock({
        {"Label10", "存货核算", "Kcgl_Rpt_KchsListAct"},
        {"Label3", "工单实际成本", "Cwgl_Rpt_LrfxAct"},
        {"Label4", "应收款明细", "Cwgl_Rpt_ARDetailAct"},
        {"Label25", "预警信息", "Kcgl_Rpt_WarningAct"},
        {"Label1", "驾驶员考核表", "Logistics_DriverCheckAct"},
        {"Label2", "工单理论成本", "Cwgl_Rpt_Lrfx1Act"},
        // The performance report has no place of its own in any panel or menu; it is reached here.
        {"Label5", "员工绩效考核", "Scgl_Rpt_PerformanceAct"},
        // The payables' ageing beside the receivables' one of the picture.
        {"Label6", "应付款帐龄分析", "Cwgl_Rpt_YfkzlfxAct"},
    });
}
