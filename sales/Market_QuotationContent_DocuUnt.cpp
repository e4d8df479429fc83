/*
 * Runs the content editor of one quotation line: it shows a part's figures in the boxes, keeps
 * unsaved typing separately for each part, and stores a part together with its process rows. The
 * boxes belong to the part named in m_panelPart, and m_filled is the baseline that tells typing
 * from filled values. Changing parts follows a fixed order: holdTyped parks the old part's typing
 * in m_held, the boxes are filled, m_panelPart moves on, and showHeld lays the new part's parked
 * typing over them. SavePart ends that parking for its part, and Confirm hands the line's summary
 * to the caller.
 */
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
// Adapts the shared content editor to the quotation: the base class gets its statement, column
// names and part operations from here, so a renamed column must be changed here as well as in the
// SQL.
sales::ContentEditorTables quotationTables()
{
    sales::ContentEditorTables t;
    t.rowsSql = sales::ContentRowsSql();
    t.billParam = QStringLiteral("bgj");
    t.lineParam = QStringLiteral("xh");
    t.billColumn = QStringLiteral("BGJ");
    t.lineColumn = QStringLiteral("fstrBjdXh");
    t.orderColumn = QStringLiteral("FintOrder");
    t.itemColumn = QStringLiteral("FstrStyle");
    t.groupColumn = QStringLiteral("fstr2");
    t.modeColumn = QStringLiteral("fstr1");
    t.itemSetsPartKey = true;
    t.partNames = &sales::ContentPartNames;
    t.partRecord = &sales::ContentPartRecord;
    t.renamePart = &sales::RenameContentPart;
    t.deletePart = &sales::DeleteContentPart;
    t.requireOpen = &sales::RequireOpenQuotation;
    t.maxRowOrder = &sales::MaxContentRowOrder;
    return t;
}
} // namespace

// buildEditor runs in this body and not in the base constructor, where virtual calls would not yet
// reach this class. CopyItm has to exist before wireEditor connects it.
TMarket_QuotationContent_DocuFrm::TMarket_QuotationContent_DocuFrm(QWidget *parent)
    : TMarket_ContentEditor_BaseFrm(quotationTables(), parent)
{
    setObjectName(QStringLiteral("Market_QuotationContent_DocuFrm"));
    buildEditor(3);
    CopyItm = named(PartPop->addAction(QStringLiteral("复制部件")), "CopyItm");
    DelAllItm = named(GridPop->addAction(QStringLiteral("全部删除")), "DelAllItm");
    buildManualPanel();
    resize(1000, 620);
    FormCreate();
}

void TMarket_QuotationContent_DocuFrm::buildPartPanel()
{
    buildPartBoxes(PartPnl);
}

void TMarket_QuotationContent_DocuFrm::wireEditor()
{
    connect(CopyItm, &QAction::triggered, this, [this] { CopyPart(); });
    connect(Button5, &QPushButton::clicked, this, [this] { SavePart(); });
    connect(QdBtn, &QPushButton::clicked, this, [this] { Confirm(); });
    wireProcessRows();
}

// Resets the editor for the line about to be shown, since the same window serves one line after
// another. The boxes get their defaults first and the baseline is taken afterwards.
void TMarket_QuotationContent_DocuFrm::onFormShow()
{
    CustomerClass = sales::CustomerClassOf(CON(), QuoteCustomerId);
    m_walkMessages.clear();
    m_spoilage = costing::LoadSpoilageSettings(CON());
    fillNamesAndParts(LineCategoryName);
    // The unit goes around the page count: with the unit 本 the labels read "本* " and "页/本".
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
    // Taken after the boxes were filled, so that the defaults themselves do not count as typing.
    rememberFilled();
    // An empty m_panelPart means the boxes belong to no part yet; AddPart and SelectPart test for
    // it. Clearing m_held keeps the last line's typing from turning up under a part of the same
    // name here.
    m_panelPart.clear();
    m_held.clear();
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
    // With NoContextMenu Qt leaves the list's menu request to its parent widget; the part actions
    // are disabled separately below.
    CheckListBox1->setContextMenuPolicy(QuoteOpen ? Qt::CustomContextMenu : Qt::NoContextMenu);
    for (QAction *a : {RenameItm, DeleteItm, CopyItm})
        a->setEnabled(QuoteOpen);
}

bool TMarket_QuotationContent_DocuFrm::eventFilter(QObject *watched, QEvent *event)
{
    // The part panel sees the event first; the base filter runs only when the panel did not
    // consume it.
    return partPanelEvent(watched, event) || TMarket_ContentEditor_BaseFrm::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the part list

void TMarket_QuotationContent_DocuFrm::partRenamed()
{
    // At this point m_panelPart still has the old name and SelectedPart() gives the new one, so
    // the parked typing moves from one key to the other. Updating m_panelPart earlier would lose
    // track of it.
    if (m_held.contains(m_panelPart))
        m_held.insert(SelectedPart(), m_held.take(m_panelPart));
    m_panelPart = SelectedPart();
    processRowsChanged();
}

void TMarket_QuotationContent_DocuFrm::partDeleted()
{
    // The parked typing must go while m_panelPart still names the deleted part; after that the
    // boxes belong to no part.
    m_held.remove(m_panelPart);
    newPartDefaults();
    m_panelPart.clear();
    processRowsChanged();
}

bool TMarket_QuotationContent_DocuFrm::bookletPart() const
{
    return CheckBox1->isChecked();
}

void TMarket_QuotationContent_DocuFrm::AddPart()
{
    // Figures typed before any part was named are for the part named now: nothing typed is lost.
    const bool typedForIt = m_panelPart.isEmpty();
    // Copied before newPartDefaults overwrites the boxes. holdTyped cannot keep these figures when
    // m_panelPart is empty, because it has no name to file them under.
    const costing::PartPanel typed = panelFromBoxes();
    const bool typedCustomer = CheckBox5->isChecked();
    holdTyped();
    CheckBox1->setChecked(false);
    if (!listTypedName()) {
        if (typedForIt)
            CheckBox1->setChecked(typed.booklet);
        return;
    }
    // A listed name shows the line's defaults too; its stored figures return when it is selected.
    // Named again while it is shown, it starts again from them; another part shows again what
    // was typed for it.
    if (SelectedPart() == m_panelPart)
        m_held.remove(m_panelPart);
    newPartDefaults(typedForIt ? &typed : nullptr, typedCustomer);
    m_panelPart = SelectedPart();
    showHeld(m_panelPart);
    processRowsChanged();
}

// A stored record wins over typing done before any part was named; that typing is carried over
// only to a named part without a record. With no selection the record is not queried and plain
// defaults are shown.
void TMarket_QuotationContent_DocuFrm::SelectPart()
{
    const bool typedForIt = m_panelPart.isEmpty();
    const costing::PartPanel typed = panelFromBoxes();
    const bool typedCustomer = CheckBox5->isChecked();
    holdTyped();
    keepOneTicked();
    const QString part = SelectedPart();
    const QVariantMap record = part.isEmpty() ? QVariantMap() : sales::ContentPartRecord(CON(), key(), part);
    if (!record.isEmpty())
        boxesFromRecord(record);
    else
        newPartDefaults(typedForIt && !part.isEmpty() ? &typed : nullptr, typedCustomer);
    // Set only after holdTyped has run; earlier, the old part's figures would be parked under the
    // new name.
    m_panelPart = part;
    showHeld(part);
    processRowsChanged();
}

// Parks the boxes only if they differ from the baseline. With 1000 filled and 1200 typed the part
// is held; typed back to 1000, its entry is removed again. A part no longer in the list is not
// parked.
void TMarket_QuotationContent_DocuFrm::holdTyped()
{
    if (m_panelPart.isEmpty() || !ListedParts().contains(m_panelPart))
        return;
    const HeldPart shown{panelFromBoxes(), CheckBox5->isChecked()};
    if (shown.panel == m_filled && shown.customer == m_filledCustomer)
        m_held.remove(m_panelPart);
    else
        m_held.insert(m_panelPart, shown);
}

void TMarket_QuotationContent_DocuFrm::showHeld(const QString &part)
{
    const auto held = m_held.constFind(part);
    if (part.isEmpty() || held == m_held.constEnd())
        return;
    // Over what the record or the defaults filled (still the panel's baseline): held again when
    // another part is shown, until the part is saved.
    boxesFromPanel(held->panel);
    CheckBox5->setChecked(held->customer);
}

// Checks and conversions come first, so a refusal leaves the database untouched; the writing
// happens in a single transaction after them.
void TMarket_QuotationContent_DocuFrm::SavePart()
{
    const QString part = SelectedPart();
    if (part.isEmpty()) {
        ShowMsg(QStringLiteral("请选择部件"));
        return;
    }
    if (!requireBox(ProductEdt, QStringLiteral("印件数量")))
        return;
    // Filled only when CheckBox4 is ticked. Its presence later decides what SaveContentPart
    // receives, whether afterPartSaved treats the part as in-house, and whether a blank process
    // row may be added.
    std::optional<sales::OutsourcedRow> outsourced;
    if (CheckBox4->isChecked()) {
        if (!requireBox(DBNumberEditEh4, QStringLiteral("加工费用")))
            return;
        sales::OutsourcedRow o;
        o.costText = DBNumberEditEh4->text();
        o.quantityText = ProductEdt->text();
        // Converted inside write(), so a text that fails to convert ends the save here.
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
        // The grid's pending process rows go in before the commit, so they stand or fall with the
        // part's record.
        PQry->applyUpdates();
        tx.commit();
    });
    // Only after a successful commit do the boxes become the new baseline; after a failure the
    // typing still counts as unsaved.
    if (saved) {
        m_held.remove(part);
        rememberFilled();
    }
    reloadRows();
    // An in-house part whose grid holds no process after its default ones gets a blank row to
    // start from; left untouched it is not stored.
    if (saved && !outsourced && PQry->isEmpty())
        PQry->append();
}

// Copies within the database by key and part names; figures in the boxes that were not saved are
// not passed along. The list gets the new name only once the copy has succeeded.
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
    // Changing the flags or tick of an item already in the list emits itemChanged; m_filling marks
    // these changes as the program's, not a user's tick.
    m_filling = true;
    auto *item = new QListWidgetItem(name, CheckListBox1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    m_filling = false;
}

// The summary is built into a local first: if the row checks or the building fail, Summary keeps
// its former value and the dialog stays open.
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
