/*
 * Builds the production panel entirely in its constructor: a flow band, pictures placed on a grid,
 * joins between them and a block of text links. Each picture and link carries an object name, a
 * caption and the name of an action. The pictures come before the joins because joinRight and
 * joinDown take the pointers that addPicture returns.
 */
#include "shell/Xtdh_PlanUnt.h"

TXtdh_PlanFrm::TXtdh_PlanFrm()
    : TXtdh_PanelBase(QStringLiteral("Xtdh_PlanFrm"), QStringLiteral("生产管理"))
{
    addFlowBand({20, 10, 720, 376});
    // Column x is 40 plus 145 per step: col(0) is 40, col(3) is 475 and col(4) is 620.
    constexpr int left = 40, step = 145;
    constexpr int r0 = 34, r1 = 154, r2 = 276;
    auto col = [](int c) { return left + c * step; };
    auto *order = addPicture("Image19", "销售订单", NavGlyph::Order, {col(0), r0}, "Sale_Reg_XsddAct");
    auto *ticket = addPicture("Image5", "工艺单", NavGlyph::Ticket, {col(1), r0}, "Scgl_Reg_PrintPressAct");
    auto *scheduling = addPicture("Image13", "生产排单", NavGlyph::Schedule, {col(2), r0}, "Scgl_Rpt_WpgListAct");
    auto *purchase = addPicture("Image3", "采购计划", NavGlyph::Cart, {col(1), r1}, "Scgl_Rpt_CgListAct");
    auto *plan = addPicture("Image15", "生产计划", NavGlyph::Plan, {col(3), r0}, "Scgl_Reg_PgAct");
    auto *output = addPicture("Image2", "产量上报", NavGlyph::Output, {col(4), r0}, "Scgl_Rpt_ClsbAct");
    auto *outsource = addPicture("Image10", "发外加工", NavGlyph::OutsourceOut, {col(3), r1}, "Scgl_Reg_WaixieAct");
    auto *outsourceIn = addPicture("Image8", "发外入库", NavGlyph::OutsourceIn, {col(4), r1}, "Scgl_Reg_FwrkAct");
    // Standing apart from the flow.
    addGroupFrame({col(0) - 12, r2 - 10, step + TXtdh_NavEntry::PictureWidth + 24, TXtdh_NavEntry::PictureHeight + 18});
    // The frame above starts at 40 - 12 = 28, and its width leaves 12 to the right of the second
    // picture too. Neither picture is kept in a variable, as no join refers to them.
    addPicture("Image6", "事故报告", NavGlyph::Accident, {col(0), r2}, "Scgl_FaultReportAct");
    addPicture("Image22", "派车单", NavGlyph::Delivery, {col(1), r2}, "Logistics_DispatchCar_ListRepAct");

    joinRight(order, ticket);
    joinRight(ticket, scheduling);
    joinDown(ticket, purchase);
    joinRight(scheduling, plan);
    joinRight(plan, output);
    joinDown(plan, outsource);
    joinRight(outsource, outsourceIn);

    addLinkBlock({
        {"Label10", "生产进度", "Scgl_Rpt_ProduceStatusAct"},
        {"Label25", "产量统计", "Scgl_Rpt_QuantityStatAct"},
        {"Label8", "刀模查询", "Scgl_Reg_DmAct"},
        {"Label4", "发外加工明细", "Scgl_Rpt_WaixieAct"},
        {"Label3", "未送货工艺单", "Scgl_Rpt_WshGzdAct"},
        {"Label2", "用料分析", "Scgl_MatFxAct"},
        {"Label1", "发外入库明细", "Scgl_Rpt_FwrkMxAct"},
        // The cooperation notes have no place in the flow; their list is reached here.
        {"Label5", "内部协作单", "Scgl_Reg_XzdMasterAct"},
    });
}
