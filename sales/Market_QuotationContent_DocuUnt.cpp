#include "sales/Market_QuotationContent_DocuUnt.h"
#include "core/ColumnControl.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/PartWords.h"
#include "core/Syst_SelCusUnt.h"
#include "core/TextUtils.h"
#include "core/costing/CostingTypes.h"
#include "core/costing/PriceListLoader.h"
#include "platform/data/Connection.h"
#include "platform/data/DbError.h"
#include "platform/data/Query.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
template<class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
} // namespace

TMarket_QuotationContent_DocuFrm::TMarket_QuotationContent_DocuFrm(QWidget *parent)
    : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("Market_QuotationContent_DocuFrm"));
    setWindowTitle(QStringLiteral("具体内容"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);

    // Top: the part name, the add button and the part list beside the part panel.
    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *nameRow = new QHBoxLayout;
    ComboBox18 = named(new QComboBox(this), "ComboBox18");
    ComboBox18->setEditable(true);
    ComboBox18->setInsertPolicy(QComboBox::NoInsert);
    ComboBox18->setMinimumWidth(140);
    ComboBox18->setContextMenuPolicy(Qt::CustomContextMenu);
    ComboBox18->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    SpeedButton3 = named(new QToolButton(this), "SpeedButton3");
    SpeedButton3->setText(QStringLiteral("+"));
    SpeedButton3->setToolTip(QStringLiteral("增加部件"));
    nameRow->addWidget(ComboBox18, 1);
    nameRow->addWidget(SpeedButton3);
    left->addLayout(nameRow);
    left->addWidget(new QLabel(QStringLiteral("部件列表"), this));
    CheckListBox1 = named(new QListWidget(this), "CheckListBox1");
    CheckListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    CheckListBox1->setMaximumWidth(200);
    left->addWidget(CheckListBox1, 1);
    body->addLayout(left);

    PartPnl = named(new QGroupBox(this), "PartPnl");
    buildPartPanel(PartPnl);
    body->addWidget(PartPnl, 1);
    root->addLayout(body, 3);
    auto *grid = new QWidget(this);
    buildProcessGrid(grid);
    root->addWidget(grid, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QdBtn = named(new QPushButton(QStringLiteral("确定"), this), "QdBtn");
    CancelBtn = named(new QPushButton(QStringLiteral("取消"), this), "CancelBtn");
    for (QPushButton *b : {QdBtn, CancelBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);

    PartPop = new QMenu(this);
    RenameItm = named(PartPop->addAction(QStringLiteral("修改部件")), "RenameItm");
    DeleteItm = named(PartPop->addAction(QStringLiteral("删除部件")), "DeleteItm");
    CopyItm = named(PartPop->addAction(QStringLiteral("复制部件")), "CopyItm");
    NamePop = new QMenu(this);
    ForgetItm = named(NamePop->addAction(QStringLiteral("删除")), "ForgetItm");
    resize(1000, 620);
    FormCreate();
}

void TMarket_QuotationContent_DocuFrm::onFormCreate()
{
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { AddPart(); });
    // A click on a name ticks it; a click on the tick box sets or clears the tick itself.
    connect(CheckListBox1, &QListWidget::itemPressed, this,
            [this](QListWidgetItem *item) { m_pressedState = item->checkState(); });
    connect(CheckListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (item->checkState() == m_pressedState)
            tickOnly(item);
        SelectPart();
    });
    connect(CheckListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PartPop->popup(CheckListBox1->viewport()->mapToGlobal(at)); });
    auto namePopup = [this](QWidget *w) {
        return [this, w](const QPoint &at) { NamePop->popup(w->mapToGlobal(at)); };
    };
    connect(ComboBox18, &QWidget::customContextMenuRequested, this, namePopup(ComboBox18));
    connect(ComboBox18->lineEdit(), &QWidget::customContextMenuRequested, this, namePopup(ComboBox18->lineEdit()));
    connect(RenameItm, &QAction::triggered, this, [this] { RenamePart(); });
    connect(DeleteItm, &QAction::triggered, this, [this] { DeletePart(); });
    connect(CopyItm, &QAction::triggered, this, [this] { CopyPart(); });
    connect(ForgetItm, &QAction::triggered, this, [this] { ForgetName(); });
    connect(Button5, &QPushButton::clicked, this, [this] { SavePart(); });
    connect(QdBtn, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    wireProcessGrid();
}

void TMarket_QuotationContent_DocuFrm::onFormShow()
{
    CustomerClass = sales::CustomerClassOf(CON(), QuoteCustomerId);
    m_spoilage = costing::LoadSpoilageSettings(CON());
    ComboBox18->clear();
    ComboBox18->addItems(partwords::Words());
    ComboBox18->setEditText(LineCategoryName);
    m_filling = true;
    CheckListBox1->clear();
    for (const QString &name : sales::ContentPartNames(CON(), key())) {
        auto *item = new QListWidgetItem(name, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_filling = false;
    PagesBeforeLbl->setText(LineUnit + QStringLiteral("* "));
    PagesAfterLbl->setText(QStringLiteral("页/") + LineUnit);
    CheckBox1->setChecked(false);
    costing::PartPanel p;
    costing::ResetPartPanel(p, businessType());
    boxesFromPanel(p);
    MemoLbl->clear();
    PaperId.clear();
    // The machine and layout type are not kept with the part: another line starts without them.
    DBEditEh1->clear();
    sTypeEdt->clear();
    setOpenState();
    openProcessRows();
    updateModeDisplay();
    if (ComboBox18->isEnabled())
        ComboBox18->setFocus();
}

void TMarket_QuotationContent_DocuFrm::setOpenState()
{
    SpeedButton3->setEnabled(QuoteOpen);
    QdBtn->setEnabled(QuoteOpen);
    Button5->setEnabled(QuoteOpen);
    TypeBtn->setEnabled(QuoteOpen);
    BitBtn1->setEnabled(QuoteOpen);
    CheckListBox1->setContextMenuPolicy(QuoteOpen ? Qt::CustomContextMenu : Qt::NoContextMenu);
    for (QAction *a : {RenameItm, DeleteItm, CopyItm})
        a->setEnabled(QuoteOpen);
}

bool TMarket_QuotationContent_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    return partPanelEvent(watched, event) || TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the part list

QString TMarket_QuotationContent_DocuFrm::SelectedPart() const
{
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            return CheckListBox1->item(i)->text().trimmed();
    return {};
}

QStringList TMarket_QuotationContent_DocuFrm::ListedParts() const
{
    QStringList names;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        names << CheckListBox1->item(i)->text().trimmed();
    return names;
}

void TMarket_QuotationContent_DocuFrm::tickOnly(QListWidgetItem *item)
{
    m_filling = true;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(CheckListBox1->item(i) == item ? Qt::Checked : Qt::Unchecked);
    if (item)
        CheckListBox1->setCurrentItem(item);
    m_filling = false;
}

bool TMarket_QuotationContent_DocuFrm::write(const std::function<void()> &fn)
{
    try {
        fn();
        return true;
    } catch (const sales::ContentRefused &e) {
        ShowMsg(e.message());
    } catch (const db::DbError &e) {
        ShowErrorBox(e.message());
    } catch (const NumberTextError &e) {
        ShowMsg(e.message());
    } catch (const costing::CostingError &e) {
        ShowMsg(e.message());
    }
    return false;
}

void TMarket_QuotationContent_DocuFrm::AddPart()
{
    CheckBox1->setChecked(false);
    const QString name = ComboBox18->currentText().trimmed();
    if (name.isEmpty())
        return;
    if (name.contains(QLatin1Char('-'))) {
        ShowMsg(QStringLiteral("不能输入\"-\""));
        return;
    }
    QListWidgetItem *item = nullptr;
    for (int i = 0; i < CheckListBox1->count() && !item; ++i)
        if (CheckListBox1->item(i)->text().trimmed() == name)
            item = CheckListBox1->item(i);
    if (!item) {
        m_filling = true;
        item = new QListWidgetItem(name, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        m_filling = false;
    }
    partwords::Remember(name);
    if (ComboBox18->findText(name) < 0)
        ComboBox18->addItem(name);
    tickOnly(item);
    // A listed name shows the line's defaults too; its stored figures return when it is selected.
    newPartDefaults();
    processRowsChanged();
}

void TMarket_QuotationContent_DocuFrm::SelectPart()
{
    int ticked = 0;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        ticked += CheckListBox1->item(i)->checkState() == Qt::Checked ? 1 : 0;
    if (ticked > 1)
        tickOnly(CheckListBox1->currentItem());
    const QString part = SelectedPart();
    const QVariantMap record = part.isEmpty() ? QVariantMap() : sales::ContentPartRecord(CON(), key(), part);
    if (!record.isEmpty())
        boxesFromRecord(record);
    else
        newPartDefaults();
    processRowsChanged();
}

void TMarket_QuotationContent_DocuFrm::SavePart()
{
    const QString part = SelectedPart();
    if (part.isEmpty()) {
        ShowMsg(QStringLiteral("请选择部件"));
        return;
    }
    if (!requireBox(ProductEdt, QStringLiteral("印件数量")))
        return;
    std::optional<sales::OutsourcedRow> outsourced;
    if (CheckBox4->isChecked()) {
        if (!requireBox(DBNumberEditEh4, QStringLiteral("加工费用")))
            return;
        sales::OutsourcedRow o;
        o.costText = DBNumberEditEh4->text();
        o.quantityText = ProductEdt->text();
        if (!write([&] {
                o.cost = TextToFloat(o.costText);
                o.quantity = TextToFloat(o.quantityText);
            }))
            return;
        outsourced = o;
    } else if (!inHouseChecks()) {
        return;
    }
    if (outsourced)
        outsourced->rowKey = processPartKey();
    QVariantMap values;
    if (!write([&] { values = recordFromBoxes(); }))
        return;
    // The record, the outsourced row or the default processes, and the repricing: all or nothing.
    const bool saved = write([&] {
        db::Transaction tx(CON());
        sales::SaveContentPart(CON(), key(), part, values, outsourced);
        afterPartSaved(part, !outsourced.has_value());
        PQry->applyUpdates();
        tx.commit();
    });
    reloadRows();
    Q_UNUSED(saved);
}

void TMarket_QuotationContent_DocuFrm::RenamePart()
{
    const QString part = SelectedPart();
    if (part.isEmpty()) {
        ShowMsg(QStringLiteral("请选择要修改的部件"));
        return;
    }
    QString name = part;
    if (!TSyst_SelCusFrm::Ask(QStringLiteral("修改部件"), name))
        return;
    if (name == part)
        return;
    QStringList others = ListedParts();
    others.removeAll(part);
    if (const QString why = partwords::NameRefusal(name, others); !why.isEmpty()) {
        ShowMsg(why);
        return;
    }
    if (!write([&] { sales::RenameContentPart(CON(), key(), part, name); }))
        return;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->text().trimmed() == part) {
            m_filling = true;
            CheckListBox1->item(i)->setText(name);
            m_filling = false;
        }
    processRowsChanged();
}

void TMarket_QuotationContent_DocuFrm::DeletePart()
{
    const QString part = SelectedPart();
    if (part.isEmpty()) {
        ShowMsg(QStringLiteral("请选择要删除的部件"));
        return;
    }
    if (!write([&] { sales::DeleteContentPart(CON(), key(), part); }))
        return;
    for (int i = CheckListBox1->count() - 1; i >= 0; --i)
        if (CheckListBox1->item(i)->text().trimmed() == part)
            delete CheckListBox1->takeItem(i);
    newPartDefaults();
    processRowsChanged();
}

void TMarket_QuotationContent_DocuFrm::CopyPart()
{
    const QString source = SelectedPart();
    if (source.isEmpty()) {
        ShowMsg(QStringLiteral("请选择要复制的部件"));
        return;
    }
    QString name = source;
    bool same = false;
    if (!TSyst_SelCusFrm::Ask(QStringLiteral("复制部件"), name, &same))
        return;
    if (const QString why = partwords::NameRefusal(name, ListedParts()); !why.isEmpty()) {
        ShowMsg(why);
        return;
    }
    if (!write([&] { sales::CopyContentPart(CON(), key(), source, name, same); }))
        return;
    m_filling = true;
    auto *item = new QListWidgetItem(name, CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    m_filling = false;
}

void TMarket_QuotationContent_DocuFrm::ForgetName()
{
    write([this] { partwords::Forget(ComboBox18->currentText()); });
    const int at = ComboBox18->findText(ComboBox18->currentText().trimmed());
    if (at >= 0)
        ComboBox18->removeItem(at);
    ComboBox18->setEditText(QString());
}

void TMarket_QuotationContent_DocuFrm::Confirm()
{
    if (!processRowChecks())
        return;
    sales::ContentSummary s;
    if (!write([&] {
            s = sales::BuildContentSummary(CON(), key(), ListedParts(), businessType() == QStringLiteral("商务印刷"));
        }))
        return;
    Summary = s;
    done(Accepted);
}
