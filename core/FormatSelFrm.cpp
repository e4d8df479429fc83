#include "core/FormatSelFrm.h"
#include "core/WindowRegistry.h"
#include "core/BaseFormParts.h"
#include "core/CommonSql.h"
#include "core/CustomerFilter.h"
#include "core/DialogService.h"
#include "core/Edition.h"
#include "core/GridHelpers.h"
#include "core/ListStreaming.h"
#include "core/LoginContext.h"
#include "core/MasterDetailDataSet.h"
#include "platform/data/DataSet.h"
#include "platform/data/DbError.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridLayoutStore.h"
#include "platform/widgets/GridView.h"
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QString LayoutFileName = QStringLiteral("SelSet.ini");

template<class T>
T *named(T *object, const char *name)
{
    object->setObjectName(QLatin1String(name));
    return object;
}

widgets::GridLayoutStore layoutStore(const QWidget *w)
{
    return widgets::GridLayoutStore(widgets::GridLayoutStore::configFile(LayoutFileName), w->objectName());
}

// Whether the row's search field matches the typed text: a number field by equal value, any
// other field by the text appearing in it (letter case ignored).
bool findMatches(const db::Field &f, const QString &text, bool numberText, double number)
{
    if (f.type() == QMetaType::Double) {
        if (!numberText || f.isNull())
            return false;
        return std::abs(f.asFloat() - number) < 1e-9;
    }
    return f.asString().contains(text, Qt::CaseInsensitive);
}
} // namespace

TVazozodarir_FormatSelFrm::TVazozodarir_FormatSelFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Vazozodarir_FormatSelFrm"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    buildComponents();
}

TVazozodarir_FormatSelFrm::~TVazozodarir_FormatSelFrm() = default;

void TVazozodarir_FormatSelFrm::buildComponents()
{
    resize(520, 400);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setAutoFillBackground(true);
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(8, 2, 8, 2);
    Label1 = named(new QLabel(QStringLiteral("查找"), Panel1), "Label1");
    Edit1 = named(new QLineEdit(Panel1), "Edit1");
    Edit1->setAttribute(Qt::WA_InputMethodEnabled, true);
    top->addWidget(Label1);
    top->addWidget(Edit1, 1);

    SelGrd = named(new widgets::DataGrid(this), "SelGrd");
    SelGrd->setReadOnly(true);
    SelGrd->setRowSelect(true);
    SelGrd->setMultiSelect(true);
    SelGrd->setAllowAppend(false);
    SelGrd->setAllowInsert(false);
    SelGrd->setAllowDelete(false);
    SelGrd->setFooterVisible(false);
    // The vertical scroll bar stays, also when every row fits.
    SelGrd->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel2 = named(new QFrame(this), "Panel2");
    Panel2->setAutoFillBackground(true);
    auto *bottom = new QHBoxLayout(Panel2);
    bottom->setContentsMargins(8, 4, 8, 4);
    BtnOk = named(new QPushButton(QStringLiteral("确定"), Panel2), "BtnOk");
    CancelBtn = named(new QPushButton(QStringLiteral("取消"), Panel2), "CancelBtn");
    NewBtn = named(new QPushButton(QStringLiteral("新记录"), Panel2), "NewBtn");
    for (QPushButton *b : {BtnOk, CancelBtn, NewBtn})
        b->setAutoDefault(false);
    bottom->addWidget(NewBtn);
    bottom->addStretch();
    bottom->addWidget(BtnOk);
    bottom->addWidget(CancelBtn);

    outer->addWidget(Panel1);
    outer->addWidget(SelGrd, 1);
    outer->addWidget(Panel2);

    SelSrc = named(new TDataSource(this), "SelSrc");
    connect(SelSrc, &TDataSource::dataSetChanged, this, [this] { SelGrd->setDataSet(SelSrc->dataSet()); });

    connect(BtnOk, &QPushButton::clicked, this, [this] { done(Accepted); });
    connect(CancelBtn, &QPushButton::clicked, this, &QWidget::close);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { FindBoxReturn(); });
    Edit1->installEventFilter(this);
    connect(SelGrd, &widgets::DataGrid::cellDoubleClicked, this, [this](int, int) { BtnOk->click(); });
    connect(SelGrd, &widgets::DataGrid::titleClicked, this, [this](int column) { SelGrdTitleClick(column); });
    connect(SelGrd, &widgets::DataGrid::keyPressed, this, [this](QKeyEvent *e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            BtnOk->click();
        }
    });
}

db::DataSet *TVazozodarir_FormatSelFrm::dataSet() const
{
    return SelSrc->dataSet();
}

void TVazozodarir_FormatSelFrm::FormCreate()
{
    if (m_created)
        return;
    m_created = true;
    if (SelGrd->dataSet() != dataSet())
        SelGrd->setDataSet(dataSet());
    layoutStore(this).restoreBounds(this);
    StyleListGrid(SelGrd, true);
    if (PickerSQL.trimmed().isEmpty()) {
        // A picker without its query says so once and stays unstyled.
        ShowMsg(QStringLiteral("没有指定SQL语句"));
        onFormCreate();
        return;
    }
    m_setUp = true;
    BuildBaseCaptionBar(this, CaptionBarParts, SavedBounds);
    SelGrd->setColor(ReadOnlyColumnColor);
    QPalette p1 = Panel1->palette();
    p1.setColor(QPalette::Window, FormColor);
    Panel1->setPalette(p1);
    Panel1->setFixedHeight(std::max(TopPanelHeight, 28));
    QPalette p2 = Panel2->palette();
    p2.setColor(QPalette::Window, BottomPanelColor);
    Panel2->setPalette(p2);
    Panel2->setFixedHeight(std::max(BottomPanelHeight, 34));
    QPalette pw = palette();
    pw.setColor(QPalette::Window, FormColor);
    setPalette(pw);
    onFormCreate();
}

void TVazozodarir_FormatSelFrm::FormShow()
{
    Edit1->clear();
    SelGrd->clearTicks();
    if (db::DataSet *ds = dataSet(); ds && !PickerSQL.trimmed().isEmpty()) {
        if (auto *q = qobject_cast<db::Query *>(ds))
            liststream::Follow(*SelGrd, *q);
        ds->setFiltered(false);
        OpenVisibleRows(*ds, PickerSQL, PickerParams);
        ApplyListDateFormats(SelGrd);
    }
    layoutStore(this).restoreBounds(this);
    if (Edit1->isVisible())
        Edit1->setFocus();
    onFormShow();
}

void TVazozodarir_FormatSelFrm::OpenVisibleRows(db::DataSet &ds, const QString &sql, const QVariantMap &params)
{
    SetDataSetSQL(ds, sql, params);
    Reopen(ds);
    const QString column = QStringLiteral("fstrCustomerID");
    if (!CustomerFilterActive() || !ds.findField(column))
        return;
    QVariantMap visibleParams = params;
    const QString visible = VisibleRowsSql(sql, ds.findField(column)->name(), visibleParams);
    try {
        SetDataSetSQL(ds, visible, visibleParams);
        Reopen(ds);
    } catch (const db::DbError &) {
        // A statement the engine cannot read as a table (two columns of that name): its rows
        // are narrowed here instead, before anyone sees them.
        SetDataSetSQL(ds, sql, params);
        Reopen(ds);
        ds.setFilterFunction([column](const db::DataSet &row) {
            const db::Field *f = row.findField(column);
            return !f || f->asString().trimmed().isEmpty() || CustomerVisible(f->asString());
        });
        ds.setFiltered(true);
    }
}

void TVazozodarir_FormatSelFrm::Edit1Change()
{
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return;
    const QString text = Edit1->text().trimmed();
    if (text.isEmpty()) {
        ds->setFiltered(false);
        return;
    }
    const db::Field *f = ds->findField(FindField);
    if (!f) {
        // The derived picker named no field of its query: nothing to search in.
        ds->setFiltered(false);
        return;
    }
    const QString name = f->name();
    bool numberText = false;
    const double number = text.toDouble(&numberText);
    // A code typed as the clerk knows it finds its record as its name does.
    if (const db::Field *code = CodeField.isEmpty() ? nullptr : ds->findField(CodeField);
        code && code != f && code->type() == QMetaType::QString && f->type() == QMetaType::QString) {
        const QString codeName = code->name();
        ds->setFilterFunction([name, codeName, text](const db::DataSet &row) {
            return row.fieldByName(name)->asString().contains(text, Qt::CaseInsensitive)
                   || row.fieldByName(codeName)->asString().contains(text, Qt::CaseInsensitive);
        });
        ds->setFiltered(true);
        return;
    }
    // Said as a match of the field, so a list still reading its rows has the server search them.
    if (f->type() == QMetaType::Double || f->type() == QMetaType::QString) {
        db::DataSet::FieldMatch match;
        match.field = name;
        match.op = f->type() == QMetaType::Double ? db::DataSet::FieldMatch::Equals : db::DataSet::FieldMatch::Contains;
        match.value = f->type() == QMetaType::QString ? QVariant(text) : numberText ? QVariant(number) : QVariant();
        ds->setFilterMatch(match);
        ds->setFiltered(true);
        return;
    }
    ds->setFilterFunction([name, text, numberText, number](const db::DataSet &row) {
        return findMatches(*row.fieldByName(name), text, numberText, number);
    });
    ds->setFiltered(true);
}

void TVazozodarir_FormatSelFrm::FindBoxReturn()
{
    // A clerk who typed a code or a name and pressed Enter means the record it found: the
    // highlighted row is taken at once (OK decides, as a double click would). With nothing
    // typed, or nothing found, Enter goes into the list to choose there.
    db::DataSet *ds = dataSet();
    if (!Edit1->text().trimmed().isEmpty() && ds && ds->isActive() && !ds->isEmpty() && BtnOk->isEnabled()) {
        BtnOk->click();
        return;
    }
    SelGrd->setFocus();
}

void TVazozodarir_FormatSelFrm::SelGrdTitleClick(int column)
{
    db::DataSet *ds = dataSet();
    widgets::GridColumn *c = SelGrd->column(column);
    if (!ds || !ds->isActive() || !c || c->fieldName().isEmpty())
        return;
    const db::Field *f = ds->findField(c->fieldName());
    if (f && f->kind() == db::Field::Kind::Data)
        ToggleGridSort(c, ds);
}

QVariantList TVazozodarir_FormatSelFrm::tickedValues(const QString &field) const
{
    QVariantList out;
    db::DataSet *ds = dataSet();
    if (!ds || !ds->isActive())
        return out;
    const int idx = ds->fieldIndex(field);
    if (idx < 0)
        return out;
    const QList<qint64> ticked = SelGrd->tickedBookmarks();
    for (int r = 0; r < ds->recordCount(); ++r) {
        if (ticked.contains(ds->bookmarkAt(r)))
            out << ds->valueAt(r, idx);
    }
    return out;
}

void TVazozodarir_FormatSelFrm::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        FormCreate();
        if (IsSimpleEdition())
            Edit1->setAttribute(Qt::WA_InputMethodEnabled, true);
        FormShow();
    }
    QDialog::showEvent(event);
}

void TVazozodarir_FormatSelFrm::done(int result)
{
    // The window's place and size are kept for the next showing.
    widgets::GridLayoutStore store = layoutStore(this);
    store.saveBounds(this);
    store.save();
    // A closed picker reads no more rows; it reads its query afresh when it shows again.
    if (db::DataSet *ds = dataSet())
        ds->stopFetching();
    QDialog::done(result);
}

void TVazozodarir_FormatSelFrm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Esc is the new-entry button's key; where a picker gives it no action, nothing happens.
        NewBtn->click();
        return;
    }
    // From the find box, Down goes into the list, on the row the search found, so the clerk
    // takes it with Enter or moves on with the next Down. Enter there was answered by the box.
    if (focusWidget() == Edit1) {
        if (event->key() == Qt::Key_Down) {
            SelGrd->setFocus();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            return;
    }
    QDialog::keyPressEvent(event);
}

bool TVazozodarir_FormatSelFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusIn) {
        QPalette p = Edit1->palette();
        p.setColor(QPalette::Base, ColorFromBgr(0x9CF3FF));
        Edit1->setPalette(p);
    }
    return QDialog::eventFilter(watched, event);
}

db::DataSet *PickRegistered(const QString &className)
{
    auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(className));
    if (!picker || DialogService::current().execModal(picker) != QDialog::Accepted)
        return nullptr;
    db::DataSet *ds = picker->dataSet();
    return ds && ds->isActive() && !ds->isEmpty() ? ds : nullptr;
}

db::DataSet *PickRegisteredByCode(const QString &className, const QString &keyField, const QString &code)
{
    auto *picker = qobject_cast<TVazozodarir_FormatSelFrm *>(EnsureRegisteredWindow(className));
    if (!picker || code.trimmed().isEmpty())
        return nullptr;
    picker->FormCreate();
    db::DataSet *ds = picker->dataSet();
    if (!ds || picker->PickerSQL.trimmed().isEmpty())
        return nullptr;
    SetDataSetSQL(*ds, picker->PickerSQL, picker->PickerParams);
    ds->setFiltered(false);
    Reopen(*ds);
    ds->fetchAll();
    const int at = ds->fieldIndex(keyField);
    for (int r = 0; at >= 0 && r < ds->recordCount(); ++r)
        if (ds->valueAt(r, at).toString().trimmed() == code.trimmed()) {
            ds->moveTo(r);
            return ds;
        }
    return nullptr;
}
