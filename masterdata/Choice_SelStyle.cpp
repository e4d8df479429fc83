/*
 * Shows the saved sizes of one use in a grid and lets the user narrow them by name or by a single
 * dimension. Every non-spontaneous showing first turns SizeUse into the :use parameter and only
 * then enters the base class's showEvent. The size texts in the grid are computed per row from
 * numeric fields. The name box and the number box exclude each other: typing in one clears the
 * other with its signals blocked. One window is shared through SelStyleForm(), so callers set
 * SizeUse before showing it.
 */
#include "masterdata/Choice_SelStyle.h"
#include "masterdata/Choice_SelStyle_Rules.h"
#include "masterdata/Syst_DailyStyleEdtFrm.h"
#include "core/AppErrorHandler.h"
#include "core/CommonSql.h"
#include "core/Edition.h"
#include "core/MainWindowService.h"
#include "core/MasterDetailDataSet.h"
#include "core/WindowRegistry.h"
#include "masterdata/Choice_ProductRules.h"
#include "platform/data/Field.h"
#include "platform/data/Query.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/GridColumn.h"
#include <QBoxLayout>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <cmath>

namespace {
// A QPointer turns null when the window is destroyed, so SelStyleForm() then builds a new one
// instead of returning a dangling pointer.
QPointer<TChoice_SelStyleFrm> g_selStyle;

// A missing field and a null both read as 0, so the calculated texts need no checks of their own.
double numberOf(const db::DataSet &ds, const char *field)
{
    const db::Field *f = ds.findField(QLatin1String(field));
    return f && !f->isNull() ? f->asFloat() : 0.0;
}
} // namespace

TChoice_SelStyleFrm *SelStyleForm()
{
    if (!g_selStyle)
        g_selStyle = new TChoice_SelStyleFrm;
    return g_selStyle;
}

TChoice_SelStyleFrm::TChoice_SelStyleFrm(QWidget *parent) : TVazozodarir_FormatSelFrm(parent)
{
    setObjectName(QStringLiteral("Choice_SelStyleFrm"));
    setWindowTitle(QStringLiteral("选择规格"));
    resize(640, 420);
    SelQry = new db::Query(this);
    SelQry->setObjectName(QStringLiteral("SelQry"));
    for (const char *f : {"style", "sjStyle", "clstyle"})
        SelQry->addField(QLatin1String(f), QMetaType::QString, db::Field::Kind::Calculated);
    // Argument order matters here: the machine size passes fdbl2 before fdbl1, followed by the
    // material's width and length.
    SelQry->on(db::DataSet::Event::CalcFields, [](db::DataSet &ds) {
        const double klw = numberOf(ds, "fdblKlwidth"), kll = numberOf(ds, "fdblKllength");
        ds.setValue(QStringLiteral("style"),
                    printed::StyleText(numberOf(ds, "fdblwidth"), numberOf(ds, "fdbllength"), numberOf(ds, "fdbl3")));
        ds.setValue(QStringLiteral("sjStyle"), printed::MachineSizeText(numberOf(ds, "fdbl2"), numberOf(ds, "fdbl1"), klw, kll));
        ds.setValue(QStringLiteral("clstyle"), printed::MaterialSizeText(klw, kll));
    });
    SelSrc->setDataSet(SelQry);
    SelGrd->addColumn(QStringLiteral("ROWNO"), QStringLiteral("#"), 30);
    if (!IsSimpleEdition())
        SelGrd->addColumn(QStringLiteral("fstr2"), QStringLiteral("分类"), 70);
    SelGrd->addColumn(QStringLiteral("fstrStyleName"), QStringLiteral("规格名称"), 110);
    SelGrd->addColumn(QStringLiteral("style"), QStringLiteral("对应规格"), 100);
    SelGrd->addColumn(QStringLiteral("sjStyle"), QStringLiteral("上机规格"), 90);
    SelGrd->addColumn(QStringLiteral("fdblPs"), QStringLiteral("拼数"), 50);
    SelGrd->addColumn(QStringLiteral("clstyle"), QStringLiteral("材料规格"), 90);
    SelGrd->addColumn(QStringLiteral("fdblKs"), QStringLiteral("开数"), 50);

    Label1->setText(QStringLiteral("规格名称"));
    NumLbl = new QLabel(QStringLiteral("长\\宽\\高"), Panel1);
    NumLbl->setObjectName(QStringLiteral("NumLbl"));
    NumEdt = new QLineEdit(Panel1);
    NumEdt->setObjectName(QStringLiteral("NumEdt"));
    auto *validator = new QDoubleValidator(0, 1e9, 8, NumEdt);
    // Standard notation refuses exponents, so "1e3" cannot be typed.
    validator->setNotation(QDoubleValidator::StandardNotation);
    NumEdt->setValidator(validator);
    if (auto *row = qobject_cast<QBoxLayout *>(Panel1->layout())) {
        row->addWidget(NumLbl);
        row->addWidget(NumEdt);
    }
    // The name search and the number search replace each other.
    connect(Edit1, &QLineEdit::textChanged, this, [this] {
        // Without the block, clearing the number would run NumEdtChange(), which clears Edit1 and
        // so wipes the name just being typed.
        const QSignalBlocker block(NumEdt);
        NumEdt->clear();
    });
    connect(NumEdt, &QLineEdit::textChanged, this, [this] { NumEdtChange(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] {
        // Qt does not support exceptions leaving a slot, so they are reported here.
        try {
            NewBtnClick();
        } catch (...) {
            ReportApplicationException(std::current_exception());
        }
    });
    PickerSQL = selstyle::StylesOfUseSql();
    // SizeUse is still empty at this point, so use() gives "销售"; showEvent() sets the parameter
    // again from the caller's value.
    PickerParams = {{QStringLiteral("use"), use()}};
    FindField = QStringLiteral("fstrStyleName");
    FormCreate();
    NewBtn->setEnabled(MainActionEnabled(QStringLiteral("Base_StyleAct")));
}

// Only the exact text "生产" selects production; an empty or differently spelled value falls back to
// "销售", so :use is one of these two.
QString TChoice_SelStyleFrm::use() const
{
    return SizeUse == QStringLiteral("生产") ? QStringLiteral("生产") : QStringLiteral("销售");
}

void TChoice_SelStyleFrm::showEvent(QShowEvent *event)
{
    // Spontaneous shows come from the window system, such as restoring a minimised window; the
    // number typed by the user then stays.
    if (!event->spontaneous()) {
        PickerParams = {{QStringLiteral("use"), use()}};
        const QSignalBlocker block(NumEdt);
        NumEdt->clear();
    }
    TVazozodarir_FormatSelFrm::showEvent(event);
}

void TChoice_SelStyleFrm::onFormShow()
{
    // Asked again at each showing because the window is kept while the action's state may change.
    NewBtn->setEnabled(MainActionEnabled(QStringLiteral("Base_StyleAct")));
}

// Filters the rows already loaded, without a new query. The filter is replaced at each keystroke:
// typing 210 looks for 2, then 21, then 210.
void TChoice_SelStyleFrm::NumEdtChange()
{
    if (!SelQry->isActive())
        return;
    {
        const QSignalBlocker block(Edit1);
        Edit1->clear();
    }
    bool ok = false;
    const double n = NumEdt->text().trimmed().toDouble(&ok);
    // An empty or unreadable number shows the whole list again.
    if (NumEdt->text().trimmed().isEmpty() || !ok) {
        SelQry->setFiltered(false);
        return;
    }
    // The number is captured by value because the filter outlives this call. With 210, both 210 x
    // 297 and 297 x 210 stay, while 2100 goes. Null dimensions are skipped, so 0 does not match
    // them.
    SelQry->setFilterFunction([n](const db::DataSet &row) {
        for (const char *f : {"fdblwidth", "fdbllength", "fdbl3"}) {
            const db::Field *field = row.findField(QLatin1String(f));
            if (field && !field->isNull() && std::abs(field->asFloat() - n) < 1e-9)
                return true;
        }
        return false;
    });
    SelQry->setFiltered(true);
}

// The method is public, so the button's state is checked here as well. The list is reopened
// whatever the card's outcome, which lets a newly stored size appear.
void TChoice_SelStyleFrm::NewBtnClick()
{
    if (!NewBtn->isEnabled())
        return;
    OpenNewStyleCard();
    Reopen(*SelQry);
}
