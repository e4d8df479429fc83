/*
 * Shows one printed item's quantities in a plain table, where row 0 holds the sizes and column 0
 * the styles, and stores them again on request. onFormShow fills the table through manyfund::Load,
 * ResizeClick changes its row and column counts, and SaveClick copies the cells out as text for
 * manyfund::CheckQuantities and manyfund::Save. CpId has to be set before the window is shown,
 * because loading and saving both use it. The save button closes the window only when SaveClick
 * succeeds, so a refused save leaves the typed cells in place.
 */
#include "sales/Market_ManyFundInput_DocuUnt.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "sales/Market_ManyFund_Rules.h"
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QString u8(const char *s) { return QString::fromUtf8(s); }
const char *const kCorner = "款号\\尺寸";
// The count includes the heading row and the heading column: 5 by 5 leaves room for four styles
// and four sizes, 16 quantities.
constexpr int kDefaultCount = 5;
} // namespace

TMarket_ManyFundInput_DocuFrm::TMarket_ManyFundInput_DocuFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Market_ManyFundInput_DocuFrm"));
    setWindowTitle(u8("多款号输入"));
    sGrid = new QTableWidget(kDefaultCount, kDefaultCount, this);
    sGrid->setObjectName(QStringLiteral("sGrid"));
    // No fixed rows or columns: the headings are cells like the others.
    sGrid->horizontalHeader()->hide();
    sGrid->verticalHeader()->hide();
    sGrid->horizontalHeader()->setDefaultSectionSize(100);
    sGrid->verticalHeader()->setDefaultSectionSize(18);
    sGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    KhEdt = new QLineEdit(QString::number(kDefaultCount), this);
    KhEdt->setObjectName(QStringLiteral("KhEdt"));
    CmEdt = new QLineEdit(QString::number(kDefaultCount), this);
    CmEdt->setObjectName(QStringLiteral("CmEdt"));
    for (QLineEdit *e : {KhEdt, CmEdt}) {
        // The validator stops 1000 from being typed but lets an empty box or a 0 stand as
        // unfinished input, so ResizeClick tests the lower bound again.
        e->setValidator(new QIntValidator(1, 999, e));
        e->setMaximumWidth(60);
    }
    auto button = [this](const char *name, const char *text) {
        auto *b = new QPushButton(u8(text), this);
        b->setObjectName(QLatin1String(name));
        // Without this, Enter in one of the count boxes could press a button of the dialog.
        b->setAutoDefault(false);
        return b;
    };
    BtnOk = button("BtnOk", "确定");
    BitBtn1 = button("BitBtn1", "保存");
    CancelBtn = button("CancelBtn", "取消");
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u8("款号行数"), this));
    top->addWidget(KhEdt);
    top->addWidget(new QLabel(u8("尺码列数"), this));
    top->addWidget(CmEdt);
    top->addWidget(BtnOk);
    top->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(CancelBtn);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(sGrid, 1);
    lay->addLayout(bottom);
    setFixedSize(620, 360);
    FormCreate();
    connect(BtnOk, &QPushButton::clicked, this, [this] { ResizeClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (SaveClick())
            done(Accepted);
    });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
}

void TMarket_ManyFundInput_DocuFrm::setCell(int row, int column, const QString &text)
{
    // A table cell that was never filled has no item, so one is made on first use; setItem hands
    // it to the table, which then owns it.
    QTableWidgetItem *item = sGrid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        sGrid->setItem(row, column, item);
    }
    item->setText(text);
    if (row == 0 && column == 0)
        item->setBackground(palette().color(QPalette::Button));
}

void TMarket_ManyFundInput_DocuFrm::onFormShow()
{
    manyfund::Grid g;
    try {
        g = manyfund::Load(CON(), CpId);
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
    // A new item starts from an empty grid of the default size: nothing of the item shown before
    // can be saved under this one.
    sGrid->clearContents();
    if (g.styles.isEmpty() || g.sizes.isEmpty()) {
        sGrid->setRowCount(kDefaultCount);
        sGrid->setColumnCount(kDefaultCount);
    } else {
        // One more than the lists, for the headings: three styles and four sizes give 4 rows and 5
        // columns.
        sGrid->setRowCount(int(g.styles.size()) + 1);
        sGrid->setColumnCount(int(g.sizes.size()) + 1);
        for (int r = 0; r < g.styles.size(); ++r)
            setCell(r + 1, 0, g.styles.at(r));
        for (int c = 0; c < g.sizes.size(); ++c)
            setCell(0, c + 1, g.sizes.at(c));
        // A pair without a stored quantity is not in the hash, and value() then gives an empty
        // text, which leaves the cell blank.
        for (int r = 0; r < g.styles.size(); ++r)
            for (int c = 0; c < g.sizes.size(); ++c)
                setCell(r + 1, c + 1, g.quantity.value({g.styles.at(r), g.sizes.at(c)}));
    }
    // clearContents has removed the corner's text as well, so it is written again for both kinds
    // of grid.
    setCell(0, 0, u8(kCorner));
    // The boxes take the table's real counts, headings included, so pressing "确定" without typing
    // changes nothing.
    KhEdt->setText(QString::number(sGrid->rowCount()));
    CmEdt->setText(QString::number(sGrid->columnCount()));
}

void TMarket_ManyFundInput_DocuFrm::ResizeClick()
{
    // Cells inside the new size keep their text, while those cut off are dropped and are no longer
    // part of what SaveClick collects. An empty box reads as 0 and leaves the table as it is.
    const int rows = KhEdt->text().toInt(), columns = CmEdt->text().toInt();
    if (rows < 1 || columns < 1)
        return;
    sGrid->setRowCount(rows);
    sGrid->setColumnCount(columns);
    setCell(0, 0, u8(kCorner));
}

bool TMarket_ManyFundInput_DocuFrm::SaveClick()
{
    QVector<QStringList> cells(sGrid->rowCount());
    // A cell without an item counts as an empty text, so each row gets the same number of entries
    // and the columns stay aligned with the size headings.
    for (int r = 0; r < sGrid->rowCount(); ++r)
        for (int c = 0; c < sGrid->columnCount(); ++c)
            cells[r] << (sGrid->item(r, c) ? sGrid->item(r, c)->text() : QString());
    // Asked before Save so that a bad number appears as a plain message; Save makes the same check
    // itself and would throw.
    const QString refusal = manyfund::CheckQuantities(cells);
    if (!refusal.isEmpty()) {
        ShowMsg(refusal);
        return false;
    }
    try {
        manyfund::Save(CON(), CpId, cells);
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    return true;
}
