// "自动排版" on the quotation content editor's part panel: the machine box with its drop-down of
// printing machines, the layout type list that starts the outside calculator with the part's
// figures, and the result button that takes the calculator's layout back into the part's boxes
// and recomputes the sheets as a typed quantity would.
#include "core/CommonSql.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/costing/LayoutCalc.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "sales/Market_QuotationContent_DocuUnt.h"
#include "sales/Market_Quotation_Rules.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using Frm = TMarket_QuotationContent_DocuFrm;

namespace {
constexpr int LayoutTypeList = 2;
constexpr int MachineGrid = 6;

QToolButton *listButton(QWidget *host, const char *name)
{
    auto *b = TMarket_ContentEditor_BaseFrm::named(new QToolButton(host), name);
    b->setText(QStringLiteral("..."));
    return b;
}

layoutcalc::Settings layoutSettings()
{
    return layoutcalc::ReadSettings(LoginUserName, sales::QuoteCostingOptions().pressSizeUnit);
}
} // namespace

void Frm::buildLayoutRow(QWidget *host, QBoxLayout *row)
{
    CheckBox2 = named(new QCheckBox(QStringLiteral("自动排版"), host), "CheckBox2");
    MachineLbl = named(new QLabel(QStringLiteral("机台"), host), "MachineLbl");
    DBEditEh1 = named(new QLineEdit(host), "DBEditEh1");
    DBEditEh1->setFixedWidth(110);
    MachineBtn = listButton(host, "MachineBtn");
    sTypeEdt = named(new QLineEdit(host), "sTypeEdt");
    sTypeEdt->setFixedWidth(100);
    sTypeEdt->setReadOnly(true);
    TypeBtn = listButton(host, "TypeBtn");
    BitBtn1 = named(new QPushButton(QStringLiteral("排版结果"), host), "BitBtn1");
    BitBtn1->setAutoDefault(false);
    for (QWidget *w : std::initializer_list<QWidget *>{CheckBox2, MachineLbl, DBEditEh1, MachineBtn, sTypeEdt, TypeBtn, BitBtn1})
        row->addWidget(w);

    // The drop-downs lie over the whole window.
    LayoutLst = named(new QListWidget(this), "LayoutLst");
    InstallListBoxItemDrawing(LayoutLst, ColorFromBgr(0x31CFFF), Qt::white);
    // Three short items: scroll bars would cover the third.
    LayoutLst->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LayoutLst->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LayoutLst->hide();
    MachineGrd = named(new widgets::DataGrid(this), "MachineGrd");
    PrepareDropDownGrid(MachineGrd);
    MachineGrd->hide();

    connect(CheckBox2, &QCheckBox::toggled, this, [this] { updateLayoutDisplay(); });
    connect(TypeBtn, &QToolButton::clicked, this, [this] {
        MachineGrd->hide();
        const QPoint at = sTypeEdt->mapTo(this, QPoint(0, sTypeEdt->height() - 16));
        ShowDropDownList(LayoutTypeList, LayoutLst, layoutcalc::TypeNames().join(u','), sTypeEdt->text(), at, sTypeEdt->width());
        // The rows of this font are taller than the list's usual 16 pixels: all three stay in view.
        const int needed = LayoutLst->sizeHintForRow(0) * LayoutLst->count() + 2 * LayoutLst->frameWidth();
        if (LayoutLst->height() < needed)
            LayoutLst->resize(LayoutLst->width(), needed);
        LayoutLst->raise();
    });
    connect(MachineBtn, &QToolButton::clicked, this, [this] {
        LayoutLst->hide();
        const QPoint at = DBEditEh1->mapTo(this, QPoint(0, DBEditEh1->height() - 16));
        write([&] {
            MachineGrd->clearColumns();
            MachineGrd->setDataSet(nullptr);
            ShowDropDownGrid(MachineGrid, MachineGrd, sales::ContentMachinesSql(), DBEditEh1->text(), at, DBEditEh1->width(),
                             false);
            MachineGrd->raise();
        });
    });
    connect(LayoutLst, &QListWidget::itemClicked, this, [this] { layoutTypeChosen(); });
    connect(MachineGrd, &widgets::DataGrid::cellPressed, this, [this] { machineChosen(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { TakeLayout(); });
    updateLayoutDisplay();
}

void Frm::updateLayoutDisplay()
{
    const bool on = CheckBox2->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{MachineLbl, DBEditEh1, MachineBtn, sTypeEdt, TypeBtn, BitBtn1})
        w->setVisible(on);
    if (!on) {
        LayoutLst->hide();
        MachineGrd->hide();
    }
}

void Frm::layoutTypeChosen()
{
    QListWidgetItem *item = LayoutLst->currentItem();
    const int tag = DropDownTag(LayoutLst);
    LayoutLst->hide();
    if (item && tag == LayoutTypeList)
        StartLayout(item->text());
}

void Frm::machineChosen()
{
    const db::DataSet *rows = MachineGrd->dataSet();
    const int tag = DropDownTag(MachineGrd);
    MachineGrd->hide();
    if (tag != MachineGrid || !rows || !rows->isActive() || rows->isEmpty() || rows->fieldCount() == 0)
        return;
    // A click below the last row closes the list and picks nothing.
    const QString name = rows->field(0)->value().toString().trimmed();
    if (!name.isEmpty() && name != NewRowMarker)
        DBEditEh1->setText(name);
}

bool Frm::quotationOpenOrSay()
{
    return write([this] { sales::CheckOpenQuotation(CON(), QuoteBillNo); });
}

void Frm::StartLayout(const QString &typeName)
{
    if (!quotationOpenOrSay())
        return;
    if (ProductEdt->text().trimmed().isEmpty()) {
        ShowMsg(QStringLiteral("数量不为空"));
        ProductEdt->setFocus();
        return;
    }
    layoutcalc::PartFigures f;
    f.machine = DBEditEh1->text();
    f.quantity = ProductEdt->text();
    f.web = RadioButton5->isChecked();
    f.materialWidth = KlLenEdt->text();
    f.materialLength = KlWidEdt->text();
    f.productSize = StyleEdt->text();
    const QString error = layoutcalc::Start(layoutSettings(), typeName, f);
    sTypeEdt->setText(typeName);
    if (!error.isEmpty())
        ShowMsg(error);
}

void Frm::TakeLayout()
{
    if (!quotationOpenOrSay())
        return;
    layoutcalc::Result r;
    QString error;
    if (!layoutcalc::ReadResult(layoutSettings(), &r, &error)) {
        ShowMsg(error);
        return;
    }
    KlLenEdt->setText(r.materialWidth);
    KlWidEdt->setText(r.materialLength);
    PwidEdt->setText(r.pressWidth);
    PlenEdt->setText(r.pressLength);
    KsEdt->setText(r.cuts);
    Pedt->setText(r.ups);
    DBEditEh1->setText(r.machine);
    // The figures follow the new ups and cuts as a typed quantity makes them: nothing for a zero
    // quantity, the sheets for offset (a booklet also needs its P count), the web length for web.
    runFigureTrigger(costing::FigureTrigger::Quantity);
}
