/*
 * Lists the suppliers of one material with their prices and writes additions and removals to the
 * database at once, with no separate save step. The caller gives the material through setMaterial
 * before showing the dialog; onFormShow then forgets the last supplier and reads the rows. A
 * picked supplier passes through chooseSupplier into m_supplyId and m_supplyName, which
 * addSupplier stores with the typed price. A successful addition or removal ends in reopen, so the
 * grid shows what the database holds. Exceptions raised by this work are reported and leave the
 * dialog open.
 */
#include "masterdata/BaseData_OptionalProviderUnt.h"
#include "masterdata/BaseData_OptionalProvider_Rules.h"
#include "masterdata/MasterDataPickers.h"
#include "masterdata/MaterialRules.h"

#include "core/FormatSelFrm.h"
#include "core/AppErrorHandler.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/Connection.h"
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/WindowRegistry.h"
#include "platform/data/Query.h"
#include "platform/data/StoredProc.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/PickOnlyBox.h"

#include <QAction>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

TBaseData_OptionalProviderFrm::TBaseData_OptionalProviderFrm(QWidget *parent) : TVazozodarir_FormatAllBillEdtFrm(parent)
{
    setObjectName(QStringLiteral("TBaseData_OptionalProviderFrm"));
    setWindowTitle(QStringLiteral("可选供应商"));
    auto *lay = new QGridLayout(this);
    SupplyEdt = new QLineEdit(this);
    SupplyEdt->setObjectName(QStringLiteral("SupplyEdt"));
    SupplyEdt->installEventFilter(this);
    SupplyBtn = new QPushButton(QStringLiteral("..."), this);
    SupplyBtn->setObjectName(QStringLiteral("SupplyBtn"));
    SupplyBtn->setAutoDefault(false);
    SupplyBtn->setFixedWidth(28);
    PriceEdt = new QLineEdit(this);
    PriceEdt->setObjectName(QStringLiteral("PriceEdt"));
    // Standard notation and the C locale make the box accept the form addSupplier parses: a point
    // as the decimal sign, whatever the system's language.
    auto *validator = new QDoubleValidator(0, 1e12, 6, PriceEdt);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    PriceEdt->setValidator(validator);
    PriceLab = new QLabel(QStringLiteral("元/"), this);
    PriceLab->setObjectName(QStringLiteral("PriceLab"));
    OkBtn = new QPushButton(QStringLiteral("确定"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setAutoDefault(false);
    CloseBtn = new QPushButton(QStringLiteral("关闭"), this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setAutoDefault(false);
    ProviderQry = new db::Query(this);
    ProviderQry->setObjectName(QStringLiteral("ProviderQry"));
    ProviderGrd = new widgets::DataGrid(this);
    ProviderGrd->setObjectName(QStringLiteral("ProviderGrd"));
    ProviderGrd->setDataSet(ProviderQry);
    ProviderGrd->setReadOnly(true);
    ProviderGrd->setRowSelect(true);
    ProviderGrd->setSelectedCellColor(QColor(0xEF, 0xEB, 0xDE));
    ProviderGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    ProviderGrd->addColumn(QStringLiteral("fstrSupplyName"), QStringLiteral("供应商"), 200);
    ProviderGrd->addColumn(QStringLiteral("fdblProductPrice"), QStringLiteral("价格"), 80);
    ProviderGrd->setContextMenuPolicy(Qt::CustomContextMenu);
    ProviderPop = new QMenu(this);
    ProviderPop->setObjectName(QStringLiteral("ProviderPop"));
    DelAct = ProviderPop->addAction(QStringLiteral("删除"));
    DelAct->setObjectName(QStringLiteral("DelAct"));

    lay->addWidget(new QLabel(QStringLiteral("供应商"), this), 0, 0);
    lay->addWidget(SupplyEdt, 0, 1);
    lay->addWidget(SupplyBtn, 0, 2);
    lay->addWidget(new QLabel(QStringLiteral("价格"), this), 1, 0);
    lay->addWidget(PriceEdt, 1, 1);
    lay->addWidget(PriceLab, 1, 2);
    lay->addWidget(ProviderGrd, 2, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CloseBtn);
    lay->addLayout(buttons, 3, 0, 1, 3);
    resize(380, 320);
    FormCreate();

    connect(SupplyBtn, &QPushButton::clicked, this, [this] { pickSupplier(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { addSupplier(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { done(Rejected); });
    // The deletion applies to the grid's current row, which removeCurrent reads when the command
    // runs.
    connect(DelAct, &QAction::triggered, this, [this] { removeCurrent(); });
    connect(ProviderGrd, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { ProviderPop->popup(ProviderGrd->mapToGlobal(p)); });
}

// Only stores the material and fills the price boxes. The grid is read by onFormShow, so a call
// made while the dialog is open needs reopen afterwards.
void TBaseData_OptionalProviderFrm::setMaterial(const QString &materialId, const QString &priceCaption, const QVariant &price)
{
    m_materialId = materialId.trimmed();
    PriceLab->setText(priceCaption);
    // Fifteen significant digits keep binary rounding noise out of the box: 0.1 shows as "0.1". A
    // null price leaves the box empty, which addSupplier refuses until a price is typed.
    PriceEdt->setText(price.isNull() ? QString() : QString::number(price.toDouble(), 'g', 15));
}

// The price is left alone here, since setMaterial has just proposed it; only the supplier of the
// last showing is dropped.
void TBaseData_OptionalProviderFrm::onFormShow()
{
    m_supplyId.clear();
    m_supplyName.clear();
    SupplyEdt->clear();
    reopen();
}

void TBaseData_OptionalProviderFrm::reopen()
{
    if (!CommonConnection())
        return;
    try {
        // The query is closed before its connection and statement change. When the read fails it
        // may stay closed, which is why removeCurrent tests isActive.
        ProviderQry->close();
        // On PostgreSQL the rows come from the statement of the rules file, with the material
        // bound as :id; on another dialect the materials module opens the same query itself.
        if (CON().dialect() == db::Dialect::PostgreSQL) {
            ProviderQry->setConnection(CommonConnection());
            ProviderQry->setSql(optionalprovider::SuppliersOfProductSql());
            ProviderQry->setParam(QStringLiteral("id"), m_materialId);
            ProviderQry->open();
        } else {
            ProviderQry->setConnection(CommonConnection());
            materials::OpenOptionalSuppliers(*ProviderQry, m_materialId);
        }
    } catch (...) {
        ReportApplicationException(std::current_exception());
    }
}

bool TBaseData_OptionalProviderFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The supplier comes from the picker only: a key typed into the box clears it.
    if (watched == SupplyEdt && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // F1 is the window's help, not typing: it passes on.
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Return && key != Qt::Key_Enter
            && key != Qt::Key_F1) {
            widgets::sayPickOnlyBox(SupplyEdt, static_cast<QKeyEvent *>(event));
            // Text and stored id are cleared together, or the box could show one supplier while
            // addSupplier writes another. Backspace and Delete land here too, so one press empties
            // the whole choice.
            SupplyEdt->clear();
            m_supplyId.clear();
            m_supplyName.clear();
            // Returning true keeps the key from the box. Tab and Return are let through above so
            // that the keyboard can still leave it.
            return true;
        }
    }
    return TVazozodarir_FormatAllBillEdtFrm::eventFilter(watched, event);
}

void TBaseData_OptionalProviderFrm::chooseSupplier(const QString &id, const QString &name)
{
    m_supplyId = id.trimmed();
    m_supplyName = name;
    SupplyEdt->setText(name);
}

void TBaseData_OptionalProviderFrm::pickSupplier()
{
    // Without a picked row the earlier choice stays as it was.
    if (const db::DataSet *row = PickRegistered(QStringLiteral("TChoice_SupplyFrm")))
        chooseSupplier(row->value(QStringLiteral("fstrSupplyID")).toString(),
                       row->value(QStringLiteral("fstrSupplyName")).toString());
}

bool TBaseData_OptionalProviderFrm::addSupplier()
{
    const QString priceText = PriceEdt->text().trimmed();
    bool ok = false;
    // The text is parsed again because a validator lets unfinished input stand in the box. The C
    // locale matches the validator's: "12.5" gives 12.5, while "12,5" does not parse.
    const double price = QLocale::c().toDouble(priceText, &ok);
    if (priceText.isEmpty() || !ok) {
        ShowMsg(QStringLiteral("请输入价格"));
        return false;
    }
    // The id decides, not the text in the box: it is set by chooseSupplier and cleared by typing.
    if (m_supplyId.isEmpty()) {
        ShowMsg(QStringLiteral("请选择供应商"));
        return false;
    }
    if (m_materialId.isEmpty())
        return false;
    try {
        materials::AddOptionalSupplier(m_materialId, m_supplyId, m_supplyName, price);
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return false;
    }
    // The boxes keep the supplier and price after an addition; only the grid is read again.
    reopen();
    return true;
}

void TBaseData_OptionalProviderFrm::removeCurrent()
{
    // With a closed or empty query there is no current row to take an id from.
    if (!ProviderQry->isActive() || ProviderQry->isEmpty())
        return;
    try {
        // The row is removed by material and supplier id together, so the same supplier stays with
        // other materials.
        materials::RemoveOptionalSupplier(m_materialId, ProviderQry->value(QStringLiteral("fstrSupplyid")).toString());
    } catch (...) {
        ReportApplicationException(std::current_exception());
        return;
    }
    reopen();
}
