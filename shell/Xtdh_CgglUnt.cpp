/*
 * Builds the purchasing panel in its constructor: pictures go on a flow band at fixed canvas
 * positions, arrows are worked out from the placed pictures, and report links fill a block at the
 * bottom. The pictures have to be placed before they are joined, because the arrows read their
 * geometry.
 */
#include "shell/Xtdh_CgglUnt.h"

TXtdh_CgglFrm::TXtdh_CgglFrm()
    : TXtdh_PanelBase(QStringLiteral("Xtdh_CgglFrm"), QStringLiteral("采购管理"))
{
    addFlowBand({20, 10, 720, 376});
    constexpr int row = 88, step = 190, left = 45;
    auto *order = addPicture("Image4", "采购订单", NavGlyph::Cart, {left, row}, "Cggl_Reg_StockOrderAct");
    auto *receipt = addPicture("Image24", "采购入库", NavGlyph::ProductIn, {left + step, row}, "Cggl_Reg_RkAct");
    auto *invoice = addPicture("Image2", "采购发票", NavGlyph::Invoice, {left + 2 * step, row}, "Cggl_Reg_CgfpAct");
    auto *analysis = addPicture("Image34", "采购分析", NavGlyph::Analysis, {left + 3 * step, row}, "Cggl_Rpt_CgFxAct");
    auto *returns = addPicture("Image25", "采购退货", NavGlyph::Return, {left + step, row + 150}, "Cggl_Reg_ThsqAct");
    joinRight(order, receipt);
    joinRight(receipt, invoice);
    joinRight(invoice, analysis);
    // Returns sits 150 below the receipt in the same column, so both points share one x and the
    // arrow runs straight up.
    addArrow({topMid(returns), bottomMid(receipt)});

    // The design also holds the labels "未到货采购清单", "未开票入库单" and "未清到期应付", hidden for
    // good; the open-task lists are reached through the main window's banner instead.
    addLinkBlock({
        {"Label10", "采购订单明细", "Cggl_Rpt_CgddmxAct"},
        {"Label25", "采购入库明细", "Cggl_Rpt_CgrkMxAct"},
        {"Label3", "采购退货明细", "Cggl_Rpt_ThsqMxAct"},
        {"Label8", "采购发票明细", "Cggl_Rpt_CgfpMxAct"},
        {"Label11", "采购价格分析", "Cggl_Rpt_CgpriceListAct"},
    });
}
