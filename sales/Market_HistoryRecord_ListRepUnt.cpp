/*
 * Shows delivery lines in a read-only window of fixed size and opens the note behind a pressed
 * bill number. The constructor builds the query, the grid and the close button but sets no
 * statement, so the list stays empty until the caller opens LsQry. Grid and OpenNote share that
 * query: a press counts for the row the query then stands on.
 */
#include "sales/Market_HistoryRecord_ListRepUnt.h"
#include "core/BillNavigation.h"
#include "core/CommonSql.h"
#include "core/GridHelpers.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include "platform/widgets/GridStyle.h"
#include "production/ProductionListParts.h"
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The captions are UTF-8 literals; converting them as Latin-1 would garble the Chinese text.
QString u8(const char *s) { return QString::fromUtf8(s); }
}

TMarket_HistoryRecord_ListRepFrm::TMarket_HistoryRecord_ListRepFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Market_HistoryRecord_ListRepFrm"));
    setWindowTitle(u8("历史记录"));
    LsQry = new db::Query(this);
    LsQry->setObjectName(QStringLiteral("LsQry"));
    LsQry->setConnection(&CON());
    DBGridEh1 = new widgets::DataGrid(this);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    DBGridEh1->setDataSet(LsQry);
    DBGridEh1->setReadOnly(true);
    DBGridEh1->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    DBGridEh1->addColumn(QStringLiteral("CKD"), u8("单据号"), 130);
    DBGridEh1->addColumn(QStringLiteral("fdatMakeDate"), u8("送货日期"), 80)->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DBGridEh1->addColumn(QStringLiteral("fstrMakePerson"), u8("制单人"), 60);
    DBGridEh1->addColumn(QStringLiteral("fdblProductQuantity"), u8("数量"), 90);
    DBGridEh1->addColumn(QStringLiteral("fdblProductPrice"), u8("价格"), 70)->setFormatMarker(widgets::FormatMarker::Price);
    DBGridEh1->addColumn(QStringLiteral("fdblProductMoney"), u8("金额"), 80)->setFormatMarker(widgets::FormatMarker::Money);
    DBGridEh1->addColumn(QStringLiteral("Fdbljs"), u8("税额"), 70)->setFormatMarker(widgets::FormatMarker::Money);
    prodlists::DrawArrowIn(DBGridEh1, {QStringLiteral("CKD")});
    // The unit has no column of its own, so the statement given to LsQry has to return
    // fstrproductunit as well.
    prodlists::ShowQtyWithUnit(DBGridEh1, QStringLiteral("fdblProductQuantity"), QStringLiteral("fstrproductunit"));
    InstallGridCellHighlight(DBGridEh1, widgets::GridStyle::shared().readOnlyColumnColor);
    CountCancelBtn = new QPushButton(u8("关闭"), this);
    CountCancelBtn->setObjectName(QStringLiteral("CountCancelBtn"));
    // Keeps the Enter key from pressing the button and closing the dialog.
    CountCancelBtn->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CountCancelBtn);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(DBGridEh1, 1);
    lay->addLayout(buttons);
    setFixedSize(640, 360);
    FormCreate();
    // Ends with Rejected, so a caller that shows the window modally does not take closing it for a
    // choice.
    connect(CountCancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    // A press on a bill number opens its note; a press elsewhere does nothing.
    connect(DBGridEh1, &widgets::DataGrid::cellPressed, this, [this](int, int column, const QPoint &) {
        // The index is looked up at each press, so the test still holds after columns are added or
        // reordered.
        if (column == DBGridEh1->columnIndex(DBGridEh1->columnByField(QStringLiteral("CKD"))))
            OpenNote();
    });
}

void TMarket_HistoryRecord_ListRepFrm::OpenNote()
{
    // Without an open query and a row there is no bill number to read, so a press on an empty grid
    // ends here.
    if (!LsQry->isActive() || LsQry->isEmpty())
        return;
    // The number is trimmed because a padded one might not match the note; the last argument is
    // the message for a note that does not exist.
    ShowBillModal(QStringLiteral("TMarket_DeliverGoods_DocuFrm"), LsQry->value(QStringLiteral("CKD")).toString().trimmed(),
                  u8("没有相对应的送货单"));
}
