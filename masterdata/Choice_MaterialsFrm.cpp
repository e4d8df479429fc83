#include "masterdata/Choice_MaterialsFrm.h"
#include "core/CommonSql.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_SelProductFrm.h"
#include "masterdata/PriceStockLookups.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

namespace {
const QString CardClass = QStringLiteral("TBaseData_Goods_DocuFrm");

template<class T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}
} // namespace

TChoice_MaterialsFrm::TChoice_MaterialsFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_MaterialsFrm"));
    setWindowTitle(QStringLiteral("选择物料"));
    resize(840, 520);
    Kcgl_KcfindQry = named(new db::Query(this), "Kcgl_KcfindQry");
    SelSrc->setDataSet(Kcgl_KcfindQry);
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 36);
    SelGrd->addColumn(QStringLiteral("PICARR"), QStringLiteral(" "), 20);
    SelGrd->addColumn(QStringLiteral("fstrproductNAME"), QStringLiteral("物料名称"), 200);
    SelGrd->addColumn(QStringLiteral("fstrproductstyle"), QStringLiteral("规格"), 120);
    SelGrd->addColumn(QStringLiteral("fstrdefine"), QStringLiteral("自定义项"), 100);
    SelGrd->addColumn(QStringLiteral("fstrOhName"), QStringLiteral("仓库"), 90);
    SelGrd->addColumn(QStringLiteral("qmjs"), QStringLiteral("辅助数量"), 80);
    SelGrd->addColumn(QStringLiteral("fstrunit"), QStringLiteral("单位"), 50);
    SelGrd->addColumn(QStringLiteral("qmsl"), QStringLiteral("数量"), 80);
    FindField = QStringLiteral("fstrproductNAME");
    Label1->setText(QStringLiteral("物料名称"));
    // The list is filled at every showing from the stock; the base needs a statement to accept
    // the picker.
    PickerSQL = QStringLiteral("select * from Product");

    GzdRadio = named(new QRadioButton(QStringLiteral("工艺单"), Panel1), "GzdRadio");
    StockRadio = named(new QRadioButton(QStringLiteral("物料库"), Panel1), "StockRadio");
    // Job tickets are not kept yet: their mode waits for them.
    GzdRadio->setEnabled(false);
    GzdRadio->setToolTip(QStringLiteral("工艺单尚未启用"));
    StockRadio->setChecked(true);
    Edit3 = named(new QLineEdit(Panel1), "Edit3");
    Edit2 = named(new QLineEdit(Panel1), "Edit2");
    for (QLineEdit *e : {Edit2, Edit3})
        e->setAttribute(Qt::WA_InputMethodEnabled, true);
    GgBtn = named(new QPushButton(QStringLiteral("新规格"), Panel1), "GgBtn");
    GgBtn->setAutoDefault(false);
    if (auto *row = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        row->insertWidget(0, StockRadio);
        row->insertWidget(0, GzdRadio);
        row->addWidget(new QLabel(QStringLiteral("自定义项目"), Panel1));
        row->addWidget(Edit3, 1);
        row->addWidget(new QLabel(QStringLiteral("规格"), Panel1));
        row->addWidget(Edit2, 1);
        row->addWidget(GgBtn);
    }
    CountPnl = new TStockSizePanel(this);
    if (auto *outer = qobject_cast<QBoxLayout *>(layout()))
        outer->insertWidget(outer->indexOf(Panel2), CountPnl);
    NewBtn->setVisible(false);

    disconnect(Edit1, &QLineEdit::textChanged, nullptr, nullptr);
    for (QLineEdit *e : {Edit1, Edit2, Edit3})
        connect(e, &QLineEdit::textChanged, this, [this] { SearchChange(); });
    connect(SelGrd, &widgets::DataGrid::cellPressed, this, [this](int row, int column, const QPoint &pos) {
        if (row >= 0)
            Kcgl_KcfindQry->moveTo(row);
        if (column == 1 && pos.x() - SelGrd->columnLeft(column) <= 17)
            ArrowClick();
    });
    connect(GgBtn, &QPushButton::clicked, this, [this] { GgBtnClick(); });
    connect(CountPnl, &TStockSizePanel::stored, this, [this] { Reopen(*Kcgl_KcfindQry); SearchChange(); });
    FormCreate();
}

bool TChoice_MaterialsFrm::jobTicketMode() const
{
    return GzdRadio->isChecked();
}

void TChoice_MaterialsFrm::onFormShow()
{
    StockRadio->setChecked(true);
    CountPnl->hide();
    for (QLineEdit *e : {Edit2, Edit3}) {
        const QSignalBlocker block(e);
        e->clear();
    }
}

void TChoice_MaterialsFrm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        PickerParams.clear();
        PickerSQL = DrawStockListSql(PickerParams);
    }
    TVazozodarir_FormatSelFrm::showEvent(event);
}

void TChoice_MaterialsFrm::SearchChange()
{
    if (!Kcgl_KcfindQry->isActive())
        return;
    const QString name = Edit1->text().trimmed();
    const QString define = Edit3->text().trimmed();
    const QString size = Edit2->text().trimmed();
    if (name.isEmpty() && define.isEmpty() && size.isEmpty()) {
        Kcgl_KcfindQry->setFiltered(false);
        return;
    }
    // The three searches narrow together; each matches anywhere in its column.
    Kcgl_KcfindQry->setFilterFunction([name, define, size](const db::DataSet &row) {
        auto has = [&row](const char *field, const QString &text) {
            return text.isEmpty()
                || row.fieldByName(QLatin1String(field))->asString().contains(text, Qt::CaseInsensitive);
        };
        return has("fstrproductNAME", name) && has("fstrdefine", define) && has("fstrproductstyle", size);
    });
    Kcgl_KcfindQry->setFiltered(true);
}

void TChoice_MaterialsFrm::ArrowClick()
{
    if (!IsWindowRegistered(CardClass) || !Kcgl_KcfindQry->isActive() || Kcgl_KcfindQry->isEmpty())
        return;
    const QString id = Kcgl_KcfindQry->value(QStringLiteral("fstrproductid")).toString();
    if (QWidget *card = EnsureRegisteredWindow(CardClass))
        QMetaObject::invokeMethod(card, "locateMaterial", Q_ARG(QString, id));
    OpenRegisteredWindow(CardClass);
}

void TChoice_MaterialsFrm::GgBtnClick()
{
    if (!Kcgl_KcfindQry->isActive() || Kcgl_KcfindQry->isEmpty())
        return;
    const QString id = Kcgl_KcfindQry->value(QStringLiteral("fstrproductid")).toString();
    // The stock list has no grammage factor: it is read from the material.
    const double factor = QueryFloat(QStringLiteral("select fdblXs from Product where fstrProductID = :pid"),
                                     QStringLiteral("fdblXs"), {{QStringLiteral("pid"), id}});
    CountPnl->openFor(id, Kcgl_KcfindQry->value(QStringLiteral("fstrProductUnit")).toString(), factor);
}

void TChoice_MaterialsFrm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        GgBtn->click();
        return;
    }
    TVazozodarir_FormatSelFrm::keyPressEvent(event);
}
