/*
 * Builds the cost panel in its constructor: a banner with six tabs on top, below it a flow band
 * where two forecasts lead into a chain of three pictures, and a block of links at the bottom.
 * Keys::None makes the base class pass F1 and F4 on instead of handling them.
 */
#include "shell/Xtdh_CostUnt.h"

TXtdh_CostFrm::TXtdh_CostFrm()
    : TXtdh_PanelBase(QStringLiteral("Xtdh_CostFrm"), QStringLiteral("成本管理"), Keys::None)
{
    // The banner names the finance family; only its first label leads anywhere.
    addBanner({20, 10, 720, 36});
    const char *tabNames[] = {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6"};
    const QString tabs[] = {"财务管理", "财务会计", "管理会计", "固定资产管理", "资金管理", "成本管理"};
    for (int i = 0; i < 6; ++i)
        addTab(tabNames[i], tabs[i], QRect(20 + i * 120, 13, 120, 30), i == 0 ? "Xtdh_cwMAct" : "");

    addFlowBand({20, 56, 720, 330});
    // chain is the middle of the two rows, (112 + 244) / 2 = 178, so the forecasts' arrows slant
    // symmetrically into the accounting picture.
    constexpr int r0 = 112, r1 = 244, chain = 178;
    auto *orderForecast = addPicture("Image1", "订单成本预测", NavGlyph::Forecast, {50, r0}, "");
    auto *productForecast = addPicture("Image2", "产品成本预测", NavGlyph::Forecast, {50, r1}, "");
    auto *accounting = addPicture("Image3", "成本核算", NavGlyph::Calculator, {240, chain}, "");
    auto *control = addPicture("Image4", "成本控制", NavGlyph::Control, {420, chain}, "");
    auto *analysis = addPicture("Image5", "成本分析", NavGlyph::Analysis, {600, chain}, "");
    join(orderForecast, accounting);
    join(productForecast, accounting);
    joinRight(accounting, control);
    joinRight(control, analysis);

    addLinkBlock({
        {"Label7", "计划价维护", ""},
        {"Label8", "存货收发存报表", ""},
        {"Label9", "订单成本分析", ""},
        {"Label10", "责任成本明细表", ""},
        {"Label11", "材料成本汇总表", ""},
        {"Label12", "成本计算单汇总表", ""},
    });
}
