#include "stores/Stora_CheckProduct_DocuUnt.h"
#include "core/DialogService.h"
#include "core/DocumentFields.h"
#include "core/LoginContext.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/widgets/DataGrid.h"
#include "stores/Stora_ProductStock_Rules.h"
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QToolButton>

using docfields::str;
using namespace productstock;

TStora_CheckProduct_DocuFrm::TStora_CheckProduct_DocuFrm(QWidget *parent) : TStora_ProductBill_DocuFrm(true, parent)
{
    setObjectName(QStringLiteral("Stora_CheckProduct_DocuFrm"));
    setWindowTitle(QStringLiteral("成品盘点"));

    LoadBtn = new QToolButton(HeaderPnl);
    LoadBtn->setObjectName(QStringLiteral("LoadBtn"));
    LoadBtn->setText(QStringLiteral("导入库存"));
    LoadBtn->setToolTip(QStringLiteral("导入现有成品库存"));
    if (QHBoxLayout *cell = header.cell("fstrMakePersonEdt"))
        cell->addWidget(LoadBtn);
    connect(LoadBtn, &QToolButton::clicked, this, [this] { LoadBtnClick(); });

    ConfirmBtn = new QToolButton(ToolPnl);
    ConfirmBtn->setObjectName(QStringLiteral("ConfirmBtn"));
    ConfirmBtn->setText(QStringLiteral("盘点确认"));
    if (auto *tools = qobject_cast<QHBoxLayout *>(ToolPnl->layout()))
        tools->insertWidget(tools->indexOf(CopyToBtn), ConfirmBtn);
    connect(ConfirmBtn, &QToolButton::clicked, this, [this] { ConfirmBtnClick(); });

    // Saving stores the count without confirming it; every audit path asks the question.
    disconnect(SpeedButton3, &QToolButton::clicked, this, nullptr);
    disconnect(DataSetPost1, &QAction::triggered, this, nullptr);
    disconnect(CheckAct, &QAction::triggered, this, nullptr);
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { SaveCommand(); });
    connect(DataSetPost1, &QAction::triggered, this, [this] { SaveCommand(); });
    connect(CheckAct, &QAction::triggered, this, [this] { ConfirmBtnClick(); });

    // The difference follows the counted quantity at every line post.
    detail()->on(db::DataSet::Event::BeforePost, [](db::DataSet &d) {
        const QVariant diff = CountDifference(d.value(QStringLiteral("fdblProductQuantity")), d.value(QStringLiteral("FDBL1")));
        if (d.value(QStringLiteral("fdbl2")) != diff)
            d.setValue(QStringLiteral("fdbl2"), diff);
    });
    // A line typed by hand counts against the book of what it names: once its customer, item,
    // size or custom item changes it takes that item's book stock, as the load would have given
    // it and as the confirmation checks it. Without it the line would count from 0 and the
    // confirmation refuse a stock nobody moved.
    connect(detail(), &db::DataSet::fieldChanged, this, [this](db::Field *f) {
        static const QStringList keys{QStringLiteral("fstr1"), QStringLiteral("fstrProductID"), QStringLiteral("fstrProductStyle"),
                                      QStringLiteral("fstr5")};
        if (!Loading && keys.contains(f->name(), Qt::CaseInsensitive))
            takeBookOfLine();
    });
    connect(master(), &db::DataSet::stateChanged, this, [this] { updateButtons(); });
    connect(master(), &db::DataSet::rowChanged, this, [this] { updateButtons(); });
}

void TStora_CheckProduct_DocuFrm::onFormShow()
{
    updateButtons();
}

void TStora_CheckProduct_DocuFrm::updateButtons()
{
    db::DataSet *m = master();
    const bool has = m && m->isActive() && !m->isEmpty();
    LoadBtn->setEnabled(has && m->isEditing());
    const bool audited = has && m->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean();
    ConfirmBtn->setEnabled(has && m->state() == db::DataSet::State::Browse && !audited);
    PrintActUpdate();
}

void TStora_CheckProduct_DocuFrm::PrintActUpdate()
{
    // A count prints before it is confirmed, as the sheet the counters fill in.
    db::DataSet *m = master();
    PrintAct->setEnabled(m && m->isActive() && !m->isEmpty() && (m->state() == db::DataSet::State::Browse || isUntouchedEdit()));
}

void TStora_CheckProduct_DocuFrm::quantityTyped(const QVariant &quantity)
{
    detail()->setValue(QStringLiteral("fdbl2"), CountDifference(quantity, detail()->value(QStringLiteral("FDBL1"))));
}

void TStora_CheckProduct_DocuFrm::takeBookOfLine()
{
    db::DataSet &d = *detail();
    if (!d.isEditing() || !master()->isEditing())
        return;
    const QString product = str(d, "fstrProductID");
    // No book of the item leaves the cell empty, as on a line typed without one.
    QVariant book;
    if (!product.isEmpty()) {
        const double qty = BookStockOf(*MasterDetailDataSet1->Connection, LoginDate, str(d, "fstr1"), product,
                                       str(d, "fstrProductStyle"), str(d, "fstr5"));
        if (qty != 0)
            book = qty;
    }
    d.setValue(QStringLiteral("FDBL1"), book);
    d.setValue(QStringLiteral("fdbl2"), CountDifference(d.value(QStringLiteral("fdblProductQuantity")), book));
}

void TStora_CheckProduct_DocuFrm::LoadBtnClick()
{
    db::DataSet *m = master();
    if (!m->isActive() || m->isEmpty() || !m->isEditing())
        return;
    db::DataSet &d = *detail();
    if (d.isEditing())
        d.post();
    bool counted = false;
    const int qty = d.fieldIndex(QStringLiteral("fdblProductQuantity"));
    for (int r = 0; r < d.recordCount() && !counted; ++r)
        counted = d.valueAt(r, qty).toDouble() > 0;
    if (counted && !AskYesNo(QStringLiteral("盘点单有部分已经盘点,是否删除")))
        return;
    while (d.recordCount() > 0) {
        d.moveTo(0);
        d.deleteRecord();
    }
    DetailRowsDeleted = true;
    const QList<QVariantMap> rows = BookStock(*MasterDetailDataSet1->Connection, LoginDate);
    Loading = true;
    const QScopeGuard loaded([this] { Loading = false; });
    for (const QVariantMap &row : rows) {
        d.append();
        docform::ApplyColumnMap(BookStockToCountLine, row, d);
        d.post();
    }
    if (rows.isEmpty())
        appendBlankLines(10);
    d.moveTo(0);
    EditedByUser = true;
}

bool TStora_CheckProduct_DocuFrm::saveCount()
{
    try {
        return master()->post() && !master()->isEditing();
    } catch (const db::Abort &) {
        return false;
    }
}

void TStora_CheckProduct_DocuFrm::SaveCommand()
{
    if (!master()->isActive() || !master()->isEditing())
        return;
    if (!AskYesNo(QStringLiteral("确定保存单据吗？")))
        return;
    if (saveCount())
        EditedByUser = false;
    updateButtons();
}

void TStora_CheckProduct_DocuFrm::ConfirmBtnClick()
{
    db::DataSet *m = master();
    if (!m->isActive() || m->isEmpty())
        return;
    if (m->fieldByName(QStringLiteral("fbitIsCheck"))->asBoolean()) {
        // Un-audit, as on every document: asked first; the count is then open for editing again.
        if (UnauditConfirmed())
            CheckActExecute();
        updateButtons();
        return;
    }
    // A count is confirmed as it was saved: unsaved changes are saved first or not at all.
    if (m->isEditing()) {
        ShowMsg(QStringLiteral("请先保存单据"));
        return;
    }
    if (!AskYesNo(QStringLiteral("此操作影响库存数,确定操作吗?")))
        return;
    CheckActExecute();
    browseAgain();
}

void TStora_CheckProduct_DocuFrm::browseAgain()
{
    // The base puts a bill its audit left open into edit; a count whose confirmation was refused
    // stays browsing as it was saved, so it can be confirmed again at once.
    db::DataSet *m = master();
    if (m->isActive() && m->isEditing() && !m->isEmpty() && !EditedByUser)
        m->cancel();
    updateButtons();
}

void TStora_CheckProduct_DocuFrm::closeEvent(QCloseEvent *event)
{
    db::DataSet *m = master();
    if (m && m->isActive() && m->isEditing() && EditedByUser) {
        const int answer = AskYesNoCancel(QStringLiteral("当前数据正在编辑，保存吗？"));
        if (answer == AnswerCancel) {
            event->ignore();
            return;
        }
        // The base's closing would confirm a saved count: this one only saves it.
        if (answer == AnswerYes && !saveCount()) {
            event->ignore();
            return;
        }
        if (m->isEditing())
            m->cancel();
        EditedByUser = false;
    }
    TStora_ProductBill_DocuFrm::closeEvent(event);
}
