/*
 * Hands the widget layer its look and its ways of talking to the user: plain values go one way,
 * from the login context's globals into two shared style objects, so a later change of a global
 * reaches them only through another call.
 */
#include "core/DisplayParameters.h"
#include "core/AppErrorHandler.h"
#include "core/ErrorBox.h"
#include "core/DialogService.h"
#include "core/LoginContext.h"
#include "platform/widgets/CategoryTree.h"
#include "platform/widgets/GridStyle.h"
#include "platform/widgets/UiErrors.h"

void ApplyDisplayParametersToWidgets()
{
    widgets::GridStyle &g = widgets::GridStyle::shared();
    g.gridColor = GridColor;
    g.fixedColor = GridFixedColor;
    g.indicatorColor = IndicatorColumnColor;
    g.footerColor = FooterColor;
    g.sumFooterColor = SumFooterColor;
    g.selectedCellColor = SelectedCellColor;
    g.readOnlyColumnColor = ReadOnlyColumnColor;
    g.editableColumnColor = EditableColumnColor;
    g.titleFontColor = TitleFontColor;
    g.rowHeight = RowHeight;
    g.titleHeight = TitleHeight;
    g.indicatorWidth = IndicatorColumnWidth;
    g.moneyFormat = MoneyFormat;
    g.priceFormat = PriceFormat;
    g.qtyFormat = QtyFormat;
    g.percentFormat = PercentFormat;
    g.newRecordText = NewRowMarker;

    widgets::ControlStyle &c = widgets::ControlStyle::shared();
    c.disabledEditColor = DisabledEditColor;
    c.editableColor = EditableColumnColor;

    // A failure inside a grid or edit is what an event handler's failure is: the application's
    // error box, and the program goes on.
    widgets::setErrorReporter([](const QString &message) { ShowMsg(ErrorBoxText(message)); });
    // The widget that asks is ignored; the answer of AskYesNo goes straight back to the caller.
    widgets::setConfirmer([](QWidget *, const QString &question) { return AskYesNo(question); });
    widgets::setNotifier([](QWidget *, const QString &text) { ShowMsg(text); });
    // The handler receives the caption first, while showPlainMessage takes the text first, so the
    // two change places here. The service is looked up at each message, not when the handler is
    // set.
    widgets::CategoryTree::setDefaultMessageHandler(
        [](const QString &caption, const QString &text) { DialogService::current().showPlainMessage(text, caption); });
}
