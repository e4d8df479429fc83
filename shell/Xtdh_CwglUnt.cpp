/*
 * Builds the finance panel in its constructor: a grid of three columns and two rows, with money
 * documents on the left, balances in the middle, and transfer and adjustment on the right. The two
 * rows are tied together by a hand-made bracket between the middle and right columns.
 */
#include "shell/Xtdh_CwglUnt.h"

TXtdh_CwglFrm::TXtdh_CwglFrm()
    : TXtdh_PanelBase(QStringLiteral("Xtdh_CwglFrm"), QStringLiteral("财务管理"))
{
    addFlowBand({20, 10, 720, 376});
    constexpr int c0 = 60, c1 = 330, c2 = 600, r0 = 70, r1 = 240;
    auto *receipt = addPicture("Image19", "收款单", NavGlyph::CashIn, {c0, r0}, "Cwgl_Reg_SkdAct");
    auto *payment = addPicture("Image1", "付款单", NavGlyph::CashOut, {c0, r1}, "Cwgl_Reg_FkdAct");
    auto *receivable = addPicture("Image6", "应收帐款", NavGlyph::Receivable, {c1, r0}, "Cwgl_Rpt_YskListAct");
    auto *payable = addPicture("Image5", "应付帐款", NavGlyph::Payable, {c1, r1}, "Cwgl_Rpt_YfkListAct");
    auto *transfer = addPicture("Image2", "财务转帐", NavGlyph::Transfer, {c2, r0}, "Cw_cwTranAct");
    auto *adjust = addPicture("Image4", "财务调整", NavGlyph::Adjust, {c2, r1}, "Cwgl_ysyfAdjustAct");
    // (The design's second 财务调整 picture in the middle of the right column is hidden for good.)
    joinRight(receipt, receivable);
    joinRight(payment, payable);
    // Receivables and payables together lead to transfers and adjustments.
    const qreal bar = (rightMid(receivable).x() + leftMid(transfer).x()) / 2;
    // A line without heads runs from receivables to bar, down to the payables' row and back to
    // payables. The two arrows below start on that bar, each at its target's height, so moving a
    // picture moves the bracket with it.
    addArrow({rightMid(receivable), {bar, rightMid(receivable).y()}, {bar, rightMid(payable).y()}, rightMid(payable)},
             NoHead);
    addArrow({{bar, leftMid(transfer).y()}, leftMid(transfer)});
    addArrow({{bar, leftMid(adjust).y()}, leftMid(adjust)});

    addLinkBlock({
        {"Label6", "客户对帐表", "Cwgl_Rpt_CustomerDZBAct"},
        {"Label8", "供应商对帐表", "Cwgl_Rpt_SupplyDZBAct"},
        {"Label1", "收款明细", "Cwgl_Rpt_SkmxAct"},
        {"Label2", "付款明细", "Cwgl_Rpt_FkmxAct"},
        {"Label7", "帐龄分析", "Cwgl_Rpt_YskzlfxAct"},
        {"Label3", "现金日记帐", "Cwgl_Rpt_CashAct"},
        {"Label4", "银行日记帐", "Cwgl_Rpt_BankAct"},
        {"Label5", "库存票据", "Cwgl_Rpt_KcpjAct"},
    });
}
