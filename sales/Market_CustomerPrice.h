#pragma once
// Customer price history ("客户价格查询"): the newest prices at which one customer was quoted,
// ordered, invoiced or delivered one item, one source at a time, and the customer's list price
// as an opening price when the source has nothing.
#include "core/FormatAllBillEdtFrm.h"
#include "sales/Market_CustomerPrice_Rules.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace db {
class Query;
}
namespace widgets {
class DataGrid;
}

class TMarket_CustomerPrice_ListRepFrm : public TVazozodarir_FormatAllBillEdtFrm
{
    Q_OBJECT
public:
    using Source = customerprice::Source;

    explicit TMarket_CustomerPrice_ListRepFrm(QWidget *parent = nullptr);

    QLineEdit *DBEditEh1 = nullptr; // "客户": code (picked, not typed)
    QLineEdit *DBEditEh2 = nullptr; // customer name
    QLineEdit *DBEditEh3 = nullptr; // "商品": item code (picked, not typed)
    QLineEdit *DBEditEh4 = nullptr; // item name
    QToolButton *CustomerBtn = nullptr;
    QToolButton *ItemBtn = nullptr;
    QToolButton *Image1 = nullptr; // opens the customer card
    QLineEdit *ZkMoneyEdt = nullptr; // "显示最近" … "次价格"
    QCheckBox *CheckBox1 = nullptr;  // "报价"
    QCheckBox *CheckBox3 = nullptr;  // "订单"
    QCheckBox *CheckBox2 = nullptr;  // "发票"
    QCheckBox *CheckBox4 = nullptr;  // "送货"
    QLabel *Label16 = nullptr;       // "期初价格:" …
    widgets::DataGrid *DBGridEh1 = nullptr;
    db::Query *CalcQry = nullptr;
    QToolButton *SpeedButton7 = nullptr;

    // The opening price found by the last look-up (0: none).
    double OpeningPrice = 0;

    // Fills customer and item (names read when not given) and lists the source's newest prices.
    void Prepare(const QString &customerId, const QString &productId, Source source, const QString &customerName = QString(),
                 const QString &productName = QString());
    // The source whose box is ticked (None when none).
    Source ticked() const;
    // Lists the newest prices of a source for the shown customer and item; an empty or invalid
    // count, or a source whose bills are not kept here, leaves the list empty.
    void RunSource(Source source);
    // A click on a source box: the others are unticked; ticked lists, unticked empties.
    void SourceClicked(QCheckBox *box);
    // The count was changed: the ticked source is listed again.
    void CountChanged();
    void CustomerPick();
    void ItemPick();
    void CustomerCardClick();
    // Looks up the opening price and shows it when not 0.
    void ShowOpeningPrice();


protected:
    void onFormShow() override;
    // F2 in the customer or item code picks as its plus button does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCheckBox *boxOf(Source s) const;
    void emptyRuleOpeningPrice();
    bool countGiven(int *n = nullptr) const;
};

// Shows the price history of a customer's item from a document line. The caller's own kind
// decides the source (delivery notes, returns and job tickets: deliveries). The window only
// shows prices; the answer is its modal result.
int ShowCustomerPriceHistory(QWidget *parent, const QString &customerId, const QString &productId,
                             TMarket_CustomerPrice_ListRepFrm::Source source = TMarket_CustomerPrice_ListRepFrm::Source::Deliveries,
                             const QString &productName = QString());
