/*
 * Builds the warehouse panel in its constructor as two equal halves, materials around m and
 * finished goods around g. A loop lays the band and ring of each half, then cell() places the
 * pictures by their step from the half's centre, and join() ties each movement to the stock in the
 * middle.
 */
#include "shell/Xtdh_KcglUnt.h"

namespace {
// Each store is a ring of movements around its stock: three pictures above the stock, two below.
constexpr int ColumnOffset = 118, RowOffset = 125, RingRadius = 40;

// Top-left of the picture whose centre lies column, row steps from the ring's centre.
QPoint cell(QPoint centre, int column, int row)
{
    // For m = (190, 198), column -1 and row -1 give a picture centred at (72, 73); half the
    // picture's size is then taken off to get its corner.
    return QPoint(centre.x() + column * ColumnOffset - TXtdh_NavEntry::PictureWidth / 2,
                  centre.y() + row * RowOffset - TXtdh_NavEntry::PictureHeight / 2);
}
} // namespace

Txtdh_KcglFrm::Txtdh_KcglFrm()
    : TXtdh_PanelBase(QStringLiteral("xtdh_KcglFrm"), QStringLiteral("仓库管理"))
{
    const QPoint m(190, 198), g(570, 198);
    for (QPoint c : {m, g}) {
        // Half a band is 184 wide, so the bands span 6 to 374 and 386 to 754, with 12 between
        // them. The ring's sides lie one offset from the centre and so pass beneath the outer
        // pictures.
        addFlowBand({c.x() - 184, 10, 368, 376});
        addRing(QRectF(c.x() - ColumnOffset, c.y() - RowOffset, 2 * ColumnOffset, 2 * RowOffset), RingRadius);
    }

    // Materials: what comes in points at the stock, what goes out points away, a count does both.
    auto *purchaseIn = addPicture("Image5", "采购入库", NavGlyph::ProductIn, cell(m, -1, -1), "Cggl_Reg_RkAct");
    auto *purchaseReturn = addPicture("Image25", "采购退货", NavGlyph::Return, cell(m, 0, -1), "Cggl_Reg_ThsqAct");
    auto *draw = addPicture("Image2", "生产领料", NavGlyph::OutsourceOut, cell(m, 1, -1), "Kcgl_Reg_DrawMatAct");
    auto *materialStock = addPicture("Image49", "材料库存", NavGlyph::Warehouse, cell(m, 0, 0), "Kcgl_Rpt_KcListAct");
    auto *drawReturn = addPicture("Image1", "生产退料", NavGlyph::OutsourceIn, cell(m, -1, 1), "Kcgl_Reg_ReDrawMatAct");
    auto *materialCount = addPicture("Image16", "仓库盘点", NavGlyph::Count, cell(m, 1, 1), "Kcgl_Reg_PDAct");
    join(purchaseIn, materialStock);
    join(materialStock, purchaseReturn);
    join(materialStock, draw);
    join(drawReturn, materialStock);
    // With a head at both ends the order of the two pictures makes no difference.
    join(materialCount, materialStock, BothHeads);

    // Finished goods.
    auto *delivery = addPicture("Image7", "送货单", NavGlyph::Delivery, cell(g, -1, -1), "Sale_Reg_SaleOwAct");
    auto *salesReturn = addPicture("Image8", "退货单", NavGlyph::Return, cell(g, 0, -1), "Sale_Reg_XsthAct");
    auto *productIn = addPicture("Image9", "成品入库", NavGlyph::ProductIn, cell(g, 1, -1), "Kcgl_Reg_ProductIWAct");
    auto *productStock = addPicture("Image13", "成品库存", NavGlyph::Warehouse, cell(g, 0, 0), "Kcgl_Rpt_CpKcListAct");
    auto *scrap = addPicture("Image10", "成品报废", NavGlyph::Scrap, cell(g, -1, 1), "Kcgl_Reg_CpbfAct");
    auto *productCount = addPicture("Image14", "仓库盘点", NavGlyph::Count, cell(g, 1, 1), "Kcgl_Reg_CppdAct");
    join(productStock, delivery);
    join(salesReturn, productStock);
    join(productIn, productStock);
    join(productStock, scrap);
    join(productCount, productStock, BothHeads);

    addLinkBlock({
        {"Label1", "进销存报表", "Kcgl_Rpt_CkrbAct"},
        {"Label8", "出入库流水帐", "Kcgl_Rpt_WlmxbAct"},
        {"Label6", "库存预警", "Stora_StorageWarning_ListAct"},
    });
}
