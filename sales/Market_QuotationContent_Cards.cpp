// The quotation content editor's material cards and size pickers: a press on the picture beside
// the paper or the board opens the material card on it; the material width's button offers the
// purchase sizes, the press width's button the production sizes. The sizes only fill the boxes:
// nothing is recomputed.
#include "core/AppErrorHandler.h"
#include "core/DialogService.h"
#include "core/GridHelpers.h"
#include "core/LoginContext.h"
#include "core/WindowRegistry.h"
#include "core/costing/CostingNumbers.h"
#include "masterdata/Choice_SelStyle.h"
#include "platform/data/DataSet.h"
#include "platform/widgets/DataGrid.h"
#include "sales/Market_QuotationContent_DocuUnt.h"
#include "sales/Market_QuotationContent_Rules.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolButton>

using Frm = TMarket_QuotationContent_DocuFrm;

namespace {
// Passed to ShowDropDownGrid when the purchase sizes are shown and compared with DropDownTag when
// a row is pressed; a press under another tag fills nothing.
constexpr int PurchaseSizeGrid = 3;
const QString CardClass = QStringLiteral("TBaseData_Goods_DocuFrm");

// Runs an action on a left mouse press on the watched picture.
class PressAction : public QObject
{
public:
    // The watched widget becomes the parent, so Qt deletes the filter together with the picture
    // and nobody else has to keep the pointer. Whatever the action captures must live as long as
    // the picture.
    PressAction(QWidget *watched, std::function<void()> action) : QObject(watched), m_action(std::move(action))
    {
        watched->installEventFilter(this);
        watched->setCursor(Qt::PointingHandCursor);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            // Qt does not support exceptions passing through its event dispatch, so a failing
            // action is reported here and goes no further.
            try {
                m_action();
            } catch (...) {
                ReportApplicationException(std::current_exception());
            }
            // The press is consumed even when the action failed; the picture itself does not
            // receive it.
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> m_action;
};
} // namespace

// Meant to run once for each form: a second call would create another grid and put a second filter
// on each picture. The lambdas read PaperId and WlIdLbl at the moment of the press, so the card
// follows the material shown then.
void Frm::wireCardsAndSizes()
{
    sListGrd = new widgets::DataGrid(this);
    sListGrd->setObjectName(QStringLiteral("sListGrd"));
    PrepareDropDownGrid(sListGrd);
    sListGrd->hide();
    new PressAction(Image1, [this] { OpenMaterialCard(PaperId); });
    new PressAction(Image2, [this] { OpenMaterialCard(WlIdLbl->text()); });
    connect(KlBtn, &QToolButton::clicked, this, [this] { ShowPurchaseSizes(); });
    connect(sListGrd, &widgets::DataGrid::cellPressed, this, [this] { purchaseSizeChosen(); });
    connect(PwidBtn, &QToolButton::clicked, this, [this] { PickPressSize(); });
}

void Frm::OpenMaterialCard(const QString &materialId)
{
    const QString id = materialId.trimmed();
    if (id.isEmpty() || !IsWindowRegistered(CardClass))
        return;
    // The card is reached by class name and its method through the meta-object, so this code needs
    // no header of it. locateMaterial must therefore stay invokable with one QString; a renamed
    // method would fail at run time, not at build.
    if (QWidget *card = EnsureRegisteredWindow(CardClass))
        QMetaObject::invokeMethod(card, "locateMaterial", Q_ARG(QString, id));
    OpenRegisteredWindow(CardClass);
}

void Frm::ShowPurchaseSizes()
{
    MachineGrd->hide();
    LayoutLst->hide();
    // The grid is a child of the form, so the point is in the form's coordinates: 16 pixels above
    // the box's lower edge, which for a box 24 high is 8 below its top.
    const QPoint at = KlLenEdt->mapTo(this, QPoint(0, KlLenEdt->height() - 16));
    sListGrd->clearColumns();
    sListGrd->setDataSet(nullptr);
    ShowDropDownGrid(PurchaseSizeGrid, sListGrd, sales::ContentPurchaseSizesSql(), KlLenEdt->text(), at, 110, false);
    // Only the size name is shown.
    for (int c = 1; c < sListGrd->columnCount(); ++c)
        sListGrd->column(c)->setVisible(false);
    if (sListGrd->columnCount() > 0)
        sListGrd->column(0)->setWidth(110);
    sListGrd->raise();
}

void Frm::purchaseSizeChosen()
{
    const db::DataSet *rows = sListGrd->dataSet();
    const int tag = DropDownTag(sListGrd);
    sListGrd->hide();
    // Fields 0, 1 and 2 are read below as name, length and width, hence the minimum of three.
    if (tag != PurchaseSizeGrid || !rows || !rows->isActive() || rows->isEmpty() || rows->fieldCount() < 3)
        return;
    const QString name = rows->field(0)->value().toString().trimmed();
    // The open check stands last, so its message can appear only for a real size, not for a blank
    // name or the new-row marker.
    if (name.isEmpty() || name == NewRowMarker || !quotationOpenOrSay())
        return;
    KlLenEdt->setText(costing::NumText(rows->field(1)->value().toDouble()));
    KlWidEdt->setText(costing::NumText(rows->field(2)->value().toDouble()));
}

// Nothing is written to the boxes unless the quotation is open, the picker was accepted and its
// data set has a current row.
void Frm::PickPressSize()
{
    if (!quotationOpenOrSay())
        return;
    TChoice_SelStyleFrm *picker = SelStyleForm();
    picker->SizeUse = QStringLiteral("生产");
    if (DialogService::current().execModal(picker) != QDialog::Accepted)
        return;
    const db::DataSet *ds = picker->dataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    auto num = [ds](const char *f) { return costing::NumText(ds->value(QLatin1String(f)).toDouble()); };
    KlLenEdt->setText(num("fdblKlwidth"));
    KlWidEdt->setText(num("fdblKllength"));
    PwidEdt->setText(num("fdblwidth"));
    PlenEdt->setText(num("fdbllength"));
    KsEdt->setText(num("fdblKs"));
}
